// Clamping of stored numbers where a value that is not a number counts as the
// lower end of its range, and conversions of doubles to integers that never
// meet a value the integer cannot hold.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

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

/// The integer part of a double (rounded toward zero) when it fits in 64 bits;
/// none for a value that is not finite or lies outside the 64-bit range.
inline std::optional<std::int64_t> checkedInt64(double value) {
    constexpr double limit = 9223372036854775808.0; // 2^63, exact as a double
    if (!(value > -limit && value < limit)) return std::nullopt;
    return static_cast<std::int64_t>(value);
}

/// The integer part of a double, held at the ends of the 64-bit range; a NaN gives 0.
inline std::int64_t saturatedInt64(double value) {
    if (std::isnan(value)) return 0;
    if (const auto fitting = checkedInt64(value)) return *fitting;
    return value > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

} // namespace cadenzio
