/*
 * Converts seconds to clock ticks, clamping first because casting an out-of-range double to an
 * integer is undefined.
 */
#include "audio/midi/MIDIHostClock.hpp"

#include <limits>

namespace cadenzio::MIDIHostClock {

std::uint64_t ticks(double seconds) noexcept {
    const double count = seconds * ticksPerSecond;
    // Written as a negation so that NaN is caught too.
    if (!(count > 0)) return 0;
    if (count >= 18446744073709551616.0) return std::numeric_limits<std::uint64_t>::max(); // 2^64
    return static_cast<std::uint64_t>(count);
}

} // namespace cadenzio::MIDIHostClock
