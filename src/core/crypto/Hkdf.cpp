/*
 * Derives a key through OpenSSL's HKDF: a fresh context takes the hash, salt, key material and
 * info, then fills a buffer of exactly the requested length. The context lives for one call, so
 * derivations share no state.
 */
#include "core/crypto/Hkdf.hpp"

#include <openssl/evp.h>
#include <openssl/kdf.h>

#include <memory>
#include <stdexcept>

namespace cadenzio {
namespace {

struct KeyContextFree {
    // Lets unique_ptr release the context on every way out, including the throw.
    void operator()(EVP_PKEY_CTX* context) const { EVP_PKEY_CTX_free(context); }
};

} // namespace

std::vector<std::uint8_t> hkdfSha256(std::span<const std::uint8_t> keyMaterial, std::span<const std::uint8_t> salt,
                                     std::span<const std::uint8_t> info, std::size_t length) {
    std::unique_ptr<EVP_PKEY_CTX, KeyContextFree> context(EVP_PKEY_CTX_new_id(EVP_PKEY_HKDF, nullptr));
    std::vector<std::uint8_t> key(length);
    // Goes in as the buffer size and comes back as the number of bytes written.
    std::size_t derived = length;
    // The chain stops at the first failing step; derive_init has to precede the parameters, and
    // those the derivation.
    if (!context || EVP_PKEY_derive_init(context.get()) <= 0 ||
        EVP_PKEY_CTX_set_hkdf_md(context.get(), EVP_sha256()) <= 0 ||
        EVP_PKEY_CTX_set1_hkdf_salt(context.get(), salt.data(), static_cast<int>(salt.size())) <= 0 ||
        EVP_PKEY_CTX_set1_hkdf_key(context.get(), keyMaterial.data(), static_cast<int>(keyMaterial.size())) <= 0 ||
        EVP_PKEY_CTX_add1_hkdf_info(context.get(), info.data(), static_cast<int>(info.size())) <= 0 ||
        EVP_PKEY_derive(context.get(), key.data(), &derived) <= 0 || derived != length)
        throw std::runtime_error("The key derivation failed.");
    return key;
}

} // namespace cadenzio
