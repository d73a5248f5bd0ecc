/*
 * Encodes and decodes the outer structure of a packed file: the plain header and the sealed index
 * that it points to. A read goes from the header's offset to a length-prefixed record, opens that
 * with a key derived from the header's salt, and parses the plaintext into entries; the writing
 * functions lay out the same fields in the same order, so both sides must change together. Digests
 * of a version are taken over the stored bytes and need no key. Failed checks of the contents
 * throw ShowPackageError, except in the digest functions, which return no value.
 */
#include "core/showfiles/ShowPackageFormat.hpp"

#include "core/crypto/Hkdf.hpp"
#include "core/io/AtomicFile.hpp"
#include "core/io/FileHandle.hpp"
#include "core/showfiles/ShowPackageError.hpp"
#include "core/showfiles/ShowPackageRecords.hpp"
#include "core/text/UnicodeText.hpp"

#include <openssl/rand.h>

#include <algorithm>
#include <climits>
#include <map>
#include <string_view>

namespace cadenzio {
namespace {

using Format = ShowPackageFormat;

// Count, then per entry: path length, path, nonce, offset, length, size and time.
constexpr std::size_t kSmallestIndexEntry = 4 + 16 + 4 * 8;

// The span points into the text's own memory, so the text must outlive it.
std::span<const std::uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

/// Reads a plaintext front to back; running past its end is corrupted.
class Cursor {
public:
    explicit Cursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::span<const std::uint8_t> bytes(std::uint64_t count) {
        // Compared with what is left, since adding a huge count to the position could wrap. With
        // 10 bytes and position 8, a count of 3 exceeds 2 and throws.
        if (count > bytes_.size() - position_) throw ShowPackageError::corrupted();
        const auto taken = bytes_.subspan(position_, static_cast<std::size_t>(count));
        position_ += static_cast<std::size_t>(count);
        return taken;
    }
    std::uint32_t uint32() { return Format::readUInt32(bytes(4).data()); }
    std::uint64_t uint64() { return Format::readUInt64(bytes(8).data()); }
    std::size_t remaining() const { return bytes_.size() - position_; }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

// Reads the fields in the order `indexPlaintext` writes them, and accepts only an entry whose
// records lie between the header and the index.
Format::Entry readEntry(Cursor& cursor, std::uint64_t indexOffset) {
    Format::Entry entry;
    // The length comes from the file; the cursor checks it against the remaining bytes before the
    // path is allocated.
    const auto path = cursor.bytes(cursor.uint32());
    entry.path.assign(path.begin(), path.end());
    if (!isValidUtf8(entry.path)) throw ShowPackageError::corrupted();
    const auto nonce = cursor.bytes(entry.nonce.size());
    std::copy(nonce.begin(), nonce.end(), entry.nonce.begin());
    entry.offset = cursor.uint64();
    entry.length = cursor.uint64();
    entry.size = cursor.uint64();
    // The cast back to signed restores negative times, which are written as their unsigned 64-bit
    // pattern.
    entry.modifiedMs = static_cast<std::int64_t>(cursor.uint64());
    // The length is tested before it is subtracted, so the subtraction cannot wrap. With the index
    // at 1000 and a length of 300, offset 700 passes and 701 is refused.
    if (entry.offset < Format::headerSize || entry.length > indexOffset || entry.offset > indexOffset - entry.length)
        throw ShowPackageError::corrupted();
    return entry;
}

/// Keeps, of entries that share a path, only the one that comes last in the file, in
/// its place in the index: extracting every entry in file order would leave its contents.
/// The paths come from the file: ordered, they cost n log n comparisons whatever they
/// are, where a hash table takes quadratic time over paths chosen to hash alike.
void keepLastOfEachPath(std::vector<Format::Entry>& entries) {
    // The keys are views of the entries' own paths, so the map must not be searched once the
    // entries start to move below.
    std::map<std::string_view, std::size_t> last;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto [found, added] = last.try_emplace(entries[i].path, i);
        // On equal offsets the later index position wins. One path at offsets 500, 200 and 500 in
        // positions 0, 1 and 2 ends with position 2.
        if (!added && entries[i].offset >= entries[found->second].offset) found->second = i;
    }
    if (last.size() == entries.size()) return;
    std::vector<bool> stands(entries.size(), false);
    for (const auto& [path, i] : last) stands[i] = true;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!stands[i]) continue;
        // Entries slide down over the dropped ones; the test avoids moving an entry onto itself.
        if (kept != i) entries[kept] = std::move(entries[i]);
        ++kept;
    }
    entries.resize(kept);
}

/// The count, then per entry its path, nonce, offset, length, size and time.
std::vector<std::uint8_t> indexPlaintext(const std::vector<Format::Entry>& entries) {
    std::vector<std::uint8_t> plaintext(4);
    Format::putUInt32(plaintext.data(), static_cast<std::uint32_t>(entries.size()));
    for (const Format::Entry& entry : entries) {
        const std::size_t at = plaintext.size();
        // A path of 3 bytes adds 52 + 3 = 55 bytes. The write pointer is taken only after this,
        // because growing may move the buffer.
        plaintext.resize(at + kSmallestIndexEntry + entry.path.size());
        std::uint8_t* out = plaintext.data() + at;
        Format::putUInt32(out, static_cast<std::uint32_t>(entry.path.size()));
        out = std::copy(entry.path.begin(), entry.path.end(), out + 4);
        out = std::copy(entry.nonce.begin(), entry.nonce.end(), out);
        Format::putUInt64(out, entry.offset);
        Format::putUInt64(out + 8, entry.length);
        Format::putUInt64(out + 16, entry.size);
        Format::putUInt64(out + 24, static_cast<std::uint64_t>(entry.modifiedMs));
    }
    return plaintext;
}

} // namespace

// The kind selects both the key material and the info string, and the salt comes from the file's
// header. Records therefore open only under the salt they were sealed with.
AesGcm::Key ShowPackageFormat::derivedKey(const Salt& salt, ShowPackageKind kind, const ShowPackageKeys& keys) {
    const auto derived = hkdfSha256(keys.material(kind), salt, bytesOf(ShowPackageKeys::keyInfo(kind)), 32);
    AesGcm::Key key;
    std::copy(derived.begin(), derived.end(), key.begin());
    return key;
}

// Tries the wanted kind first, then the others, so that a file of another known kind gets an error
// naming that kind and not the general one.
void ShowPackageFormat::checkMagic(std::span<const std::uint8_t> magic, ShowPackageKind kind) {
    const auto is = [&](ShowPackageKind candidate) {
        return std::ranges::equal(magic, bytesOf(showPackageMagic(candidate)));
    };
    if (is(kind)) return;
    for (const ShowPackageKind other : allShowPackageKinds)
        if (other != kind && is(other)) throw ShowPackageError::otherKind(other);
    throw ShowPackageError::notAPackage();
}

// Returns the version byte as found, without comparing it with the supported one. A file too short
// to hold magic and version is not a package.
int ShowPackageFormat::packageVersion(const std::filesystem::path& package, ShowPackageKind kind) {
    FileHandle file = FileHandle::openForReading(package);
    std::uint8_t start[magicSize + 1];
    if (file.readUpTo(start) != sizeof start) throw ShowPackageError::notAPackage();
    checkMagic(std::span(start, magicSize), kind);
    return start[magicSize];
}

ShowPackageFormat::Index ShowPackageFormat::readIndex(const std::filesystem::path& package, ShowPackageKind kind,
                                                      const ShowPackageKeys& keys) {
    return readIndex(FileHandle::openForReading(package), kind, keys);
}

// The header is not sealed, so its offset and the record's length are checked against the file's
// size before use. An altered salt shows up later, as a key that does not open the record.
ShowPackageFormat::Index ShowPackageFormat::readIndex(const FileHandle& file, ShowPackageKind kind,
                                                      const ShowPackageKeys& keys) {
    Index index;
    index.fileSize = file.size();

    std::array<std::uint8_t, headerSize> head;
    if (file.readUpToAt(0, head) != head.size()) throw ShowPackageError::notAPackage();
    checkMagic(std::span(head).first(magicSize), kind);
    if (head[magicSize] != version) throw ShowPackageError::unsupportedVersion(head[magicSize]);
    std::copy(head.begin() + 6, head.begin() + 22, index.salt.begin());
    const std::uint64_t indexOffset = readUInt64(head.data() + indexOffsetPosition);
    // Leaves room for the 4-byte length field and at least one byte after it: in a file of 1000
    // bytes, offset 995 passes and 996 does not.
    if (indexOffset < headerSize || indexOffset >= index.fileSize - 4) throw ShowPackageError::corrupted();

    std::uint8_t lengthField[4];
    if (file.readUpToAt(indexOffset, lengthField) != sizeof lengthField) throw ShowPackageError::corrupted();
    const std::uint32_t body = readUInt32(lengthField);
    // Checked before the buffer is allocated, so a damaged length cannot ask for more than the
    // file holds. With 1000 bytes and the index at 900, the body may take at most 96.
    if (body < smallestRecordBody || body > largestIndexRecordBody || body > index.fileSize - indexOffset - 4)
        throw ShowPackageError::corrupted();
    std::vector<std::uint8_t> record(body);
    if (file.readUpToAt(indexOffset + 4, record) != body) throw ShowPackageError::corrupted();

    std::vector<std::uint8_t> plaintext(body - AesGcm::overhead);
    AesGcm cipher(derivedKey(index.salt, kind, keys));
    // The plaintext is parsed only after authentication succeeds; a wrong key, other associated
    // data or a changed byte all end here.
    if (!cipher.open(record, bytesOf(ShowPackageKeys::indexAAD(kind)), plaintext)) throw ShowPackageError::corrupted();

    Cursor cursor(plaintext);
    const std::uint32_t count = cursor.uint32();
    // Every entry takes at least its fixed fields, so a count the plaintext cannot hold is refused at once.
    if (count > cursor.remaining() / kSmallestIndexEntry) throw ShowPackageError::corrupted();
    // The count is bounded by now: 104 remaining bytes hold at most 104 / 52 = 2 entries, so 3
    // would have thrown.
    index.entries.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) index.entries.push_back(readEntry(cursor, indexOffset));
    keepLastOfEachPath(index.entries);
    // Includes the length field, so a body of 200 gives 204; widened first so that the sum is made
    // in 64 bits.
    index.indexRecordLength = std::uint64_t{body} + 4;
    return index;
}

// The catch is for the opening; the overload handles its own read failures.
std::optional<Sha256Digest> ShowPackageFormat::indexDigest(const std::filesystem::path& package) {
    try {
        return indexDigest(FileHandle::openForReading(package));
    } catch (const FileError&) {
        return std::nullopt;
    }
}

// Follows the header's offset as `readIndex` does, but checks neither magic, version nor
// authentication. A digest tells versions apart and does not show that the index opens.
std::optional<Sha256Digest> ShowPackageFormat::indexDigest(const FileHandle& file) {
    try {
        const std::uint64_t size = file.size();
        // One buffer collects header, length field and body back to back, so that a single hash
        // covers them in that order.
        std::vector<std::uint8_t> read(headerSize + 4);
        if (file.readUpToAt(0, std::span(read).first(headerSize)) != headerSize) return std::nullopt;
        const std::uint64_t indexOffset = readUInt64(read.data() + indexOffsetPosition);
        if (indexOffset < headerSize || indexOffset >= size - 4) return std::nullopt;
        if (file.readUpToAt(indexOffset, std::span(read).subspan(headerSize)) != 4) return std::nullopt;
        const std::uint32_t body = readUInt32(read.data() + headerSize);
        if (body > largestIndexRecordBody || body > size - indexOffset - 4) return std::nullopt;
        read.resize(headerSize + 4 + body);
        if (file.readUpToAt(indexOffset + 4, std::span(read).subspan(headerSize + 4)) != body) return std::nullopt;
        return sha256(read);
    } catch (const FileError&) {
        return std::nullopt;
    }
}

// The record must start with its 4-byte length field, which `indexDigest` hashes too; without it
// the two digests of one version would differ.
Sha256Digest ShowPackageFormat::versionDigest(std::span<const std::uint8_t> header,
                                              std::span<const std::uint8_t> indexRecord) {
    // As `indexDigest` reads them: the header, then the record right after it.
    std::vector<std::uint8_t> bytes(header.begin(), header.end());
    bytes.insert(bytes.end(), indexRecord.begin(), indexRecord.end());
    return sha256(bytes);
}

// The salt fills bytes 6 to 21, where `readIndex` takes it from.
std::array<std::uint8_t, ShowPackageFormat::headerSize>
ShowPackageFormat::header(ShowPackageKind kind, const Salt& salt, std::uint64_t indexOffset) {
    std::array<std::uint8_t, headerSize> head{};
    const auto magic = bytesOf(showPackageMagic(kind));
    std::copy(magic.begin(), magic.end(), head.begin());
    head[magicSize] = static_cast<std::uint8_t>(version);
    std::copy(salt.begin(), salt.end(), head.begin() + 6);
    putUInt64(head.data() + indexOffsetPosition, indexOffset);
    return head;
}

std::span<const std::uint8_t> ShowPackageFormat::writeIndex(const std::vector<Entry>& entries,
                                                            ShowPackageRecords& records, ShowPackageKind kind,
                                                            FileHandle& file) {
    // The count field is only 32 bits wide, so a larger count is cut here; the check below throws
    // before such a plaintext is written.
    const std::vector<std::uint8_t> plaintext = indexPlaintext(entries);
    // A larger index would make a file that no reader opens: better to fail now than to report success.
    if (entries.size() > UINT32_MAX || plaintext.size() + AesGcm::overhead > largestIndexRecordBody)
        throw ShowPackageError::corrupted();
    return records.write(plaintext, bytesOf(ShowPackageKeys::indexAAD(kind)), file);
}

// The 16 nonce bytes and the 8-byte chunk number tie a record to its entry and its place there: a
// chunk opened as another number, or under another entry's nonce, fails authentication.
std::array<std::uint8_t, 24> ShowPackageFormat::chunkAAD(const EntryNonce& nonce, std::uint64_t chunk) {
    std::array<std::uint8_t, 24> aad;
    std::copy(nonce.begin(), nonce.end(), aad.begin());
    putUInt64(aad.data() + nonce.size(), chunk);
    return aad;
}

// RAND_bytes takes an int length and returns 1 on success. The size is tested before the cast, and
// a failure throws so that the buffer is not used as a salt or nonce.
void ShowPackageFormat::randomBytes(std::span<std::uint8_t> bytes) {
    if (bytes.size() > INT_MAX || RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1)
        throw FileError({}, "Could not write: the secure random generator failed.");
}

// Most significant byte first, filled from the last byte back: 0x01020304 becomes 01 02 03 04. The
// caller provides the 4 bytes.
void ShowPackageFormat::putUInt32(std::uint8_t* at, std::uint32_t value) {
    for (int i = 3; i >= 0; --i, value >>= 8) at[i] = static_cast<std::uint8_t>(value);
}

void ShowPackageFormat::putUInt64(std::uint8_t* at, std::uint64_t value) {
    for (int i = 7; i >= 0; --i, value >>= 8) at[i] = static_cast<std::uint8_t>(value);
}

// Inverse of `putUInt32`. Assembling byte by byte works at any alignment and on any host byte
// order.
std::uint32_t ShowPackageFormat::readUInt32(const std::uint8_t* at) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value = value << 8 | at[i];
    return value;
}

// Accumulates in 64 bits, so the first byte can move up 56 bits without loss.
std::uint64_t ShowPackageFormat::readUInt64(const std::uint8_t* at) {
    std::uint64_t value = 0;
    for (int i = 0; i < 8; ++i) value = value << 8 | at[i];
    return value;
}

} // namespace cadenzio
