// The byte layout of a packed file, format version 2, shared by its writer and
// its reader: the 30-byte header (magic, version, salt, index offset), the
// entries (a nonce and the file's chunk records) and the enciphered index that
// lists them, with the key derivation and the limits a reader enforces.
// All integers are unsigned big-endian unless said otherwise.
#pragma once

#include "core/crypto/AesGcm.hpp"
#include "core/crypto/Sha256.hpp"
#include "core/showfiles/ShowPackageKeys.hpp"
#include "core/showfiles/ShowPackageKind.hpp"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace cadenzio {

class FileHandle;
class ShowPackageRecords;

struct ShowPackageFormat {
    using Salt = std::array<std::uint8_t, 16>;
    using EntryNonce = std::array<std::uint8_t, 16>;

    static constexpr std::uint64_t headerSize = 30;
    static constexpr int version = 2;
    static constexpr std::uint64_t magicSize = 5;
    static constexpr std::uint64_t indexOffsetPosition = 22;
    static constexpr std::uint32_t smallestRecordBody = AesGcm::overhead;
    static constexpr std::uint32_t largestChunkRecordBody = 0x101000;
    static constexpr std::uint32_t largestIndexRecordBody = 0x4000000;

    /// One packed file as the index describes it.
    struct Entry {
        /// Relative to the packed folder, "/" between components, in NFC.
        std::string path;
        EntryNonce nonce{};
        /// Where the entry (its nonce) starts in the packed file.
        std::uint64_t offset = 0;
        /// Bytes the entry takes in the packed file: 16 plus every record with its length field.
        std::uint64_t length = 0;
        /// Plaintext size of the file.
        std::uint64_t size = 0;
        /// Content modification time in milliseconds since 1970 (UTC).
        std::int64_t modifiedMs = 0;

        friend bool operator==(const Entry&, const Entry&) = default;
    };

    /// What reading a package's index gives.
    struct Index {
        Salt salt{};
        std::vector<Entry> entries;
        /// Size of the packed file when it was read.
        std::uint64_t fileSize = 0;
        /// The index record's size including its 4-byte length field.
        std::uint64_t indexRecordLength = 0;
    };

    /// HKDF-SHA256 over the kind's key material, with the salt and the kind's key label.
    static AesGcm::Key derivedKey(const Salt& salt, ShowPackageKind kind, const ShowPackageKeys& keys);

    /// Passes when the five bytes are the kind's magic; otherwise throws otherKind
    /// (the first other kind whose magic they are) or notAPackage.
    static void checkMagic(std::span<const std::uint8_t> magic, ShowPackageKind kind);
    /// The version byte of a file with the kind's magic; throws notAPackage, otherKind or FileError.
    static int packageVersion(const std::filesystem::path& package, ShowPackageKind kind);
    /// Reads and checks the header, the index record and every entry's bounds. Of entries
    /// that share a path, only the one that comes last in the file is listed: every reader
    /// takes that one for the path's contents.
    static Index readIndex(const std::filesystem::path& package, ShowPackageKind kind, const ShowPackageKeys& keys);
    /// The same, of the file open at `package`.
    static Index readIndex(const FileHandle& package, ShowPackageKind kind, const ShowPackageKeys& keys);
    /// SHA-256 of the header and of the index record (with its length field) the
    /// header points to, as they lie in the file, not deciphered; none when the file
    /// cannot be read or holds no such record within its length.
    static std::optional<Sha256Digest> indexDigest(const std::filesystem::path& package);
    /// The same, of the file open at `package`.
    static std::optional<Sha256Digest> indexDigest(const FileHandle& package);
    /// SHA-256 of a header and of the index record (with its length field) it points
    /// to: what `indexDigest` gives of a file that holds them, known to the writer
    /// from the bytes it wrote.
    static Sha256Digest versionDigest(std::span<const std::uint8_t> header, std::span<const std::uint8_t> indexRecord);

    /// The header of a version 2 file.
    static std::array<std::uint8_t, headerSize> header(ShowPackageKind kind, const Salt& salt,
                                                       std::uint64_t indexOffset);
    /// Writes the index record of the entries, in their order, at the file's position,
    /// and returns the record as written, valid until `records` writes again.
    /// Refuses (corrupted) an index too large for any reader to accept.
    static std::span<const std::uint8_t> writeIndex(const std::vector<Entry>& entries, ShowPackageRecords& records,
                                                    ShowPackageKind kind, FileHandle& file);
    /// Additional authenticated data of chunk `chunk` of an entry: the entry nonce, then the chunk number.
    static std::array<std::uint8_t, 24> chunkAAD(const EntryNonce& nonce, std::uint64_t chunk);

    /// Bytes of the secure random generator; throws FileError when it fails.
    static void randomBytes(std::span<std::uint8_t> bytes);
    static void putUInt32(std::uint8_t* at, std::uint32_t value);
    static void putUInt64(std::uint8_t* at, std::uint64_t value);
    static std::uint32_t readUInt32(const std::uint8_t* at);
    static std::uint64_t readUInt64(const std::uint8_t* at);
};

} // namespace cadenzio
