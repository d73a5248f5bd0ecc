// The peak scan behind the level meters: the largest absolute sample of each
// channel of an interleaved buffer, in one pass. Pure and allocation-free, for
// the render thread.
#pragma once

#include <cstdint>

namespace cadenzio::ChannelPeaks {

/// For each of the first `measuredChannels` channels (at most `channelCount`) of
/// `frameCount` interleaved frames, its largest absolute sample (0 without
/// frames), written to `into` in channel order. A reading is at most the output
/// bound, as the device never gets more; a sample that is not a number does not
/// count.
void measure(const float* interleaved, std::int64_t frameCount, std::int64_t channelCount,
             std::int64_t measuredChannels, float* into);

} // namespace cadenzio::ChannelPeaks
