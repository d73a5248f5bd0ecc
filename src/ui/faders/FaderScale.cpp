/*
 * Defines the two scales as shared constants, each built on first use, and converts between
 * position, dB, text and linear gain. The conversions reach the scale's law through its two
 * function pointers, so the same methods serve both scales, and `minimumIsSilence` alone decides
 * whether the bottom is treated apart.
 */
#include "ui/faders/FaderScale.hpp"

#include "core/foundation/Clamping.hpp"
#include "core/levels/FaderLaw.hpp"
#include "core/levels/OutputTrim.hpp"
#include "core/text/Format.hpp"

#include <algorithm>
#include <cmath>

namespace cadenzio {
namespace {

constexpr const char* minusInfinity = "\u2212\u221E";

// Linear over 36 dB: 0 gives -24, 0.5 gives -6 and 2/3 gives 0. The top returns the maximum
// itself, free of rounding.
double trimDecibelsAt(double position) {
    if (position >= 1) return OutputTrim::maximumDecibels;
    return atLeast(position, 0) * 36 + OutputTrim::minimumDecibels;
}

double trimPositionOf(double decibels) {
    // Infinities and NaN land on 0 dB, which lies 24 of 36 dB above the bottom.
    if (!std::isfinite(decibels)) return 24.0 / 36;
    if (decibels < OutputTrim::minimumDecibels) return 0;
    return (std::min(decibels, OutputTrim::maximumDecibels) - OutputTrim::minimumDecibels) / 36;
}

} // namespace

const FaderScale& FaderScale::volume() {
    static const FaderScale scale{FaderLaw::minimumDecibels,
                                  FaderLaw::maximumBoostDecibels,
                                  FaderLaw::decibelsFromNormalizedPosition,
                                  FaderLaw::normalizedPositionFromDecibels,
                                  {10, 5, 0, -5, -10, -20, -30, -40, -50, -60},
                                  true};
    return scale;
}

const FaderScale& FaderScale::outputTrim() {
    static const FaderScale scale{OutputTrim::minimumDecibels,
                                  OutputTrim::maximumDecibels,
                                  trimDecibelsAt,
                                  trimPositionOf,
                                  {12, 6, 0, -6, -12, -18, -24},
                                  false};
    return scale;
}

std::string FaderScale::text(double position) const { return textOfDecibels(decibelsAt(position)); }

std::string FaderScale::textOfDecibels(double decibels) const {
    // Negated so that NaN also reads as silence.
    if (minimumIsSilence && !(decibels > minimumDecibels + 0.05)) return minusInfinity;
    // Catches what one decimal would print as a signed zero: 0.04 reads "0", not "+0.0".
    if (std::fabs(decibels) < 0.05) return "0";
    if (decibels > 0) return format("+%.1f", {decibels});
    return format("%.1f", {decibels});
}

std::string FaderScale::markLabel(double decibels) const {
    if (minimumIsSilence && decibels <= minimumDecibels) return minusInfinity;
    const std::int64_t whole = saturatedInt64(decibels);
    if (decibels > 0) return "+" + std::to_string(whole);
    return std::to_string(whole);
}

double FaderScale::linearGain(double position) const {
    if (minimumIsSilence && !(position > 0)) return 0;
    return std::pow(10.0, decibelsAt(position) / 20);
}

double FaderScale::positionOfLinearGain(double gain) const {
    // Leaves before the logarithm, which has no finite result for these gains. Otherwise a gain of
    // 0.01, or -40 dB, is held at -24 on the trim scale and gives position 0.
    if (!(gain > 0) || !std::isfinite(gain)) return 0;
    return positionOf(std::clamp(20 * std::log10(gain), minimumDecibels, maximumDecibels));
}

} // namespace cadenzio
