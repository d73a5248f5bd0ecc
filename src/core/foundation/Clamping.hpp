// Clamping of stored numbers where a value that is not a number counts as the
// lower end of its range.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace cadenzio {

/// The value when it is at least `lower`, else `lower` (also for a NaN).
inline double atLeast(double value, double lower) { return value >= lower ? value : lower; }

/// The value kept within lower ... upper; a NaN gives `lower`.
inline double clampedTo(double value, double lower, double upper) { return std::min(atLeast(value, lower), upper); }

/// A 64-bit integer as an int, saturated at the ends of the int range.
inline int saturatedInt(std::int64_t value) {
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace cadenzio
