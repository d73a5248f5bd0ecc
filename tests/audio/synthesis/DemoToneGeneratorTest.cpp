/*
 * Compares generated demo tones with a sine computed here, mostly bit for bit. A word in the name
 * picks the pitch, the length and rate fix the frame count, and ten-millisecond fades shape both
 * ends. The overload that takes a track must give the same samples as the one that takes a name
 * and a stereo flag, so the pitch table is tested once, through the name.
 */
#include "audio/synthesis/DemoToneGenerator.hpp"

#include "core/model/TrackDefinition.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace cadenzio {
namespace {

// The tests compare with EXPECT_EQ, so the rounding steps count: sine in double, narrowed to
// float, then scaled by 0.45f. Multiplying in double instead could change the last bit.
float toneSample(double frequency, std::int64_t j, double rate) {
    return static_cast<float>(std::sin(2 * std::numbers::pi * frequency * static_cast<double>(j) / rate)) * 0.45f;
}

TEST(DemoToneGeneratorTest, PitchFollowsTheFirstWordFoundInTheName) {
    // "Click bass" holds two of the words and must give the 1000 Hz of "Click", not the 82.41 Hz
    // of "Bass DI".
    const struct {
        const char* name;
        double frequency;
    } cases[] = {
        {"Bass DI", 82.41}, {"Click", 1000},         {"Vox", 330},         {"PLAYBACK L", 440},
        {"Music bed", 440}, {"Guide vocal", 523.25}, {"Click bass", 1000}, {"", 330},
    };
    const double rate = 48000;
    for (const auto& c : cases) {
        const PCMBuffer tone = DemoToneGenerator::buffer(c.name, false, 0.1, rate);
        ASSERT_EQ(tone.frames(), 4800);
        // Ten milliseconds at 48 kHz are 480 frames, so frames 480 to 4320 of the 4800 have full
        // level.
        for (const std::int64_t j : {500, 1234, 4000}) { // where the fades do not reach
            EXPECT_EQ(tone.frame(j, 0), toneSample(c.frequency, j, rate)) << c.name << " frame " << j;
        }
    }
}

TEST(DemoToneGeneratorTest, FadesTenMillisecondsAtBothEnds) {
    const double rate = 44100;
    const PCMBuffer tone = DemoToneGenerator::buffer("Vox", false, 0.5, rate);
    const std::int64_t frames = 22050, ramp = 441;
    ASSERT_EQ(tone.frames(), frames);
    EXPECT_EQ(tone.frame(0, 0), 0.0f);
    for (const std::int64_t j : {std::int64_t{100}, ramp - 1}) {
        EXPECT_EQ(tone.frame(j, 0), toneSample(330, j, rate) * static_cast<float>(double(j) / ramp)) << j;
    }
    EXPECT_EQ(tone.frame(ramp, 0), toneSample(330, ramp, rate));
    EXPECT_EQ(tone.frame(frames - ramp, 0), toneSample(330, frames - ramp, rate));
    // The fade-out mirrors the fade-in but does not reach zero: the last frame still has a gain of
    // 1/441, while frame 0 is silent.
    for (const std::int64_t j : {frames - ramp + 1, frames - 1}) {
        EXPECT_EQ(tone.frame(j, 0), toneSample(330, j, rate) * static_cast<float>(double(frames - j) / ramp)) << j;
    }
}

TEST(DemoToneGeneratorTest, StereoLeftIsEightyFivePercentOfRight) {
    const PCMBuffer tone = DemoToneGenerator::buffer("Playback", true, 0.05, 48000);
    EXPECT_EQ(tone.channelCount(), 2);
    EXPECT_EQ(tone.frames(), 2400);
    for (std::int64_t j = 0; j < tone.frames(); ++j) ASSERT_EQ(tone.frame(j, 0), 0.85f * tone.frame(j, 1)) << j;
}

TEST(DemoToneGeneratorTest, AnyLengthGivesAtLeastOneFrame) {
    // NaN fails every ordered comparison, so it needs its own case beside zero and negative
    // lengths.
    for (const double seconds : {0.0, -3.0, std::nan("")}) {
        const PCMBuffer tone = DemoToneGenerator::buffer("Guide", false, seconds, 48000);
        EXPECT_EQ(tone.frames(), 1) << seconds;
        EXPECT_EQ(tone.sampleRate(), 48000);
    }
}

TEST(DemoToneGeneratorTest, TrackGivesItsNamesToneInStereoOnlyForStereoAudio) {
    const struct {
        const char* name;
        TrackKind kind;
        bool stereo;
    } cases[] = {
        {"Bass DI", TrackKind::audioStereo, true},
        {"Guide", TrackKind::audioMono, false},
        {"Click", TrackKind::click, false},
        {"Video", TrackKind::video, false},
    };
    for (const auto& c : cases) {
        const TrackDefinition track(Uuid::random(), c.name, c.kind, std::nullopt, {}, {});
        const PCMBuffer tone = DemoToneGenerator::buffer(track, 0.05, 48000);
        const PCMBuffer expected = DemoToneGenerator::buffer(c.name, c.stereo, 0.05, 48000);
        EXPECT_EQ(tone.channelCount(), c.stereo ? 2 : 1) << c.name;
        EXPECT_EQ(tone.frames(), 2400) << c.name;
        EXPECT_TRUE(std::ranges::equal(tone.interleavedSamples(), expected.interleavedSamples())) << c.name;
    }
}

} // namespace
} // namespace cadenzio
