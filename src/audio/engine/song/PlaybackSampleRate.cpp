/*
 * Rounds a requested rate to whole hertz and caps it at the largest int.
 */
#include "audio/engine/song/PlaybackSampleRate.hpp"

#include "core/product/CadenzioConstants.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace cadenzio::PlaybackSampleRate {

double whole(double rate) {
    const double rounded = std::round(rate);
    // The negated test also catches NaN, which fails every comparison.
    if (!(rounded >= 1)) return CadenzioConstants::defaultSampleRate;
    return std::min(rounded, static_cast<double>(std::numeric_limits<int>::max()));
}

} // namespace cadenzio::PlaybackSampleRate
