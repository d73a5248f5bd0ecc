// AES-256-GCM (NIST SP 800-38D) with 96-bit nonces and 128-bit tags, in the
// combined form of a sealed box: nonce, ciphertext, tag. One object keeps its
// key and cipher context, so sealing many records under one key sets up once.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

struct evp_cipher_ctx_st;
struct evp_cipher_st;

namespace cadenzio {

class AesGcm {
public:
    using Key = std::array<std::uint8_t, 32>;
    static constexpr std::size_t nonceSize = 12;
    static constexpr std::size_t tagSize = 16;
    /// Bytes a sealed box adds to its plaintext.
    static constexpr std::size_t overhead = nonceSize + tagSize;

    explicit AesGcm(const Key& key);
    ~AesGcm();
    AesGcm(const AesGcm&) = delete;
    AesGcm& operator=(const AesGcm&) = delete;

    /// Seals the plaintext under the nonce into `combined`, which holds exactly
    /// plaintext.size() + overhead bytes. The plaintext may lie where its ciphertext goes
    /// (at combined + nonceSize), to seal in place; no other overlap is allowed.
    /// Throws std::runtime_error when the cipher fails.
    void seal(std::span<const std::uint8_t, nonceSize> nonce, std::span<const std::uint8_t> plaintext,
              std::span<const std::uint8_t> aad, std::span<std::uint8_t> combined);
    /// Opens a combined box into `plaintext`, which holds exactly combined.size() − overhead
    /// bytes; false when the box is too short or not authentic (wrong key, data or bytes).
    /// The plaintext may lie where the ciphertext is (at combined + nonceSize), to open in
    /// place; no other overlap is allowed.
    bool open(std::span<const std::uint8_t> combined, std::span<const std::uint8_t> aad,
              std::span<std::uint8_t> plaintext);

private:
    struct ContextFree {
        void operator()(evp_cipher_ctx_st* context) const;
    };
    struct CipherFree {
        void operator()(evp_cipher_st* cipher) const;
    };

    Key key_;
    std::unique_ptr<evp_cipher_ctx_st, ContextFree> context_;
    std::unique_ptr<evp_cipher_st, CipherFree> cipher_;
};

} // namespace cadenzio
