// The Ed25519 public key that signs the releases, as the build carries it: the
// Base64 text of its 32 raw bytes, with blanks and tabs around it allowed.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace cadenzio {

class UpdatePublicKey {
public:
    static constexpr std::size_t size = 32;

    /// None when the text is not the Base64 form of 32 bytes.
    static std::optional<UpdatePublicKey> parse(std::string_view text);

    /// True when `signature` is this key's Ed25519 signature of `message`.
    bool verifies(std::span<const std::uint8_t> message, std::span<const std::uint8_t> signature) const;

private:
    explicit UpdatePublicKey(const std::array<std::uint8_t, size>& bytes) : bytes_(bytes) {}

    std::array<std::uint8_t, size> bytes_;
};

} // namespace cadenzio
