/*
 * Maps peaks to meter travel by way of decibels, reading one breakpoint table in both directions
 * so that the two maps undo each other within the scale. Both settle NaN and out-of-range input
 * before they search the table. A pre-fader position is turned back into decibels so that the
 * fader gain can simply be added there.
 */
#include "core/levels/MeterScale.hpp"

#include "core/text/Format.hpp"

#include <cmath>

namespace cadenzio::MeterScale {
namespace {

struct Breakpoint {
    double decibels;
    double position;
};

// Both columns must rise strictly, as the searches take the first segment that reaches the value
// and divide by its width; the end points must match the scale's limits.
constexpr std::array<Breakpoint, 5> breakpoints = {{{-60, 0}, {-36, 0.18}, {-18, 0.45}, {-6, 0.78}, {0, 1}}};

bool isPositiveFinite(double value) { return value > 0 && std::isfinite(value); }

} // namespace

double decibelsFromLinearPeak(double peak) {
    if (!isPositiveFinite(peak)) return minimumDecibels;
    return 20 * std::log10(peak);
}

double positionFromDecibels(double decibels) {
    if (!(decibels > minimumDecibels)) return 0;
    if (decibels >= maximumDecibels) return 1;
    for (std::size_t i = 1; i < breakpoints.size(); ++i) {
        const Breakpoint& upper = breakpoints[i];
        if (upper.decibels < decibels) continue;
        const Breakpoint& lower = breakpoints[i - 1];
        // For -12 dB the segment is -18 to -6, giving 0.45 + 6/12 * 0.33 = 0.615.
        return lower.position +
               (decibels - lower.decibels) / (upper.decibels - lower.decibels) * (upper.position - lower.position);
    }
    return 1;
}

double decibelsFromPosition(double position) {
    if (!(position > 0)) return minimumDecibels;
    if (position >= 1) return maximumDecibels;
    for (std::size_t i = 1; i < breakpoints.size(); ++i) {
        const Breakpoint& upper = breakpoints[i];
        if (upper.position < position) continue;
        const Breakpoint& lower = breakpoints[i - 1];
        return lower.decibels +
               (upper.decibels - lower.decibels) * ((position - lower.position) / (upper.position - lower.position));
    }
    return maximumDecibels;
}

double positionFromLinearPeak(double peak) {
    if (!isPositiveFinite(peak)) return 0;
    return positionFromDecibels(20 * std::log10(peak));
}

double positionFromPreFaderPosition(double preFaderPosition, double gain) {
    if (!(preFaderPosition > 0) || !isPositiveFinite(gain)) return 0;
    // Position 0.78 is -6 dB; a gain of 0.5 adds about -6.02, which gives about 0.614. A position
    // of 1 counts as 0 dB.
    return positionFromDecibels(decibelsFromPosition(preFaderPosition) + 20 * std::log10(gain));
}

bool isClipping(double linearPeak) {
    return isPositiveFinite(linearPeak) && 20 * std::log10(linearPeak) >= clipDecibels;
}

Zone zone(double decibels) {
    if (decibels >= redFromDecibels) return Zone::red;
    if (decibels >= yellowFromDecibels) return Zone::yellow;
    return Zone::green;
}

std::string label(double decibels) {
    // Avoids the label "-0".
    if (std::fabs(decibels) < 0.5) return "0";
    return format("%.0f", {decibels});
}

} // namespace cadenzio::MeterScale
