/*
 * Tests how near the refresh-to-frame ratio is to a whole number: 50/25 gives 2 and fits, 60/25
 * gives 2.4 and doesn't.
 */
#include "core/transport/VideoFrameRateFit.hpp"

#include <cmath>

namespace cadenzio::VideoFrameRateFit {

bool isEven(double fps, double refreshHz) {
    if (!(fps > 0) || !(refreshHz > 0)) return true;
    const double ratio = refreshHz / fps;
    // Without this, a ratio near 0, such as 0.01, would round to 0 and pass as even.
    if (ratio < 0.99) return false;
    return std::fabs(ratio - std::round(ratio)) < 0.02;
}

} // namespace cadenzio::VideoFrameRateFit
