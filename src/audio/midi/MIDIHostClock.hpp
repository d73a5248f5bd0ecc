// The host clock that MIDI messages are time-stamped in: nanoseconds of the
// monotonic clock, the same ticks the output driver stamps its buffers with.
#pragma once

#include <cstdint>

namespace cadenzio::MIDIHostClock {

inline constexpr double ticksPerSecond = 1e9;

/// max(seconds, 0) in host ticks, truncated; a time that is not a number is 0 and
/// one beyond the 64-bit range is held at the largest count.
std::uint64_t ticks(double seconds) noexcept;

} // namespace cadenzio::MIDIHostClock
