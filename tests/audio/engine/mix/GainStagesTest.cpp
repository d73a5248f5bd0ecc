#include "audio/engine/mix/GainStages.hpp"

#include "core/transport/FadeOutCurve.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace cadenzio {
namespace {

constexpr double rate = 48000;
constexpr std::int64_t channels = 2;

/// `frames` stereo frames of full level.
std::vector<float> fullLevel(std::int64_t frames) {
    return std::vector<float>(static_cast<std::size_t>(frames * channels), 1.0f);
}

/// The gain a stage left on each frame of a full-level buffer, checking that both
/// channels got the same.
std::vector<float> frameGains(const std::vector<float>& buffer) {
    std::vector<float> gains;
    for (std::size_t i = 0; i < buffer.size(); i += channels) {
        EXPECT_EQ(buffer[i], buffer[i + 1]) << "frame " << i / channels;
        gains.push_back(buffer[i]);
    }
    return gains;
}

/// Runs a stage over `total` frames of full level in buffers of `bufferFrames`.
std::vector<float> inBuffers(std::int64_t total, std::int64_t bufferFrames,
                             const std::function<void(float*, std::int64_t)>& stage) {
    std::vector<float> all;
    for (std::int64_t done = 0; done < total; done += bufferFrames) {
        const std::int64_t n = std::min(bufferFrames, total - done);
        auto buffer = fullLevel(n);
        stage(buffer.data(), n);
        const auto gains = frameGains(buffer);
        all.insert(all.end(), gains.begin(), gains.end());
    }
    return all;
}

struct SongFadeCase {
    std::string name;
    std::int64_t regionStart;
    std::int64_t regionEnd;
    double fadeIn;
    double fadeOut;
    std::int64_t position;
    float gain;
};

// Raised-cosine fades over the play region, fitted to it (the fade-in first, the
// fade-out into what is left); silence before the region with a fade-in and from
// its end with a fade-out.
TEST(GainStages, ShapesTheSongFadesOverThePlayRegion) {
    const std::int64_t end = 480000;
    const std::vector<SongFadeCase> cases = {
        {"fade-in's first frame", 0, end, 1, 0, 0, 0},
        {"fade-in halfway", 0, end, 1, 0, 24000, 0.5f},
        {"fade-in over", 0, end, 1, 0, 48000, 1},
        {"fade-in from a later region start", 4800, end, 1, 0, 4800 + 24000, 0.5f},
        {"before the region with a fade-in", 4800, end, 1, 0, 4000, 0},
        {"before the region without a fade-in", 4800, end, 0, 1, 4000, 1},
        {"fade-out halfway", 0, end, 0, 1, end - 24000, 0.5f},
        {"fade-out's last frame", 0, end, 0, 1, end - 1,
         static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi / 48000))},
        {"at the region end with a fade-out", 0, end, 0, 1, end, 0},
        {"after the region without a fade-out", 0, end, 1, 0, end + 10, 1},
        {"fade-out fitted after a long fade-in", 0, end, 8, 8, end - 48000, 0.5f},
        {"fade-in capped to the region", 0, 48000, 4, 0, 24000, 0.5f},
        {"negative fade lengths are none", 0, end, -1, -1, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto buffer = fullLevel(1);
        GainStages::applySongFade(buffer.data(), 1, channels, c.regionStart, c.regionEnd, c.fadeIn, c.fadeOut, rate,
                                  c.position);
        EXPECT_FLOAT_EQ(frameGains(buffer)[0], c.gain);
    }
}

TEST(GainStages, LeavesFadesAloneWithoutARate) {
    for (const double badRate : {0.0, -48000.0, std::nan("")}) {
        auto buffer = fullLevel(4);
        GainStages::applySongFade(buffer.data(), 4, channels, 0, 480000, 1, 1, badRate, 0);
        EXPECT_EQ(buffer, fullLevel(4));
    }
}

// The operator's fade-out follows the fade-out curve from 1 to 0 over its frames,
// exact at each buffer's start and linear within the buffer.
TEST(GainStages, RunsTheFadeOutCurveAcrossBuffers) {
    const std::int64_t total = 4800;
    const std::int64_t bufferFrames = 512;
    std::int64_t remaining = total;
    std::vector<float> gains = inBuffers(total, bufferFrames, [&](float* buffer, std::int64_t n) {
        GainStages::applyFadeOutGain(buffer, n, channels, total, remaining);
        remaining -= n;
    });
    ASSERT_EQ(gains.size(), static_cast<std::size_t>(total));
    EXPECT_EQ(gains.front(), 1.0f);
    for (std::int64_t start = 0; start < total; start += bufferFrames)
        EXPECT_EQ(gains[static_cast<std::size_t>(start)],
                  FadeOutCurve::gain(1.0f - static_cast<float>(total - start) / static_cast<float>(total)));
    EXPECT_TRUE(std::is_sorted(gains.rbegin(), gains.rend()));
    // The last buffer runs out at the curve's end: 0 one frame after its last.
    const float lastStart = gains[static_cast<std::size_t>(total - total % bufferFrames)];
    EXPECT_NEAR(gains.back(), lastStart / static_cast<float>(total % bufferFrames), 1e-7);
    EXPECT_LT(gains.back(), 1e-4f);
}

TEST(GainStages, LeavesTheBufferAloneWithoutAFadeOut) {
    auto buffer = fullLevel(8);
    GainStages::applyFadeOutGain(buffer.data(), 8, channels, 0, 0);
    EXPECT_EQ(buffer, fullLevel(8));
}

struct RampCase {
    double rate;
    std::int64_t frames; ///< max(⌊0.006 × rate⌋, 96)
};

// The jump fade-out keeps the first frame's level, falls linearly to 1 ÷ T on its
// last frame and is silent after it; the fade-in starts from silence and ends
// at full level, however the buffers split the ramp.
TEST(GainStages, RampsAroundJumps) {
    for (const RampCase& c : {RampCase{48000, 288}, RampCase{8000, 96}}) {
        const auto total = std::max<std::int64_t>(static_cast<std::int64_t>(0.006 * c.rate), 96);
        ASSERT_EQ(total, c.frames);
        for (const std::int64_t bufferFrames : {64, 100, 512}) {
            SCOPED_TRACE(::testing::Message() << c.rate << " Hz, buffers of " << bufferFrames);
            std::int64_t remaining = total;
            const auto out = inBuffers(total + 200, bufferFrames, [&](float* buffer, std::int64_t n) {
                GainStages::applyJumpFadeOut(buffer, n, channels, remaining, total);
            });
            EXPECT_EQ(remaining, 0);
            EXPECT_EQ(out[0], 1.0f);
            EXPECT_EQ(out[1], static_cast<float>(total - 1) / static_cast<float>(total));
            EXPECT_EQ(out[static_cast<std::size_t>(total - 1)], 1.0f / static_cast<float>(total));
            for (std::size_t i = static_cast<std::size_t>(total); i < out.size(); ++i) ASSERT_EQ(out[i], 0.0f);

            remaining = total;
            const auto in = inBuffers(total + 200, bufferFrames, [&](float* buffer, std::int64_t n) {
                GainStages::applyFadeInRamp(buffer, n, channels, remaining, total);
            });
            EXPECT_EQ(remaining, 0);
            EXPECT_EQ(in[0], 0.0f);
            EXPECT_EQ(in[1], 1.0f / static_cast<float>(total));
            EXPECT_EQ(in[static_cast<std::size_t>(total - 1)],
                      static_cast<float>(total - 1) / static_cast<float>(total));
            for (std::size_t i = static_cast<std::size_t>(total); i < in.size(); ++i) ASSERT_EQ(in[i], 1.0f);
        }
    }
}

// The ramp back after a cancelled fade-out: 0.08 s, 3840 frames at 48 kHz.
TEST(GainStages, RampsBackUpOver3840Frames) {
    const auto total = static_cast<std::int64_t>(std::max(0.08 * rate, 96.0));
    ASSERT_EQ(total, 3840);
    std::int64_t remaining = total;
    const auto gains = inBuffers(4096, 512, [&](float* buffer, std::int64_t n) {
        GainStages::applyFadeInRamp(buffer, n, channels, remaining, total);
    });
    EXPECT_EQ(gains[0], 0.0f);
    EXPECT_EQ(gains[1920], 0.5f);
    EXPECT_EQ(gains[3839], 3839.0f / 3840.0f);
    EXPECT_EQ(gains[3840], 1.0f);
    EXPECT_TRUE(std::is_sorted(gains.begin(), gains.end()));
}

TEST(GainStages, LeavesTheBufferAloneWithoutARamp) {
    std::int64_t none = 0;
    std::int64_t some = 10;
    for (const auto& [remaining, total] : {std::pair{&none, std::int64_t{10}}, std::pair{&some, std::int64_t{0}}}) {
        auto buffer = fullLevel(8);
        GainStages::applyFadeInRamp(buffer.data(), 8, channels, *remaining, total);
        GainStages::applyJumpFadeOut(buffer.data(), 8, channels, none, 0);
        EXPECT_EQ(buffer, fullLevel(8));
    }
}

// The incoming song rises with sin θ from 0 at the first crossfaded frame to 1 at
// the end; the outgoing song falls with cos θ.
TEST(GainStages, WeighsTheCrossfadeByEqualPower) {
    const std::int64_t length = 96000; // a 4 s crossfade setting at 48 kHz
    std::vector<float> incoming;
    std::vector<float> outgoing;
    for (std::int64_t done = 0; done < length; done += 512) {
        auto rising = fullLevel(512);
        auto falling = fullLevel(512);
        const auto silence = std::vector<float>(falling.size(), 0.0f);
        GainStages::mixEqualPowerCrossfade(rising.data(), silence.data(), 512, channels, done, length);
        auto quiet = std::vector<float>(falling.size(), 0.0f);
        GainStages::mixEqualPowerCrossfade(quiet.data(), falling.data(), 512, channels, done, length);
        const auto r = frameGains(rising);
        const auto f = frameGains(quiet);
        incoming.insert(incoming.end(), r.begin(), r.end());
        outgoing.insert(outgoing.end(), f.begin(), f.end());
    }
    EXPECT_EQ(incoming.front(), 0.0f);
    EXPECT_EQ(outgoing.front(), 1.0f);
    EXPECT_FLOAT_EQ(incoming[static_cast<std::size_t>(length / 2)], std::sqrt(0.5f));
    EXPECT_FLOAT_EQ(outgoing[static_cast<std::size_t>(length / 2)], std::sqrt(0.5f));
    EXPECT_FLOAT_EQ(incoming.back(), 1.0f);
    EXPECT_NEAR(outgoing.back(), 0.0f, 1e-4);
    EXPECT_TRUE(std::is_sorted(incoming.begin(), incoming.end()));

    // Past the crossfade's length the weights stay at their end.
    auto after = fullLevel(4);
    const auto other = fullLevel(4);
    GainStages::mixEqualPowerCrossfade(after.data(), other.data(), 4, channels, length + 10, length);
    for (const float gain : frameGains(after)) EXPECT_NEAR(gain, 1.0f, 1e-6);
}

// Two uncorrelated signals of equal power keep that power through the crossfade.
TEST(GainStages, KeepsThePowerOfUncorrelatedSongsThroughTheCrossfade) {
    const std::int64_t length = 48000;
    std::mt19937 random(20261214);
    std::normal_distribution<float> noise(0.0f, 0.25f);
    std::vector<float> incoming(static_cast<std::size_t>(length * channels));
    std::vector<float> outgoing(incoming.size());
    for (auto& s : incoming) s = noise(random);
    for (auto& s : outgoing) s = noise(random);
    auto mixed = incoming;
    GainStages::mixEqualPowerCrossfade(mixed.data(), outgoing.data(), length, channels, 0, length);

    const std::int64_t block = 4800;
    for (std::int64_t start = 0; start < length; start += block) {
        double power = 0;
        double reference = 0;
        for (std::int64_t i = start * channels; i < (start + block) * channels; ++i) {
            const auto at = static_cast<std::size_t>(i);
            power += mixed[at] * mixed[at];
            reference += 0.5 * (incoming[at] * incoming[at] + outgoing[at] * outgoing[at]);
        }
        EXPECT_NEAR(power / reference, 1.0, 0.05) << "block from frame " << start;
    }
}

TEST(GainStages, TakesOnlyTheIncomingSongFromACrossfadeWithoutLength) {
    auto incoming = fullLevel(4);
    const auto outgoing = fullLevel(4);
    GainStages::mixEqualPowerCrossfade(incoming.data(), outgoing.data(), 4, channels, 0, 0);
    for (const float gain : frameGains(incoming)) EXPECT_NEAR(gain, 1.0f, 1e-6);
}

} // namespace
} // namespace cadenzio
