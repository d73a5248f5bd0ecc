/*
 * Hashes bytes in one call to OpenSSL's EVP_Digest; the text overload only views its characters as
 * bytes and passes them on, so equal bytes give equal digests.
 */
#include "core/crypto/Sha256.hpp"

#include <openssl/evp.h>

#include <stdexcept>

namespace cadenzio {

Sha256Digest sha256(std::span<const std::uint8_t> bytes) {
    Sha256Digest digest{};
    unsigned length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1 ||
        length != digest.size())
        throw std::runtime_error("The SHA-256 digest failed.");
    return digest;
}

Sha256Digest sha256(std::string_view text) {
    return sha256(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

} // namespace cadenzio
