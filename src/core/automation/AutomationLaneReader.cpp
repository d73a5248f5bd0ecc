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

namespace {

/// ln(10) ÷ 20: a level in decibels times this is the exponent of its linear gain.
constexpr double kNepersPerDecibel = 0.11512925464970229;

/// FaderLaw::linearGainFromNormalizedPosition, clamped to the fader's range, with
/// the gain taken as exp of its level rather than as a power of ten.
double fastFaderGain(double position) noexcept {
    if (!(position > 0) || !std::isfinite(position)) return 0;
    if (position >= 1) return FaderLaw::maximumLinearGain;
    const double decibels = position <= FaderLaw::unityNormalizedPosition
                                ? position / FaderLaw::unityNormalizedPosition * 60 - 60
                                : (position - FaderLaw::unityNormalizedPosition) * 4 * FaderLaw::maximumBoostDecibels;
    if (decibels <= FaderLaw::minimumDecibels) return 0;
    return clampedTo(std::exp(decibels * kNepersPerDecibel), 0, FaderLaw::maximumLinearGain);
}

} // namespace

void AutomationLaneReader::values(const double* times, double frameSeconds, std::int64_t count, double* out) noexcept {
    const bool ramps =
        lane_->parameter == AutomatableParameter::volume && lane_->interpolation == AutomationInterpolation::linear;
    if (!ramps) {
        if (lane_->interpolation == AutomationInterpolation::linear) {
            linearValues(times, count, out);
            return;
        }
        for (std::int64_t k = 0; k < count; ++k) out[k] = value(times[k]);
        return;
    }
    // Between two points the fader position moves in equal steps from frame to
    // frame, and within each straight stretch of the law (below and above 0 dB)
    // so does the level: there the gain grows by a constant factor per frame. It
    // is taken exactly again at the start of each stretch and every 64 frames.
    constexpr int kExactEvery = 64;
    std::size_t runPair = none;
    bool runAboveUnity = false;
    int runFrames = 0;
    double gain = 0;
    double factor = 1;
    const auto& p = lane_->points();
    // Kept in locals: the stores into `out` could otherwise be the points' own.
    const double first = p.size() > 1 ? p.front().timeSeconds : 0;
    const double last = p.size() > 1 ? p.back().timeSeconds : 0;
    double pairStart = 0;
    double pairEnd = 0;
    if (lower_ != none) {
        pairStart = p[lower_].timeSeconds;
        pairEnd = p[upper_].timeSeconds;
    }
    double perSpan = 0; // 1 ÷ the span of the pair the run is in
    for (std::int64_t k = 0; k < count; ++k) {
        const double t = times[k];
        if (!(t > first && t < last)) {
            out[k] = volumeRampValue(t);
            runPair = none;
            continue;
        }
        if (lower_ == none || !(pairStart <= t && t < pairEnd)) {
            findPair(t);
            pairStart = p[lower_].timeSeconds;
            pairEnd = p[upper_].timeSeconds;
        }
        if (runPair != lower_) perSpan = 1 / (pairEnd - pairStart);
        const double f = (t - pairStart) * perSpan;
        const double position = fromPosition_ + f * (toPosition_ - fromPosition_);
        const bool aboveUnity = position > FaderLaw::unityNormalizedPosition;
        const bool onTheLaw = position > 0 && position < 1; // neither silence nor the top
        if (runPair == lower_ && aboveUnity == runAboveUnity && onTheLaw && runFrames < kExactEvery) {
            gain *= factor;
            ++runFrames;
            out[k] = std::min(gain, FaderLaw::maximumLinearGain);
            continue;
        }
        out[k] = gain = volumeRampValue(t);
        runPair = onTheLaw && gain > 0 ? lower_ : none;
        runAboveUnity = aboveUnity;
        runFrames = 0;
        // Decibels per unit of fader travel on this stretch, times the travel per frame.
        const double decibelsPerTravel =
            aboveUnity ? 4 * FaderLaw::maximumBoostDecibels : 60 / FaderLaw::unityNormalizedPosition;
        const double travelPerFrame = (toPosition_ - fromPosition_) * perSpan * frameSeconds;
        factor = std::exp(decibelsPerTravel * travelPerFrame * kNepersPerDecibel);
    }
}

void AutomationLaneReader::linearValues(const double* times, std::int64_t count, double* out) noexcept {
    const auto& p = lane_->points();
    // Kept in locals: the stores into `out` could otherwise be the points' own.
    const double first = p.size() > 1 ? p.front().timeSeconds : 0;
    const double last = p.size() > 1 ? p.back().timeSeconds : 0;
    std::size_t pair = none;
    double start = 0, end = 0, from = 0, slope = 0;
    for (std::int64_t k = 0; k < count; ++k) {
        const double t = times[k];
        if (!(t > first && t < last)) {
            out[k] = value(t);
            pair = none;
            continue;
        }
        if (pair == none || !(start <= t && t < end)) {
            if (lower_ == none || !(p[lower_].timeSeconds <= t && t < p[upper_].timeSeconds)) findPair(t);
            pair = lower_;
            start = p[lower_].timeSeconds;
            end = p[upper_].timeSeconds;
            from = p[lower_].value;
            slope = (p[upper_].value - from) / (end - start);
        }
        out[k] = from + (t - start) * slope;
    }
}

double AutomationLaneReader::volumeRampValue(double t) noexcept {
    const auto& p = lane_->points();
    const std::size_t n = p.size();
    double result = defaultValue_;
    if (n > 0 && t <= p.front().timeSeconds) {
        result = p.front().value;
    } else if (n > 0 && t >= p.back().timeSeconds) {
        result = p.back().value;
    } else if (n > 0) {
        if (lower_ == none || !(p[lower_].timeSeconds <= t && t < p[upper_].timeSeconds)) findPair(t);
        const double span = p[upper_].timeSeconds - p[lower_].timeSeconds;
        if (!(span > 0)) {
            result = p[upper_].value;
        } else {
            const double f = (t - p[lower_].timeSeconds) / span;
            result = fastFaderGain(fromPosition_ + f * (toPosition_ - fromPosition_));
        }
    }
    return std::isfinite(result) ? result : 0;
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
