/*
 * Checks the peak reading of each channel in interleaved frames, first with plain values, then
 * with NaN, infinite and oversized samples. The results start at -1, which no magnitude can be, so
 * an entry that was not written stands out.
 */
#include "audio/engine/mix/ChannelPeaks.hpp"
#include "audio/engine/mix/OutputBound.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace cadenzio {
namespace {

TEST(ChannelPeaks, FindsTheLargestMagnitudeOfEachMeasuredChannel) {
    const std::vector<float> frames = {0.1f,  -0.2f, 0.3f,  //
                                       -0.6f, 0.1f,  -0.9f, //
                                       0.2f,  0.15f, 0.4f};
    std::vector<float> peaks(3, -1);
    ChannelPeaks::measure(frames.data(), 3, 3, 3, peaks.data());
    EXPECT_EQ(peaks, (std::vector<float>{0.6f, 0.2f, 0.9f}));

    std::vector<float> firstTwo(3, -1);
    ChannelPeaks::measure(frames.data(), 3, 3, 2, firstTwo.data());
    EXPECT_EQ(firstTwo, (std::vector<float>{0.6f, 0.2f, -1}));

    // Without frames the peaks become 0. Five channels are asked for but a frame has three, so
    // measuring has to stop at three or it would write past noFrames.
    std::vector<float> noFrames(3, -1);
    ChannelPeaks::measure(frames.data(), 0, 3, 5, noFrames.data());
    EXPECT_EQ(noFrames, (std::vector<float>{0, 0, 0}));
}

TEST(ChannelPeaks, AReadingIsNeverMoreThanTheDeviceGets) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // By channel: NaN gives way to 0.25, -inf and 3e38 read as the limit, and the NaN after 0.5
    // leaves it standing.
    const std::vector<float> frames = {nan,   -inf, 3e38f,  0.5f, //
                                       0.25f, 0.5f, -20.0f, nan};
    std::vector<float> peaks(4, -1);
    ChannelPeaks::measure(frames.data(), 2, 4, 4, peaks.data());
    const float limit = OutputBound::limit;
    EXPECT_EQ(peaks, (std::vector<float>{0.25f, limit, limit, 0.5f}));
}

} // namespace
} // namespace cadenzio
