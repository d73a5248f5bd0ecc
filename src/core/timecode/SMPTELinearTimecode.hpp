// One frame of linear timecode (LTC) as its 80 bits in transmission order, laid
// out as SMPTE 12M gives them, with every user bit and binary-group flag at 0 and
// the polarity bit set so that every frame starts with the same signal polarity.
#pragma once

#include "core/timecode/SMPTETimecode.hpp"

#include <array>
#include <cstdint>

namespace cadenzio::SMPTELinearTimecode {

/// Each value is 0 or 1; index 0 is sent first.
using FrameBits = std::array<std::uint8_t, 80>;

FrameBits logicalBits(const SMPTETimecode::Components& components, TimecodeFrameRate rate);

} // namespace cadenzio::SMPTELinearTimecode
