// The enciphered records of one packed file under its file key. A record is a
// 4-byte body length L, then the AES-256-GCM box in combined form (a fresh
// random 12-byte nonce, the ciphertext, the 16-byte tag), so L is the plaintext
// length plus 28. The buffers are kept between records, one record at a time.
// The static members seal and open records in place, for callers that keep
// several records in flight on several threads, each thread with its own cipher.
#pragma once

#include "core/crypto/AesGcm.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace cadenzio {

class FileHandle;

class ShowPackageRecords {
public:
    explicit ShowPackageRecords(const AesGcm::Key& key) : cipher_(key) {}

    /// Seals the plaintext and writes the record in one write at the file's position;
    /// returns the record as written (its L + 4 bytes), valid until the next write.
    std::span<const std::uint8_t> write(std::span<const std::uint8_t> plaintext, std::span<const std::uint8_t> aad,
                                        FileHandle& file);

    struct Read {
        /// Valid until the next read.
        std::span<const std::uint8_t> plaintext;
        /// L + 4.
        std::uint64_t consumed = 0;
    };
    /// Reads one record of file contents at the file's position and leaves the file after it.
    /// Throws corrupted for a body length outside 28 … 1,052,672, a record cut short by
    /// the end of the file, or a box that does not open with the key and the data.
    Read read(std::span<const std::uint8_t> aad, FileHandle& file);

    /// Bytes of a whole record (length field included) of a plaintext of `plaintextSize` bytes.
    static constexpr std::size_t recordSize(std::size_t plaintextSize) { return 4 + AesGcm::overhead + plaintextSize; }
    /// Where the plaintext of a record about to be sealed in place lies in its buffer.
    static constexpr std::size_t plaintextOffset = 4 + AesGcm::nonceSize;

    /// Makes the buffer a whole record: seals the plaintext lying at `plaintextOffset`
    /// (the buffer holding `recordSize` of it) under a fresh random nonce, in place,
    /// and fills in the length field.
    static void sealInPlace(AesGcm& cipher, std::span<std::uint8_t> record, std::span<const std::uint8_t> aad);
    /// The body length of the record of file contents at `offset`, read without moving the
    /// file's position. Throws corrupted unless it is 28 … 1,052,672 and the body fits in
    /// the `fileSize` bytes of the file.
    static std::uint32_t bodyLengthAt(const FileHandle& file, std::uint64_t offset, std::uint64_t fileSize);
    /// Opens a record's body (nonce, ciphertext, tag) in place and returns its plaintext,
    /// which lies inside the body. Throws corrupted when the box does not open.
    static std::span<const std::uint8_t> openInPlace(AesGcm& cipher, std::span<std::uint8_t> body,
                                                     std::span<const std::uint8_t> aad);

private:
    AesGcm cipher_;
    std::vector<std::uint8_t> record_;
};

} // namespace cadenzio
