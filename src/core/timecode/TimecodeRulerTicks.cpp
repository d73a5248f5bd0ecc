#include "core/timecode/TimecodeRulerTicks.hpp"

#include <algorithm>
#include <cmath>

namespace cadenzio::TimecodeRulerTicks {

double step(double pixelsPerSecond, double minPixels) {
    if (pixelsPerSecond > 0)
        for (double spacing : steps)
            if (minPixels <= pixelsPerSecond * spacing) return spacing;
    return 3600;
}

std::vector<double> tickTimes(double duration, double startOffsetSeconds, double spacing) {
    std::vector<double> ticks;
    if (!(duration > 0) || !(spacing > 0) || !std::isfinite(startOffsetSeconds)) return ticks;
    constexpr double tolerance = 1e-9;
    // k counts in a double: a huge offset cannot overflow it. Where k + 1 no longer
    // changes k, the attempts are what ends the loop.
    double k = std::ceil(startOffsetSeconds / spacing);
    for (std::size_t attempt = 0; attempt < 2 * maximumTickCount; ++attempt, k += 1) {
        const double t = spacing * k - startOffsetSeconds;
        if (t > duration + tolerance) break;
        if (t >= -tolerance) {
            ticks.push_back(std::max(t, 0.0));
            if (ticks.size() == maximumTickCount) break;
        }
    }
    return ticks;
}

} // namespace cadenzio::TimecodeRulerTicks
