/*
 * Frames, seals and opens records, with plaintext and ciphertext sharing one buffer. The member
 * functions work through a single buffer of the object, so a call to either one ends the life of
 * the span the other returned. The static ones do the same on buffers their callers own. A length
 * out of bounds, a short read and a box that does not open all throw the same error.
 */
#include "core/showfiles/ShowPackageRecords.hpp"

#include "core/io/FileHandle.hpp"
#include "core/showfiles/ShowPackageError.hpp"
#include "core/showfiles/ShowPackageFormat.hpp"

#include <algorithm>

namespace cadenzio {
namespace {

/// Checks a body length read from a file: within the framing's bounds and no longer than what is left of the file.
void checkBodyLength(std::uint32_t body, std::uint64_t offset, std::uint64_t fileSize) {
    // These are the bounds of chunk records; an index record may be larger and does not belong
    // here. In a 100-byte file a body at offset 60 has 40 bytes left, so 41 is refused; testing
    // the offset first keeps that subtraction from wrapping.
    if (body < ShowPackageFormat::smallestRecordBody || body > ShowPackageFormat::largestChunkRecordBody)
        throw ShowPackageError::corrupted();
    // A length that runs past the end of the file is refused before anything is allocated for it.
    if (offset > fileSize || body > fileSize - offset) throw ShowPackageError::corrupted();
}

} // namespace

std::span<const std::uint8_t> ShowPackageRecords::write(std::span<const std::uint8_t> plaintext,
                                                        std::span<const std::uint8_t> aad, FileHandle& file) {
    // The plaintext must not lie in this object's own buffer, which the resize may move. 100 bytes
    // of plaintext make a 132-byte record with a length field of 128.
    record_.resize(recordSize(plaintext.size()));
    std::copy(plaintext.begin(), plaintext.end(), record_.begin() + plaintextOffset);
    sealInPlace(cipher_, record_, aad);
    file.write(record_);
    return record_;
}

ShowPackageRecords::Read ShowPackageRecords::read(std::span<const std::uint8_t> aad, FileHandle& file) {
    std::uint8_t lengthField[4];
    if (file.readUpTo(lengthField) != sizeof lengthField) throw ShowPackageError::corrupted();
    const std::uint32_t body = ShowPackageFormat::readUInt32(lengthField);
    // The position is already past the length field, so it is where the body starts.
    checkBodyLength(body, file.position(), file.size());
    record_.resize(body);
    if (file.readUpTo(record_) != body) throw ShowPackageError::corrupted();
    return {openInPlace(cipher_, record_, aad), std::uint64_t{body} + 4};
}

void ShowPackageRecords::sealInPlace(AesGcm& cipher, std::span<std::uint8_t> record,
                                     std::span<const std::uint8_t> aad) {
    // The buffer must hold at least 32 bytes, the record of an empty plaintext, because the sizes
    // are subtracted unsigned.
    const std::size_t body = record.size() - 4;
    if (body > UINT32_MAX) throw ShowPackageError::corrupted();
    std::array<std::uint8_t, AesGcm::nonceSize> nonce;
    ShowPackageFormat::randomBytes(nonce);
    ShowPackageFormat::putUInt32(record.data(), static_cast<std::uint32_t>(body));
    // The plaintext starts at byte 16, exactly where the box puts its ciphertext after the 4-byte
    // length and 12-byte nonce, so each byte is enciphered onto itself.
    cipher.seal(nonce, record.subspan(plaintextOffset, body - AesGcm::overhead), aad, record.subspan(4));
}

std::uint32_t ShowPackageRecords::bodyLengthAt(const FileHandle& file, std::uint64_t offset, std::uint64_t fileSize) {
    std::uint8_t lengthField[4];
    if (file.readUpToAt(offset, lengthField) != sizeof lengthField) throw ShowPackageError::corrupted();
    const std::uint32_t body = ShowPackageFormat::readUInt32(lengthField);
    checkBodyLength(body, offset + sizeof lengthField, fileSize);
    return body;
}

std::span<const std::uint8_t> ShowPackageRecords::openInPlace(AesGcm& cipher, std::span<std::uint8_t> body,
                                                              std::span<const std::uint8_t> aad) {
    // Keeps the subtraction below from wrapping; a body of exactly 28 bytes is valid and gives an
    // empty plaintext.
    if (body.size() < AesGcm::overhead) throw ShowPackageError::corrupted();
    const auto plaintext = body.subspan(AesGcm::nonceSize, body.size() - AesGcm::overhead);
    if (!cipher.open(body, aad, plaintext)) throw ShowPackageError::corrupted();
    return plaintext;
}

} // namespace cadenzio
