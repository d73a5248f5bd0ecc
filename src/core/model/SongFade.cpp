/*
 * Computes fade gain and fits fade lengths into a region, cleaning bad lengths to 0 first.
 */
#include "core/model/SongFade.hpp"

#include "core/model/ClampRules.hpp"

#include <cmath>
#include <numbers>

namespace cadenzio {

double SongFade::rounded(double seconds) { return std::round(nonNegative(seconds) * 10) / 10; }

double SongFade::gain(double progress) {
    if (!(progress > 0)) return 0;
    if (progress >= 1) return 1;
    return 0.5 - 0.5 * std::cos(std::numbers::pi * progress);
}

SongFade::Lengths SongFade::effective(double fadeIn, double fadeOut, double regionSeconds) {
    const double region = nonNegative(regionSeconds);
    const double in = lesserOf(region, nonNegative(fadeIn));
    // The fade-in has priority: with a region of 10, fades of 8 and 5 become 8 and 2.
    return Lengths{in, lesserOf(region - in, nonNegative(fadeOut))};
}

} // namespace cadenzio
