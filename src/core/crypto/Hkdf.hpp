// HKDF with SHA-256 (RFC 5869): a key of the wanted length derived from input
// key material, a salt and a context label.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace cadenzio {

/// Throws std::runtime_error when the cryptographic library fails.
std::vector<std::uint8_t> hkdfSha256(std::span<const std::uint8_t> keyMaterial, std::span<const std::uint8_t> salt,
                                     std::span<const std::uint8_t> info, std::size_t length);

} // namespace cadenzio
