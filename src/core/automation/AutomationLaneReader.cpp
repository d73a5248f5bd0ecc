#include "core/automation/AutomationLaneReader.hpp"

#include "core/foundation/Clamping.hpp"
#include "core/levels/FaderLaw.hpp"

#include <cmath>

namespace cadenzio {

double AutomationLaneReader::value(double timeSeconds) noexcept {
    const double result = laneValue(timeSeconds);
    if (lane_->parameter != AutomatableParameter::volume) return result;
    // A gain that is not a number or infinite is silence, and so is a gain read at no real time.
    if (!std::isfinite(result) || (std::isnan(timeSeconds) && !lane_->points().empty())) return 0;
    return result;
}

double AutomationLaneReader::laneValue(double t) noexcept {
    const auto& p = lane_->points();
    const std::size_t n = p.size();
    if (n == 0) return defaultValue_;
    if (t <= p.front().timeSeconds) return p.front().value;
    if (t >= p.back().timeSeconds) return p.back().value;

    if (lower_ == none || !(p[lower_].timeSeconds <= t && t < p[upper_].timeSeconds)) findPair(t);
    const AutomationPoint& from = p[lower_];
    const AutomationPoint& to = p[upper_];
    if (lane_->interpolation == AutomationInterpolation::step) return from.value;

    const double span = to.timeSeconds - from.timeSeconds;
    if (!(span > 0)) return to.value;
    const double f = (t - from.timeSeconds) / span;
    if (lane_->parameter != AutomatableParameter::volume) return from.value + f * (to.value - from.value);

    const double gain = FaderLaw::linearGainFromNormalizedPosition(fromPosition_ + f * (toPosition_ - fromPosition_));
    return clampedTo(gain, 0, FaderLaw::maximumLinearGain);
}

// The pair is the last point whose time is at or before t and the one after it;
// a time that is not a number takes the first point and the next (the only one
// twice in a lane of one point).
void AutomationLaneReader::findPair(double t) noexcept {
    const auto& p = lane_->points();
    std::size_t lo = 0, hi = p.size() - 1;
    while (hi - lo > 1) {
        const std::size_t mid = (lo + hi) / 2;
        if (p[mid].timeSeconds <= t)
            lo = mid;
        else
            hi = mid;
    }
    lower_ = lo;
    upper_ = hi;
    if (lane_->parameter == AutomatableParameter::volume && lane_->interpolation == AutomationInterpolation::linear) {
        fromPosition_ = FaderLaw::normalizedPositionFromLinearGain(p[lo].value);
        toPosition_ = FaderLaw::normalizedPositionFromLinearGain(p[hi].value);
    }
}

} // namespace cadenzio
