/*
 * Builds the pairing primitives on OpenSSL. A proof is an HMAC that isValid checks by computing it
 * again, so both sides need the same secret, device ID and nonce. seal and open derive their key
 * from the PIN and the challenge nonce through sealKey, and agree on one layout: cipher nonce,
 * ciphertext, tag. A failing random generator or HMAC throws, while a failing cipher gives no
 * value.
 */
#include "network/pairing/SyncCrypto.hpp"

#include "core/crypto/Hkdf.hpp"
#include "core/text/Format.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <memory>
#include <stdexcept>

namespace cadenzio {
namespace {

// Fixed labels of the proof's purpose (16 characters) and of the seal key (25 characters).
constexpr std::string_view kProofContext = "cadenzio-pair-v1";
constexpr std::string_view kSealInfo = "cadenzio-device-secret-v1";
// Both labels go into what the two sides compute separately, so changing one character on one side
// makes its proofs or sealed secrets fail on the other.
static_assert(kProofContext.size() == 16 && kSealInfo.size() == 25);

constexpr std::size_t kCipherNonceLength = 12;
constexpr std::size_t kTagLength = 16;
constexpr std::size_t kKeyLength = 32;

struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

// The parts are joined without separators or lengths, in this fixed order: a 36-byte device ID and
// a 32-byte nonce give 16 + 36 + 32 = 84 bytes.
Bytes proofInput(std::string_view deviceID, std::span<const std::uint8_t> nonce) {
    Bytes input(kProofContext.begin(), kProofContext.end());
    input.insert(input.end(), deviceID.begin(), deviceID.end());
    input.insert(input.end(), nonce.begin(), nonce.end());
    return input;
}

// The nonce goes into the derivation beside the PIN, so the same PIN gives another key for each
// challenge. Only a runtime_error is turned into "no value"; other exceptions pass through.
std::optional<Bytes> sealKey(std::string_view pin, std::span<const std::uint8_t> nonce) {
    const auto key = reinterpret_cast<const std::uint8_t*>(pin.data());
    const auto info = reinterpret_cast<const std::uint8_t*>(kSealInfo.data());
    try {
        return hkdfSha256({key, pin.size()}, nonce, {info, kSealInfo.size()}, kKeyLength);
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
}

/// A uniform whole number below `bound`, by rejection of the biased top range.
std::uint32_t uniformBelow(std::uint32_t bound) {
    // For bound 1000000 the remainder of 4294967295 is 967295, so limit is 4294000000 and each
    // result has exactly 4294 draws that lead to it. Draws from limit upwards are thrown away and
    // repeated. The bound must not be zero.
    const std::uint32_t limit = UINT32_MAX - UINT32_MAX % bound;
    for (;;) {
        std::uint32_t draw = 0;
        if (RAND_bytes(reinterpret_cast<unsigned char*>(&draw), sizeof draw) != 1)
            throw std::runtime_error("The secure random generator failed.");
        if (draw < limit) return draw % bound;
    }
}

} // namespace

// The padding keeps the length at six: a draw of 42 becomes "000042".
std::string SyncCrypto::makePIN() { return format("%06d", {uniformBelow(1000000)}); }

Bytes SyncCrypto::randomBytes(std::size_t count) {
    Bytes bytes(count);
    if (count > 0 && RAND_bytes(bytes.data(), static_cast<int>(count)) != 1)
        throw std::runtime_error("The secure random generator failed.");
    return bytes;
}

Bytes SyncCrypto::makeNonce() { return randomBytes(32); }

Bytes SyncCrypto::makeDeviceSecret() { return randomBytes(32); }

Bytes SyncCrypto::proof(std::span<const std::uint8_t> secret, std::string_view deviceID,
                        std::span<const std::uint8_t> nonce) {
    const Bytes input = proofInput(deviceID, nonce);
    // Room for the longest digest OpenSSL knows; HMAC reports the 32 bytes it wrote for SHA-256
    // and the buffer is cut to them.
    Bytes code(EVP_MAX_MD_SIZE);
    unsigned int length = 0;
    // An empty key is passed as a valid pointer: HMAC treats a null key as "reuse".
    static const unsigned char kEmpty = 0;
    if (!HMAC(EVP_sha256(), secret.empty() ? &kEmpty : secret.data(), static_cast<int>(secret.size()), input.data(),
              input.size(), code.data(), &length))
        throw std::runtime_error("HMAC-SHA256 failed.");
    code.resize(length);
    return code;
}

bool SyncCrypto::isValid(std::span<const std::uint8_t> proof, std::span<const std::uint8_t> secret,
                         std::string_view deviceID, std::span<const std::uint8_t> nonce) {
    // Must come before the comparison, which reads 32 bytes from both sides and would run past the
    // end of a shorter proof.
    if (proof.size() != 32) return false;
    const Bytes expected = SyncCrypto::proof(secret, deviceID, nonce);
    return CRYPTO_memcmp(expected.data(), proof.data(), expected.size()) == 0;
}

std::optional<Bytes> SyncCrypto::seal(std::span<const std::uint8_t> deviceSecret, std::string_view pin,
                                      std::span<const std::uint8_t> nonce) {
    const auto key = sealKey(pin, nonce);
    if (!key) return std::nullopt;
    // The derived key is the same for every sealing with this PIN and challenge nonce, so a fresh
    // cipher nonce keeps the pair of key and cipher nonce from repeating.
    Bytes sealed = randomBytes(kCipherNonceLength);
    // Growing the vector keeps the 12 nonce bytes at its front. A 32-byte secret gives 12 + 32 +
    // 16 = 60 bytes.
    sealed.resize(kCipherNonceLength + deviceSecret.size() + kTagLength);
    CipherContext context(EVP_CIPHER_CTX_new());
    int length = 0;
    if (!context ||
        EVP_EncryptInit_ex(context.get(), EVP_chacha20_poly1305(), nullptr, key->data(), sealed.data()) != 1)
        return std::nullopt;
    if (!deviceSecret.empty() && EVP_EncryptUpdate(context.get(), sealed.data() + kCipherNonceLength, &length,
                                                   deviceSecret.data(), static_cast<int>(deviceSecret.size())) != 1)
        return std::nullopt;
    int finalLength = 0;
    // The tag exists only after the final step, which itself adds no bytes with this cipher.
    if (EVP_EncryptFinal_ex(context.get(), sealed.data() + kCipherNonceLength + length, &finalLength) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_AEAD_GET_TAG, static_cast<int>(kTagLength),
                            sealed.data() + kCipherNonceLength + deviceSecret.size()) != 1)
        return std::nullopt;
    return sealed;
}

std::optional<Bytes> SyncCrypto::open(std::span<const std::uint8_t> sealed, std::string_view pin,
                                      std::span<const std::uint8_t> nonce) {
    // Keeps the subtraction below from wrapping around. Exactly 28 bytes is allowed: it is a
    // sealed empty secret.
    if (sealed.size() < kCipherNonceLength + kTagLength) return std::nullopt;
    const auto key = sealKey(pin, nonce);
    if (!key) return std::nullopt;
    const std::size_t cipherLength = sealed.size() - kCipherNonceLength - kTagLength;
    Bytes plain(cipherLength);
    // A copy, because the control call that sets the tag takes a pointer to non-const data.
    Bytes tag(sealed.end() - kTagLength, sealed.end());
    CipherContext context(EVP_CIPHER_CTX_new());
    int length = 0;
    if (!context ||
        EVP_DecryptInit_ex(context.get(), EVP_chacha20_poly1305(), nullptr, key->data(), sealed.data()) != 1)
        return std::nullopt;
    if (cipherLength > 0 && EVP_DecryptUpdate(context.get(), plain.data(), &length, sealed.data() + kCipherNonceLength,
                                              static_cast<int>(cipherLength)) != 1)
        return std::nullopt;
    int finalLength = 0;
    // The final step is the one that checks the tag, so the tag has to be set before it. Until it
    // succeeds the bytes in plain are unverified and must not be returned.
    if (EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_AEAD_SET_TAG, static_cast<int>(kTagLength), tag.data()) != 1 ||
        EVP_DecryptFinal_ex(context.get(), plain.data() + length, &finalLength) != 1)
        return std::nullopt;
    return plain;
}

} // namespace cadenzio
