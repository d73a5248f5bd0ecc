/*
 * Grades figures against two thresholds and estimates how many tracks still fit. The estimate
 * divides the headroom by the average cost of one present track, for audio load and, where known,
 * for memory; the smaller count wins.
 */
#include "core/transport/PerformanceLimits.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace cadenzio::PerformanceLimits {
namespace {

/// Lets a quotient that falls a rounding error short of a whole number count as that number.
constexpr double kWholeNumberSlack = 0.000000001;

/// floor(value) as an integer, held within the 64-bit range; a NaN counts as 0.
std::int64_t flooredCount(double value) {
    // A double holds 2^63 exactly but not the largest 64-bit integer, so the bounds are tested
    // against this value before the cast.
    constexpr double limit = 9223372036854775808.0; // 2^63
    const double floored = std::floor(value + kWholeNumberSlack);
    if (std::isnan(floored)) return 0;
    if (floored >= limit) return std::numeric_limits<std::int64_t>::max();
    if (floored < -limit) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(floored);
}

} // namespace

Level level(double value, double yellow, double red) {
    if (value >= red) return Level::critical;
    if (value >= yellow) return Level::high;
    return Level::ok;
}

std::optional<std::int64_t> spareTracks(double audioLoad, std::int64_t audioTrackCount, std::int64_t songMemoryBytes,
                                        std::int64_t memoryBytes, std::int64_t physicalMemoryBytes) {
    // Written as a negation so that a NaN load is refused too.
    if (audioTrackCount < 1 || !(audioLoad > 0)) return std::nullopt;
    const double tracks = static_cast<double>(audioTrackCount);
    const double loadPerTrack = audioLoad / tracks;
    // A load of 0.35 over 7 tracks costs 0.05 each, and the 0.35 left up to 0.7 holds 7 more.
    std::int64_t estimate = flooredCount((audioPreflightWarning - audioLoad) / loadPerTrack);
    if (songMemoryBytes >= 1 && physicalMemoryBytes >= 1) {
        const double memoryPerTrack = static_cast<double>(songMemoryBytes) / tracks;
        const double headroom = static_cast<double>(physicalMemoryBytes) * memoryRed - static_cast<double>(memoryBytes);
        estimate = std::min(estimate, flooredCount(headroom / memoryPerTrack));
    }
    // A figure already past its ceiling gives a negative count.
    return std::max<std::int64_t>(estimate, 0);
}

} // namespace cadenzio::PerformanceLimits
