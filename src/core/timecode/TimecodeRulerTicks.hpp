// The spacing and the places of the tick marks on a timecode ruler: ticks lie
// where the timecode time (lane time plus the lane's start offset) is a whole
// multiple of the spacing.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace cadenzio::TimecodeRulerTicks {

/// The tick spacings in seconds, finest first.
inline constexpr std::array<double, 14> steps = {0.5, 1, 2, 5, 10, 15, 30, 60, 120, 300, 600, 900, 1800, 3600};
/// A very small spacing on a long lane stops here.
inline constexpr std::size_t maximumTickCount = 4097;

/// The finest spacing whose ticks are at least `minPixels` apart; 3600 when none is
/// or the scale is not positive.
double step(double pixelsPerSecond, double minPixels);

/// The lane times of the ticks from the lane's start to its end (inclusive within
/// 1e-9 s); empty without a length, a spacing or a finite offset.
std::vector<double> tickTimes(double duration, double startOffsetSeconds, double spacing);

} // namespace cadenzio::TimecodeRulerTicks
