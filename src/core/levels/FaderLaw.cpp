/*
 * Converts between fader position, decibels and linear gain, with decibels as the middle step in
 * both directions. Two straight segments meet at 0 dB, and the bottom of the range becomes a true
 * zero gain rather than a tiny one. In these conversions a NaN ends at the bottom. The readouts
 * and the nudge work from the same decibel limits.
 */
#include "core/levels/FaderLaw.hpp"

#include "core/levels/DecibelRounding.hpp"
#include "core/text/Format.hpp"

#include <algorithm>
#include <cmath>

namespace cadenzio::FaderLaw {
namespace {

constexpr std::string_view minusInfinity = "\u2212\u221E";

bool isPositiveFinite(double value) { return value > 0 && std::isfinite(value); }

} // namespace

double decibelsFromNormalizedPosition(double position) {
    if (!std::isfinite(position) || position < 0) return minimumDecibels;
    if (position >= 1) return maximumBoostDecibels;
    // The lower segment spans 60 dB over 0.75 of the travel, so 0.375 gives -30; the upper one
    // spans 10 dB over the last quarter, hence the factor 4, so 0.875 gives +5.
    if (position <= unityNormalizedPosition) return position / unityNormalizedPosition * 60 - 60;
    return (position - unityNormalizedPosition) * 4 * maximumBoostDecibels;
}

double linearGainFromDecibels(double decibels) {
    if (!std::isfinite(decibels) || decibels <= minimumDecibels) return 0;
    return std::pow(10.0, decibels / 20);
}

double linearGainFromNormalizedPosition(double position) {
    return linearGainFromDecibels(decibelsFromNormalizedPosition(position));
}

double decibelsFromLinearGain(double gain) {
    if (!isPositiveFinite(gain)) return minimumDecibels;
    return std::clamp(20 * std::log10(gain), minimumDecibels, maximumBoostDecibels);
}

double normalizedPositionFromDecibels(double decibels) {
    // The negated test also catches NaN, which a plain less-than would let through.
    if (!(decibels >= minimumDecibels)) decibels = minimumDecibels;
    if (decibels >= maximumBoostDecibels) return 1;
    if (decibels > 0) return decibels / maximumBoostDecibels * 0.25 + unityNormalizedPosition;
    return (decibels + 60) / 60 * unityNormalizedPosition;
}

double normalizedPositionFromLinearGain(double gain) {
    if (!isPositiveFinite(gain)) return 0;
    const double decibels = 20 * std::log10(gain);
    if (decibels < minimumDecibels) return 0;
    return normalizedPositionFromDecibels(decibels);
}

double meterNormalizedPosition(double linearPeak) { return normalizedPositionFromLinearGain(linearPeak); }

std::string formattedDecibels(double gain) {
    if (!isPositiveFinite(gain)) return std::string(minusInfinity);
    const double decibels = std::max(20 * std::log10(gain), minimumDecibels);
    if (decibels >= maximumBoostDecibels) return format("+%.1f", {maximumBoostDecibels});
    // From about here down, one decimal would read -60.0, so the readout shows silence instead.
    if (decibels <= -59.95) return std::string(minusInfinity);
    // Keeps "+0.0" and "-0.0" out of the readout.
    if (std::fabs(decibels) < 0.05) return "0";
    if (decibels > 0) return format("+%.1f", {decibels});
    return format("%.1f", {decibels});
}

std::string meterScaleLabel(double decibels) {
    if (decibels >= 9.5) return "+10";
    if (std::fabs(decibels) < 0.5) return "0";
    return format("%.0f", {decibels});
}

// Silence counts as -60 dB, so a step of +3 from gain 0 lands on -57. Both limits are whole
// tenths, so rounding after the clamp cannot leave the range.
double linearGainNudgedByDecibels(double gain, double stepDecibels) {
    double decibels = decibelsFromLinearGain(gain) + stepDecibels;
    if (!(decibels >= minimumDecibels)) decibels = minimumDecibels;
    decibels = std::min(decibels, maximumBoostDecibels);
    return linearGainFromDecibels(roundedToTenthDecibel(decibels));
}

double normalizedPositionDraggedFrom(double start, double delta, bool fine) {
    const double position = start + delta * (fine ? 0.1 : 1.0);
    if (!(position >= 0)) return 0;
    return std::min(position, 1.0);
}

} // namespace cadenzio::FaderLaw
