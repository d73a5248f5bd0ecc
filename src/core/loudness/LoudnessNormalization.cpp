/*
 * Computes the gain that reaches the target and holds a boost under a ceiling.
 */
#include "core/loudness/LoudnessNormalization.hpp"

#include "core/levels/DecibelRounding.hpp"

#include <algorithm>
#include <cmath>

namespace cadenzio::LoudnessNormalization {

Gain gain(double measuredLUFS, double samplePeakDBFS, double target) {
    const double wanted = target - measuredLUFS;
    double ceiling = maximumBoostDecibels;
    // A peak of −3 dBFS gives min(12, −1 + 3) = 2, so a wanted boost of 6 dB becomes 2 dB, marked
    // limited.
    if (std::isfinite(samplePeakDBFS)) ceiling = std::min(ceiling, peakCeilingDBFS - samplePeakDBFS);
    const Gain result = wanted > ceiling ? Gain{std::max(ceiling, 0.0), true} : Gain{wanted, false};
    return {roundedToTenthDecibel(result.decibels), result.isLimited};
}

} // namespace cadenzio::LoudnessNormalization
