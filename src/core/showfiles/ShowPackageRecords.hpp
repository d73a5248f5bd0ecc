// The enciphered records of one packed file under its file key. A record is a
// 4-byte body length L, then the AES-256-GCM box in combined form (a fresh
// random 12-byte nonce, the ciphertext, the 16-byte tag), so L is the plaintext
// length plus 28. The buffers are kept between records, one record at a time.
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
    /// returns the bytes written (L + 4).
    std::uint64_t write(std::span<const std::uint8_t> plaintext, std::span<const std::uint8_t> aad, FileHandle& file);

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

private:
    AesGcm cipher_;
    std::vector<std::uint8_t> record_;
    std::vector<std::uint8_t> plaintext_;
};

} // namespace cadenzio
