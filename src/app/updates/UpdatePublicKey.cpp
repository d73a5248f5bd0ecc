/*
 * Turns the key text from the build into a 32-byte Ed25519 key and checks signatures with it
 * through OpenSSL. An object comes only from parse, so verifies can count on bytes_ holding a
 * full-length key.
 */
#include "app/updates/UpdatePublicKey.hpp"

#include "app/updates/UpdateBuildSettings.hpp"
#include "core/text/Base64.hpp"

#include <openssl/evp.h>

#include <algorithm>
#include <memory>

namespace cadenzio {

std::optional<UpdatePublicKey> UpdatePublicKey::parse(std::string_view text) {
    const auto bytes = Base64::decode(UpdateBuildSettings::trimmedKey(text));
    if (!bytes || bytes->size() != size) return std::nullopt;
    std::array<std::uint8_t, size> key{};
    std::copy(bytes->begin(), bytes->end(), key.begin());
    return UpdatePublicKey(key);
}

bool UpdatePublicKey::verifies(std::span<const std::uint8_t> message, std::span<const std::uint8_t> signature) const {
    const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, bytes_.data(), bytes_.size()), &EVP_PKEY_free);
    // Both handles free themselves on each return path. Either may be null when OpenSSL could not
    // create it, and verification then fails.
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!key || !context) return false;
    // Ed25519 signs the message itself: no separate digest.
    if (EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1) return false;
    // OpenSSL returns 1 only for a matching signature; 0 and the error codes both count as not
    // verified.
    return EVP_DigestVerify(context.get(), signature.data(), signature.size(), message.data(), message.size()) == 1;
}

} // namespace cadenzio
