// Bytes from the system's random source, for identifiers and keys that nobody
// outside the process may guess.
#pragma once

#include <cstdint>
#include <span>

namespace cadenzio {

/// Fills the bytes from the system's random source; throws std::runtime_error when
/// it is unavailable.
void fillWithRandomBytes(std::span<std::uint8_t> bytes);

} // namespace cadenzio
