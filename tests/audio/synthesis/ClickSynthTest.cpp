#include "audio/synthesis/ClickSynth.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>

namespace cadenzio {
namespace {

using Voice = std::function<std::vector<float>(bool, double)>;

struct VoiceCase {
    const char* name;
    Voice make;
    bool accent;
    double rate;
    std::size_t length;
};

TEST(ClickSynthTest, VoiceLengthsAreTruncatedSecondsTimesRate) {
    const VoiceCase cases[] = {
        {"accented beep", ClickSynth::beepVoice, true, 48000, 2880},
        {"woodblock", ClickSynth::woodblockVoice, false, 44100, 1984}, // 1984.5 truncated
        {"accented woodblock", ClickSynth::woodblockVoice, true, 48000, 2160},
        {"cowbell", ClickSynth::cowbellVoice, false, 48000, 7680},
        {"accented hihat", ClickSynth::hihatVoice, true, 48000, 3600},
        {"hihat", ClickSynth::hihatVoice, false, 44100, 1984},
        {"beep at no rate", ClickSynth::beepVoice, false, 0, 0},
        {"beep at a rate that is not a number", ClickSynth::beepVoice, false, std::nan(""), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(c.make(c.accent, c.rate).size(), c.length) << c.name;
}

// The voices written out once more, directly from their definitions.
double release(std::size_t i, std::size_t n, double rate) {
    return std::min(static_cast<double>(n - i) / (rate * 0.002), 1.0);
}

double expectedSine(double f, double attack, double decay, std::size_t i, std::size_t n, double rate) {
    const double t = static_cast<double>(i) / rate;
    const double a = t < attack ? t / attack : 1.0;
    return release(i, n, rate) * (std::sin(2 * std::numbers::pi * f * t) * a * std::exp(-decay * t) * 0.8);
}

double expectedCowbell(double h, std::size_t i, std::size_t n, double rate) {
    const double t = static_cast<double>(i) / rate;
    const auto sq = [t](double f) { return std::sin(2 * std::numbers::pi * f * t) >= 0 ? 1.0 : -1.0; };
    const double tone = (0.6 * sq(540 * h) + 0.48 * sq(810 * h) + 0.15 * sq(1620 * h)) / 2.05;
    return release(i, n, rate) * ((t < 0.001 ? t / 0.001 : 1.0) * std::exp(-24 * t) * tone * 0.8);
}

TEST(ClickSynthTest, VoicesFollowTheirFormulasAtTheEdges) {
    const double rate = 48000;
    const struct {
        const char* name;
        std::vector<float> voice;
        std::function<double(std::size_t, std::size_t)> expected;
    } cases[] = {
        {"woodblock", ClickSynth::woodblockVoice(false, rate),
         [&](std::size_t i, std::size_t n) { return expectedSine(1100, 0.0008, 90, i, n, rate); }},
        {"accented woodblock", ClickSynth::woodblockVoice(true, rate),
         [&](std::size_t i, std::size_t n) { return expectedSine(1650, 0.0008, 90, i, n, rate); }},
        {"beep", ClickSynth::beepVoice(false, rate),
         [&](std::size_t i, std::size_t n) { return expectedSine(1000, 0.002, 38, i, n, rate); }},
        {"accented beep", ClickSynth::beepVoice(true, rate),
         [&](std::size_t i, std::size_t n) { return expectedSine(1500, 0.002, 38, i, n, rate); }},
        {"cowbell", ClickSynth::cowbellVoice(false, rate),
         [&](std::size_t i, std::size_t n) { return expectedCowbell(1.0, i, n, rate); }},
        {"accented cowbell", ClickSynth::cowbellVoice(true, rate),
         [&](std::size_t i, std::size_t n) { return expectedCowbell(1.12, i, n, rate); }},
    };
    for (const auto& c : cases) {
        const std::size_t n = c.voice.size();
        // Start, inside and just past the attack, the body, into and at the end of the release.
        for (const std::size_t i : {std::size_t{0}, std::size_t{1}, std::size_t{38}, std::size_t{39}, std::size_t{95},
                                    std::size_t{96}, n / 2, n - 96, n - 95, n - 1}) {
            EXPECT_FLOAT_EQ(c.voice[i], static_cast<float>(c.expected(i, n))) << c.name << " sample " << i;
        }
        EXPECT_EQ(c.voice[0], 0.0f) << c.name << " starts from silence";
        EXPECT_LT(std::fabs(c.voice[n - 1]), 0.02f) << c.name << " ends near silence";
    }
    EXPECT_NE(ClickSynth::cowbellVoice(false, rate)[1], 0.0f);
}

TEST(ClickSynthTest, HihatIsTheSameDifferentiatedNoiseEveryTime) {
    for (const bool accent : {false, true}) {
        const double rate = 44100, decay = accent ? 42 : 80;
        const auto voice = ClickSynth::hihatVoice(accent, rate);
        EXPECT_EQ(voice, ClickSynth::hihatVoice(accent, rate));
        EXPECT_NE(voice[0], 0.0f) << "no attack";
        std::uint32_t x = 0x12345678;
        double previous = 0;
        for (std::size_t i = 0; i < voice.size(); ++i) {
            x = x * 1664525u + 1013904223u;
            const double noise = static_cast<std::int32_t>(x) / 2147483647.0;
            const double t = static_cast<double>(i) / rate;
            const double expected =
                release(i, voice.size(), rate) * (std::exp(-decay * t) * ((noise - previous) * 0.5) * 0.8);
            previous = noise;
            ASSERT_FLOAT_EQ(voice[i], static_cast<float>(expected)) << "sample " << i << (accent ? " accented" : "");
        }
    }
}

} // namespace
} // namespace cadenzio
