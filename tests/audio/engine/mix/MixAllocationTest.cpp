// The mixing code runs on the render thread: none of it may allocate.
#include "audio/engine/mix/ChannelPeaks.hpp"
#include "audio/engine/mix/GainStages.hpp"
#include "audio/engine/mix/OutputBound.hpp"
#include "audio/engine/mix/TrackMixer.hpp"

#include "MixFixtures.hpp"
#include "support/AllocationCounter.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace cadenzio {
namespace {

using testing::lane;
using testing::patchedGroup;
using testing::routedTrack;
using testing::steadyMedia;

// Everything that needs memory is built first; then one buffer goes through the mixer, the gain
// stages, the peak reading and the bound while allocations are counted. The song covers both
// routes: a stereo track and a click through the group's bus, and a mono track straight to channel
// 2.
TEST(MixAllocation, MixesAndShapesABufferWithoutAllocating) {
    using P = AutomatableParameter;
    const auto linear = AutomationInterpolation::linear;
    const auto group = patchedGroup(GroupOutputLayout::stereo, {0, 1});
    auto automated = routedTrack(TrackKind::audioStereo, 0, group.id);
    automated.automation = {lane(P::volume, linear, {{Uuid(), 0, 0.2}, {Uuid(), 1, 1.5}}),
                            lane(P::pan, linear, {{Uuid(), 0, -1}, {Uuid(), 1, 1}}),
                            lane(P::mute, AutomationInterpolation::step, {{Uuid(), 0, 0}, {Uuid(), 0.001, 1}})};
    // Volume and pan lanes act only while shown, so without this the mixer would not evaluate them
    // here.
    automated.automationVisibility = {true, true, P::volume};
    const auto direct = routedTrack(TrackKind::audioMono, 2);
    const auto click = routedTrack(TrackKind::click, 0, group.id);
    auto song = testing::makeSong(10, {automated, direct, click});
    song.loudnessGainDecibels = -4;
    const PCMByTrackID media = {{automated.id, steadyMedia({0.5f, 0.25f}, 1024)},
                                {direct.id, steadyMedia({0.5f}, 1024)},
                                {click.id, steadyMedia({0.5f}, 1024)}};
    // Made before the counter starts, because a vector built in the mixSong call would itself be
    // counted.
    const std::vector<TrackGroup> groups = {group};

    constexpr std::int64_t frames = 512;
    constexpr std::int64_t channels = 4;
    std::vector<float> output(frames * channels, 0.0f);
    std::vector<float> outgoing(frames * channels, 0.25f);
    std::vector<float> bus(2 * frames, 0.0f);
    std::vector<float> peaks(channels, 0.0f);
    // Both ramps count these down by reference, so they must be variables. At 288 frames each ramp
    // ends inside the 512-frame buffer, which runs the code for the ramp and for the frames after
    // it.
    std::int64_t jumpOut = 288;
    std::int64_t rampIn = 288;

    const testing::AllocationCounter counter;
    TrackMixer::mixSong(song, groups, media, 48000, 0, frames, channels, bus.data(), 1, output.data(), true);
    TrackMixer::measurePreFaderGroupPeaks(bus.data(), 1, frames, peaks.data());
    GainStages::applySongFade(output.data(), frames, channels, 0, 480000, 1, 1, 48000, 0);
    GainStages::applyFadeOutGain(output.data(), frames, channels, 4800, 4000);
    GainStages::scale(output.data(), frames * channels, 0.5f);
    GainStages::mixEqualPowerCrossfade(output.data(), outgoing.data(), frames, channels, 100, 96000);
    GainStages::applyJumpFadeOut(output.data(), frames, channels, jumpOut, 288);
    GainStages::applyFadeInRamp(output.data(), frames, channels, rampIn, 288);
    ChannelPeaks::measure(output.data(), frames, channels, channels, peaks.data());
    OutputBound::apply(output.data(), frames * channels);
    EXPECT_EQ(counter.count(), 0u);
    // The jump fade-out silences frame 288 onwards and the fade-in starts at 0, so the peak comes
    // from the frames between. At frame 144 both gains are 0.5, which leaves a quarter of the
    // level.
    EXPECT_GT(peaks[0], 0.0f); // the stages ran on sound
}

} // namespace
} // namespace cadenzio
