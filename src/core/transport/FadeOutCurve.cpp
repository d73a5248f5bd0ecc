/*
 * Multiplies a decibel fall by a closing factor to get the fade's gain.
 */
#include "core/transport/FadeOutCurve.hpp"

#include <algorithm>
#include <cmath>

namespace cadenzio::FadeOutCurve {

float gain(float progress) noexcept {
    float p = progress >= 0.0f ? progress : 0.0f; // a NaN fails the test too
    p = std::min(p, 1.0f);
    const float decibelPart = std::pow(10.0f, p * -rangeDecibels / 20.0f);
    // At p = 0.5 the factors are about 0.063 and 0.984.
    const float closingPart = 1.0f - std::pow(p, 6.0f);
    return decibelPart * closingPart;
}

} // namespace cadenzio::FadeOutCurve
