// The cryptography of pairing a remote device: the six-digit PIN, random nonces
// and device secrets, HMAC-SHA256 proofs that a device knows the PIN or its
// secret, and the sealing of a new device secret under a key derived from the
// PIN and the challenge nonce (HKDF-SHA256, ChaCha20-Poly1305).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cadenzio {

using Bytes = std::vector<std::uint8_t>;

struct SyncCrypto {
    /// Six decimal digits, leading zeros kept, drawn uniformly.
    static std::string makePIN();
    static Bytes randomBytes(std::size_t count);
    /// 32 random bytes for a challenge.
    static Bytes makeNonce();
    /// 32 random bytes issued to a device at pairing.
    static Bytes makeDeviceSecret();

    /// HMAC-SHA256 under `secret` over the proof context, the device ID's UTF-8 bytes and the nonce.
    static Bytes proof(std::span<const std::uint8_t> secret, std::string_view deviceID,
                       std::span<const std::uint8_t> nonce);
    /// Compares in constant time; a proof of any length but 32 is not valid.
    static bool isValid(std::span<const std::uint8_t> proof, std::span<const std::uint8_t> secret,
                        std::string_view deviceID, std::span<const std::uint8_t> nonce);

    /// Cipher nonce (12 bytes), ciphertext and tag (16 bytes); no value when the cipher fails.
    static std::optional<Bytes> seal(std::span<const std::uint8_t> deviceSecret, std::string_view pin,
                                     std::span<const std::uint8_t> nonce);
    /// The secret, or no value for anything that does not open (short, wrong PIN or nonce, altered).
    static std::optional<Bytes> open(std::span<const std::uint8_t> sealed, std::string_view pin,
                                     std::span<const std::uint8_t> nonce);

    /// The PIN's UTF-8 bytes, the proof key of a PIN pairing.
    static Bytes pinBytes(std::string_view pin) { return Bytes(pin.begin(), pin.end()); }
};

} // namespace cadenzio
