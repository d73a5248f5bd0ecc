// Standard Base64 (RFC 4648 alphabet, padded, no line breaks).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cadenzio::Base64 {

std::string encode(std::span<const std::uint8_t> bytes);

/// Strict decoding: only the standard alphabet, padding to a multiple of four
/// characters, no blanks or line breaks, and no stray bits in the last character.
std::optional<std::vector<std::uint8_t>> decode(std::string_view text);

} // namespace cadenzio::Base64
