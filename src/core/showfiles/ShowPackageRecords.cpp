#include "core/showfiles/ShowPackageRecords.hpp"

#include "core/io/FileHandle.hpp"
#include "core/showfiles/ShowPackageError.hpp"
#include "core/showfiles/ShowPackageFormat.hpp"

namespace cadenzio {

std::uint64_t ShowPackageRecords::write(std::span<const std::uint8_t> plaintext, std::span<const std::uint8_t> aad,
                                        FileHandle& file) {
    const std::size_t body = plaintext.size() + AesGcm::overhead;
    if (body > UINT32_MAX) throw ShowPackageError::corrupted();
    record_.resize(4 + body);
    std::array<std::uint8_t, AesGcm::nonceSize> nonce;
    ShowPackageFormat::randomBytes(nonce);
    ShowPackageFormat::putUInt32(record_.data(), static_cast<std::uint32_t>(body));
    cipher_.seal(nonce, plaintext, aad, std::span(record_).subspan(4));
    file.write(record_);
    return record_.size();
}

ShowPackageRecords::Read ShowPackageRecords::read(std::span<const std::uint8_t> aad, FileHandle& file) {
    std::uint8_t lengthField[4];
    if (file.readUpTo(lengthField) != sizeof lengthField) throw ShowPackageError::corrupted();
    const std::uint32_t body = ShowPackageFormat::readUInt32(lengthField);
    if (body < ShowPackageFormat::smallestRecordBody || body > ShowPackageFormat::largestChunkRecordBody)
        throw ShowPackageError::corrupted();
    // A length that runs past the end of the file is refused before anything is allocated for it.
    const std::uint64_t position = file.position();
    const std::uint64_t size = file.size();
    if (position > size || body > size - position) throw ShowPackageError::corrupted();
    record_.resize(body);
    if (file.readUpTo(record_) != body) throw ShowPackageError::corrupted();
    plaintext_.resize(body - AesGcm::overhead);
    if (!cipher_.open(record_, aad, plaintext_)) throw ShowPackageError::corrupted();
    return {plaintext_, std::uint64_t{body} + 4};
}

} // namespace cadenzio
