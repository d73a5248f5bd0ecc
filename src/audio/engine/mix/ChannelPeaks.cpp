/*
 * Keeps a running maximum per channel over the frames and caps it once at the end, so the inner
 * loop stays short.
 */
#include "audio/engine/mix/ChannelPeaks.hpp"

#include "audio/engine/mix/OutputBound.hpp"

#include <algorithm>
#include <cmath>

namespace cadenzio::ChannelPeaks {

void measure(const float* interleaved, std::int64_t frameCount, std::int64_t channelCount,
             std::int64_t measuredChannels, float* into) {
    const std::int64_t channels = std::min(measuredChannels, channelCount);
    // A negative channel count would make the range run backwards, hence the floor at 0.
    std::fill(into, into + std::max<std::int64_t>(channels, 0), 0.0f);
    // std::max keeps its first argument when the second is not a number.
    for (std::int64_t k = 0; k < frameCount; ++k) {
        const float* frame = interleaved + k * channelCount;
        for (std::int64_t c = 0; c < channels; ++c) into[c] = std::max(into[c], std::fabs(frame[c]));
    }
    // An infinite sample also ends up as the limit here.
    for (std::int64_t c = 0; c < channels; ++c) into[c] = std::min(into[c], OutputBound::limit);
}

} // namespace cadenzio::ChannelPeaks
