/*
 * Seals and opens data with AES-256-GCM through OpenSSL. A sealed box is one buffer: the nonce,
 * the ciphertext, as long as the plaintext, and then the tag. Both directions initialise the same
 * context anew on each call, so one object must not run two calls at once. Each feeds the
 * additional data before the text and handles the tag last.
 */
#include "core/crypto/AesGcm.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <stdexcept>

namespace cadenzio {
namespace {

// The cipher's length arguments are ints: larger inputs go through in slices.
constexpr std::size_t kSlice = std::size_t{1} << 30;

// A null output tells OpenSSL that the bytes are authenticated only; they must all be given before
// the first text. Empty data makes no call.
bool addAAD(EVP_CIPHER_CTX* context, std::span<const std::uint8_t> aad, bool encrypting) {
    for (std::size_t at = 0; at < aad.size(); at += kSlice) {
        const int length = static_cast<int>(std::min(kSlice, aad.size() - at));
        int produced = 0;
        const int ok = encrypting ? EVP_EncryptUpdate(context, nullptr, &produced, aad.data() + at, length)
                                  : EVP_DecryptUpdate(context, nullptr, &produced, aad.data() + at, length);
        if (ok != 1) return false;
    }
    return true;
}

// GCM works as a stream, so each slice yields as many bytes as it takes and output offsets match
// input offsets.
bool transform(EVP_CIPHER_CTX* context, std::span<const std::uint8_t> in, std::uint8_t* out, bool encrypting) {
    for (std::size_t at = 0; at < in.size(); at += kSlice) {
        const int length = static_cast<int>(std::min(kSlice, in.size() - at));
        int produced = 0;
        const int ok = encrypting ? EVP_EncryptUpdate(context, out + at, &produced, in.data() + at, length)
                                  : EVP_DecryptUpdate(context, out + at, &produced, in.data() + at, length);
        if (ok != 1 || produced != length) return false;
    }
    return true;
}

} // namespace

void AesGcm::ContextFree::operator()(evp_cipher_ctx_st* context) const { EVP_CIPHER_CTX_free(context); }
void AesGcm::CipherFree::operator()(evp_cipher_st* cipher) const { EVP_CIPHER_free(cipher); }

AesGcm::AesGcm(const Key& key)
    : key_(key), context_(EVP_CIPHER_CTX_new()), cipher_(EVP_CIPHER_fetch(nullptr, "AES-256-GCM", nullptr)) {
    // Throwing here means a constructed object has both a context and a cipher.
    if (!context_ || !cipher_) throw std::runtime_error("AES-256-GCM is not available.");
}

// A plain memset before destruction could be optimised away; OPENSSL_cleanse is not.
AesGcm::~AesGcm() { OPENSSL_cleanse(key_.data(), key_.size()); }

// The caller must give a new nonce for each box under the same key; repeating one breaks GCM's
// secrecy and authentication.
void AesGcm::seal(std::span<const std::uint8_t, nonceSize> nonce, std::span<const std::uint8_t> plaintext,
                  std::span<const std::uint8_t> aad, std::span<std::uint8_t> combined) {
    if (combined.size() != plaintext.size() + overhead) throw std::invalid_argument("Wrong size of a sealed box.");
    EVP_CIPHER_CTX* context = context_.get();
    std::copy(nonce.begin(), nonce.end(), combined.begin());
    std::uint8_t* ciphertext = combined.data() + nonceSize;
    int finalLength = 0;
    // The order matters: the tag exists only after the final step, which writes no bytes because
    // GCM has no padding.
    if (EVP_EncryptInit_ex(context, cipher_.get(), nullptr, key_.data(), nonce.data()) != 1 ||
        !addAAD(context, aad, true) || !transform(context, plaintext, ciphertext, true) ||
        EVP_EncryptFinal_ex(context, ciphertext + plaintext.size(), &finalLength) != 1 || finalLength != 0 ||
        EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_AEAD_GET_TAG, static_cast<int>(tagSize),
                            ciphertext + plaintext.size()) != 1)
        throw std::runtime_error("AES-256-GCM sealing failed.");
}

bool AesGcm::open(std::span<const std::uint8_t> combined, std::span<const std::uint8_t> aad,
                  std::span<std::uint8_t> plaintext) {
    // The minimum size is checked first, as the unsigned subtraction would otherwise wrap around.
    if (combined.size() < overhead || plaintext.size() != combined.size() - overhead) return false;
    EVP_CIPHER_CTX* context = context_.get();
    const auto ciphertext = combined.subspan(nonceSize, plaintext.size());
    std::uint8_t tag[tagSize];
    std::copy(combined.end() - tagSize, combined.end(), tag);
    int finalLength = 0;
    // The tag must be set before the final step, which compares it. Plaintext is written before
    // that check, so after false the caller must discard the buffer.
    return EVP_DecryptInit_ex(context, cipher_.get(), nullptr, key_.data(), combined.data()) == 1 &&
           addAAD(context, aad, false) && transform(context, ciphertext, plaintext.data(), false) &&
           EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_AEAD_SET_TAG, static_cast<int>(tagSize), tag) == 1 &&
           EVP_DecryptFinal_ex(context, plaintext.data() + plaintext.size(), &finalLength) == 1;
}

} // namespace cadenzio
