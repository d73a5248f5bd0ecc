#include "core/automation/AutomationEvaluator.hpp"

#include "core/foundation/Clamping.hpp"
#include "core/levels/FaderLaw.hpp"

#include <cmath>

namespace cadenzio::AutomationEvaluator {
namespace {

double laneValue(double t, const AutomationLane& lane, double defaultValue) noexcept {
    const auto& p = lane.points();
    const std::size_t n = p.size();
    if (n == 0) return defaultValue;
    if (t <= p.front().timeSeconds) return p.front().value;
    if (t >= p.back().timeSeconds) return p.back().value;

    std::size_t lo = 0, hi = n - 1;
    while (hi - lo > 1) {
        const std::size_t mid = (lo + hi) / 2;
        if (p[mid].timeSeconds <= t)
            lo = mid;
        else
            hi = mid;
    }
    if (lane.interpolation == AutomationInterpolation::step) return p[lo].value;

    const double span = p[hi].timeSeconds - p[lo].timeSeconds;
    if (!(span > 0)) return p[hi].value;
    const double f = (t - p[lo].timeSeconds) / span;
    if (lane.parameter != AutomatableParameter::volume) return p[lo].value + f * (p[hi].value - p[lo].value);

    const double from = FaderLaw::normalizedPositionFromLinearGain(p[lo].value);
    const double to = FaderLaw::normalizedPositionFromLinearGain(p[hi].value);
    const double gain = FaderLaw::linearGainFromNormalizedPosition(from + f * (to - from));
    return clampedTo(gain, 0, FaderLaw::maximumLinearGain);
}

} // namespace

double value(double timeSeconds, const AutomationLane& lane, double defaultValue) noexcept {
    const double result = laneValue(timeSeconds, lane, defaultValue);
    if (lane.parameter != AutomatableParameter::volume) return result;
    // A gain that is not a number or infinite is silence, and so is a gain read at no real time.
    if (!std::isfinite(result) || (std::isnan(timeSeconds) && !lane.points().empty())) return 0;
    return result;
}

} // namespace cadenzio::AutomationEvaluator
