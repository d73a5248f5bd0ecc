// SHA-256 digests (FIPS 180-4) of bytes held in memory.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace cadenzio {

using Sha256Digest = std::array<std::uint8_t, 32>;

/// Throws std::runtime_error when the cryptographic library fails.
Sha256Digest sha256(std::span<const std::uint8_t> bytes);
/// The digest of the text's bytes (UTF-8 as given).
Sha256Digest sha256(std::string_view text);

} // namespace cadenzio
