/*
 * Generates an Ed25519 key pair with OpenSSL and signs bytes with it. Each object makes a new key,
 * so signatures verify only against the public key of the same object or a copy, which shares the
 * key.
 */
#include "app/updates/support/TestSigningKey.hpp"

#include "core/text/Base64.hpp"

#include <openssl/evp.h>

#include <stdexcept>

namespace cadenzio::testing {

TestSigningKey::TestSigningKey() {
    EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
    if (key == nullptr) throw std::runtime_error("no Ed25519 key");
    key_.reset(key, &EVP_PKEY_free);
}

std::string TestSigningKey::publicKeyBase64() const {
    std::vector<std::uint8_t> bytes(32);
    // OpenSSL reads this as the buffer's capacity and writes back the length used.
    std::size_t size = bytes.size();
    EVP_PKEY_get_raw_public_key(key_.get(), bytes.data(), &size);
    return Base64::encode(bytes);
}

std::vector<std::uint8_t> TestSigningKey::sign(std::string_view bytes) const {
    std::vector<std::uint8_t> signature(64);
    std::size_t size = signature.size();
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    // The digest stays null because Ed25519 does its own hashing and signs the message in one
    // call.
    EVP_DigestSignInit(context, nullptr, nullptr, nullptr, key_.get());
    EVP_DigestSign(context, signature.data(), &size, reinterpret_cast<const unsigned char*>(bytes.data()),
                   bytes.size());
    EVP_MD_CTX_free(context);
    return signature;
}

std::string TestSigningKey::signBase64(std::string_view bytes) const { return Base64::encode(sign(bytes)); }

} // namespace cadenzio::testing
