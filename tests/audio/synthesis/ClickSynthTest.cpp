/*
 * Checks the click synthesizer against sound computed independently here. The single voices come
 * first, compared with their formulas and lengths. The helpers then mix such voices at
 * hand-computed frames and levels, and the result must equal the click tracks and count-ins sample
 * for sample. Tests of tempo changes, cut ends, clamping and out-of-range input build on the same
 * helpers. Because the mixes use `ClickSynth::voice` itself, they prove placement and level, while
 * the voice tests prove the waveform.
 */
#include "audio/synthesis/ClickSynth.hpp"

#include "core/click/ClickGrid.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <numbers>

namespace cadenzio {
namespace {

using Voice = std::function<std::vector<float>(bool, double)>;

// One voice, how to call it and the number of samples it must return.
struct VoiceCase {
    const char* name;
    Voice make;
    bool accent;
    double rate;
    std::size_t length;
};

TEST(ClickSynthTest, VoiceLengthsAreTruncatedSecondsTimesRate) {
    // The lengths follow from durations: 2880 samples at 48000 are 60 ms, and 7680 are 160 ms. The
    // accented hihat lasts 75 ms, the plain one 45 ms. A rate of zero or NaN must give an empty
    // voice.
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
    // A linear fade over the last 2 ms. At 48000 that is 96 samples: the factor is 1 at n - 96,
    // 95/96 at n - 95 and 1/96 at n - 1, so it never reaches zero. `i` must be below `n`, as the
    // subtraction is unsigned.
    return std::min(static_cast<double>(n - i) / (rate * 0.002), 1.0);
}

// A sine with a linear attack and an exponential decay, scaled by 0.8. An attack of 0.0008 s at
// 48000 ends at 38.4 samples, so sample 38 is still inside it and 39 is past it; one of 0.002 s
// ends at sample 96.
double expectedSine(double f, double attack, double decay, std::size_t i, std::size_t n, double rate) {
    const double t = static_cast<double>(i) / rate;
    const double a = t < attack ? t / attack : 1.0;
    return release(i, n, rate) * (std::sin(2 * std::numbers::pi * f * t) * a * std::exp(-decay * t) * 0.8);
}

// Three square waves in place of a sine; `h` scales all their frequencies, so 1.12 turns 540 Hz
// into 604.8 Hz.
double expectedCowbell(double h, std::size_t i, std::size_t n, double rate) {
    const double t = static_cast<double>(i) / rate;
    const auto sq = [t](double f) { return std::sin(2 * std::numbers::pi * f * t) >= 0 ? 1.0 : -1.0; };
    // The weights add up to 1.23, so dividing by 2.05 limits the tone to 0.6, and the final 0.8 to
    // 0.48.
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
        // The positions below count back from the end by up to 96, so each voice must hold at
        // least that many samples.
        const std::size_t n = c.voice.size();
        // Start, inside and just past the attack, the body, into and at the end of the release.
        for (const std::size_t i : {std::size_t{0}, std::size_t{1}, std::size_t{38}, std::size_t{39}, std::size_t{95},
                                    std::size_t{96}, n / 2, n - 96, n - 95, n - 1}) {
            EXPECT_FLOAT_EQ(c.voice[i], static_cast<float>(c.expected(i, n))) << c.name << " sample " << i;
        }
        EXPECT_EQ(c.voice[0], 0.0f) << c.name << " starts from silence";
        // The fade leaves 1/96 of at most 0.8 here, about 0.008, which is well under the limit.
        EXPECT_LT(std::fabs(c.voice[n - 1]), 0.02f) << c.name << " ends near silence";
    }
    // At sample 1 the attack has reached 1/48 and all three squares are positive, so the cowbell
    // is silent for one sample only.
    EXPECT_NE(ClickSynth::cowbellVoice(false, rate)[1], 0.0f);
}

// The noise comes from a fixed integer sequence, so it can be recomputed here and two calls must
// agree exactly.
TEST(ClickSynthTest, HihatIsTheSameDifferentiatedNoiseEveryTime) {
    for (const bool accent : {false, true}) {
        const double rate = 44100, decay = accent ? 42 : 80;
        const auto voice = ClickSynth::hihatVoice(accent, rate);
        EXPECT_EQ(voice, ClickSynth::hihatVoice(accent, rate));
        EXPECT_NE(voice[0], 0.0f) << "no attack";
        // The sequence and the previous value start afresh for each accent: a voice does not
        // continue the noise of the one before.
        std::uint32_t x = 0x12345678;
        double previous = 0;
        for (std::size_t i = 0; i < voice.size(); ++i) {
            // Unsigned arithmetic wraps at 32 bits, which the sequence relies on; signed overflow
            // would be undefined.
            x = x * 1664525u + 1013904223u;
            // Read as a signed number, the state gives noise between about -1 and 1. Half the
            // difference of two such values stays in that range.
            const double noise = static_cast<std::int32_t>(x) / 2147483647.0;
            const double t = static_cast<double>(i) / rate;
            const double expected =
                release(i, voice.size(), rate) * (std::exp(-decay * t) * ((noise - previous) * 0.5) * 0.8);
            // Stored only after the difference is taken. The first sample has 0 before it, so it
            // is half the first noise value.
            previous = noise;
            // Stops at the first wrong sample, as a fault in the sequence would fail nearly all
            // that follow.
            ASSERT_FLOAT_EQ(voice[i], static_cast<float>(expected)) << "sample " << i << (accent ? " accented" : "");
        }
    }
}

TEST(ClickSynthTest, VoiceIsTheClickOfTheGivenSound) {
    const struct {
        ClickSound sound;
        Voice make;
    } cases[] = {
        {ClickSound::woodblock, ClickSynth::woodblockVoice},
        {ClickSound::cowbell, ClickSynth::cowbellVoice},
        {ClickSound::hihat, ClickSynth::hihatVoice},
        {ClickSound::beep, ClickSynth::beepVoice},
    };
    for (const auto& c : cases) {
        for (const bool accent : {false, true}) {
            // Compared at 44100 with and without accent, so a sound mapped to the wrong voice or a
            // dropped accent shows up.
            EXPECT_EQ(ClickSynth::voice(c.sound, accent, 44100), c.make(accent, 44100))
                << c.sound.rawValue() << (accent ? " accented" : "");
        }
    }
}

// At a power-of-two rate the tick times of these tests turn into frames exactly, so
// that half a frame really is a half.
constexpr double kRate = 4096;

// Shortens the settings to what these tests vary. `beatUnit` comes last here, though the
// constructor takes it third, so that quarter-note beats can be the default.
ClickSettings click(double bpm, int beatsPerBar, int subdivision, ClickSound sound, double accentLevel,
                    double beatLevel, double subdivisionLevel, double firstBeat = 0, int beatUnit = 4) {
    return ClickSettings(bpm, beatsPerBar, beatUnit, sound, accentLevel, beatLevel, subdivision, subdivisionLevel,
                         firstBeat, false, std::nullopt);
}

// A click expected in a mix: the frame it starts on, which of the two voices it uses and the
// factor its samples are multiplied by.
struct Placed {
    std::size_t start;
    bool accent;
    double level;
};

// The clicks added up at their frames and levels, cut at the end, not clamped.
std::vector<float> summedClicks(std::size_t frames, ClickSound sound, double rate, const std::vector<Placed>& clicks) {
    // Starts from silence and adds each click in list order. Each product is narrowed to float
    // before it is added, so where clicks overlap, the order can change the last bits of the sum.
    std::vector<float> out(frames);
    for (const Placed& c : clicks) {
        const std::vector<float> voice = ClickSynth::voice(sound, c.accent, rate);
        for (std::size_t j = 0; j < voice.size() && c.start + j < frames; ++j)
            out[c.start + j] += static_cast<float>(voice[j] * c.level);
    }
    return out;
}

// Copies the samples into a vector, so that two buffers, or a buffer and a mix, compare by value.
std::vector<float> samplesOf(const PCMBuffer& buffer) {
    const auto samples = buffer.interleavedSamples();
    return {samples.begin(), samples.end()};
}

TEST(ClickSynthTest, ClickTrackSoundsEachTickAtItsRoundedFrameAndKindLevel) {
    // Two bars of 4/4 at 120 bpm in eighths, from 2.5 frames in: every tick lies on
    // a half frame and starts at the next whole one.
    const std::vector<std::size_t> accents = {3, 8195};
    // At 120 bpm a beat is 2048 frames and an eighth 1024. The second beat falls on 2050.5 and
    // rounds up to 2051; the second bar starts at 8194.5, so at 8195.
    const std::vector<std::size_t> beats = {2051, 4099, 6147, 10243, 12291, 14339};
    const std::vector<std::size_t> subdivisions = {1027, 3075, 5123, 7171, 9219, 11267, 13315, 15363};
    const struct {
        double accent, beat, subdivision;
    } cases[] = {{1, 0.5, 0.25}, {1, 0, 0}, {0, 0.5, 0}, {0, 0, 0.25}, {0, 0, 0}};
    for (const auto& c : cases) {
        const ClickSettings settings = click(120, 4, 2, ClickSound::beep, c.accent, c.beat, c.subdivision, 2.5 / kRate);
        const PCMBuffer track = ClickSynth::buffer(settings, {}, 4.0, kRate);
        std::vector<Placed> expected;
        for (const std::size_t at : accents) expected.push_back({at, true, c.accent});
        for (const std::size_t at : beats) expected.push_back({at, false, c.beat});
        for (const std::size_t at : subdivisions) expected.push_back({at, false, c.subdivision});
        // A kind of click at level 0 must leave silence. With all three at 0, the track still has
        // its 16384 frames.
        std::erase_if(expected, [](const Placed& p) { return p.level == 0; });
        EXPECT_EQ(track.channelCount(), 1);
        EXPECT_EQ(track.sampleRate(), kRate);
        EXPECT_EQ(samplesOf(track), summedClicks(16384, ClickSound::beep, kRate, expected))
            << "levels " << c.accent << " " << c.beat << " " << c.subdivision;
    }
}

TEST(ClickSynthTest, ClickTrackFollowsTheSongsTempoChanges) {
    // 60 bpm, then 120 bpm from a marker at 1 s: a new bar starts there.
    const ClickSettings settings = click(60, 4, 1, ClickSound::woodblock, 1, 0.5, 0);
    // Without the change, the tick at 1 s would be the second beat of the bar at level 0.5. The
    // new bar makes it an accent at 4096, and the next beat follows 2048 frames later, at 6144.
    const std::vector<SongMarker> markers = {
        SongMarker(Uuid::random(), "Chorus", "", 0, 1.0, ClickChange(120, 4, 4, false))};
    const PCMBuffer track = ClickSynth::buffer(settings, markers, 2.0, kRate);
    // The track ends at frame 8192, so the beat due exactly there is not expected.
    EXPECT_EQ(samplesOf(track),
              summedClicks(8192, ClickSound::woodblock, kRate, {{0, true, 1}, {4096, true, 1}, {6144, false, 0.5}}));
}

TEST(ClickSynthTest, ClickTrackEndsAtItsRoundedDuration) {
    const ClickSettings settings = click(60, 4, 1, ClickSound::cowbell, 1, 1, 0); // a beat every 4096 frames
    const auto plain = ClickSynth::cowbellVoice(false, kRate);
    {
        SCOPED_TRACE("a click 10 frames before the end keeps 10 samples");
        const PCMBuffer track = ClickSynth::buffer(settings, {}, 4106 / kRate, kRate);
        std::vector<float> expected = summedClicks(4106, ClickSound::cowbell, kRate, {{0, true, 1}});
        // Copied, not added, so the first click must have ended before frame 4096.
        std::copy(plain.begin(), plain.begin() + 10, expected.begin() + 4096);
        EXPECT_EQ(samplesOf(track), expected);
    }
    {
        SCOPED_TRACE("a tick within the song that rounds onto the end is left out");
        // The beat at 1 s lies before the end at 4096.25 frames, but the track rounds to 4096
        // frames, the last of which is 4095.
        const PCMBuffer track = ClickSynth::buffer(settings, {}, 4096.25 / kRate, kRate);
        EXPECT_EQ(samplesOf(track), summedClicks(4096, ClickSound::cowbell, kRate, {{0, true, 1}}));
    }
    const struct {
        double frames;
        // Half a frame rounds up and less rounds down; zero and negative durations give an empty
        // track that still has one channel.
        std::int64_t expected;
    } lengths[] = {{4095.5, 4096}, {4095.4, 4095}, {0.5, 1}, {0.4, 0}, {0, 0}, {-100, 0}};
    for (const auto& c : lengths) {
        const PCMBuffer track = ClickSynth::buffer(settings, {}, c.frames / kRate, kRate);
        EXPECT_EQ(track.frames(), c.expected) << c.frames << " frames";
        EXPECT_EQ(track.channelCount(), 1);
    }
    // A duration or a rate that is NaN gives an empty buffer too.
    EXPECT_EQ(ClickSynth::buffer(settings, {}, std::nan(""), kRate).frames(), 0);
    EXPECT_EQ(ClickSynth::buffer(settings, {}, 1, std::nan("")).frames(), 0);
}

TEST(ClickSynthTest, OverlappingClicksAddUpAndAreClamped) {
    // 300 bpm in eighths with four subdivisions: a tick every 25 ms, into the ring of
    // the 60 ms beeps before it and in phase with them.
    const ClickSettings settings = click(300, 7, 4, ClickSound::beep, 1, 1, 1, 0, 8);
    // An eighth lasts 0.1 s at 300 bpm, so its quarters are 1200 frames apart at this rate.
    const double rate = 48000;
    std::vector<Placed> placed;
    // The tick times come from the grid itself, since this test is about the sum and not the
    // placement. They are rounded to frames as the track's are.
    for (const ClickTick& tick : ClickGrid::ticks(settings, {}, 2.0))
        placed.push_back(
            {static_cast<std::size_t>(std::llround(tick.seconds * rate)), tick.kind == ClickTick::Kind::accent, 1});
    std::vector<float> expected = summedClicks(96000, ClickSound::beep, rate, placed);
    // Both limits must be exceeded before clamping; otherwise the test would pass without any
    // clamp in the synthesizer.
    ASSERT_GT(*std::max_element(expected.begin(), expected.end()), 1.0f);
    ASSERT_LT(*std::min_element(expected.begin(), expected.end()), -1.0f);
    // Clamped once, after all clicks are added. Clamping after each addition would give other
    // samples where a later click pulls the sum back.
    for (float& sample : expected) sample = std::clamp(sample, -1.0f, 1.0f);
    EXPECT_EQ(samplesOf(ClickSynth::buffer(settings, {}, 2.0, rate)), expected);
}

// Tempo counts quarters, so an eighth at 120 bpm lasts 0.25 s and a bar of 6/8 lasts 1.5 s, or
// 72000 frames. Two seconds at 22050.25 are 44100.5 frames and round up to 44101. Huge bar counts
// stop at an hour, including the largest integer, which must not overflow on the way.
TEST(ClickSynthTest, CountInLasts60OverBpmPerQuarterTimesBeatsAndBars) {
    const struct {
        const char* name;
        ClickSettings settings;
        std::int64_t bars;
        double rate;
        std::int64_t frames;
    } cases[] = {
        {"2 bars of 4/4 at 120", click(120, 4, 1, ClickSound::beep, 1, 1, 1), 2, 48000, 192000},
        {"a bar of 6/8 at 120", click(120, 6, 1, ClickSound::beep, 1, 1, 1, 0, 8), 1, 48000, 72000},
        {"a bar of 7/8 at 100", click(100, 7, 1, ClickSound::beep, 1, 1, 1, 0, 8), 1, 44100, 92610},
        {"half a frame rounds up", click(120, 4, 1, ClickSound::beep, 1, 1, 1), 1, 22050.25, 44101},
        {"no bars", click(120, 4, 1, ClickSound::beep, 1, 1, 1), 0, 48000, 0},
        {"negative bars", click(120, 4, 1, ClickSound::beep, 1, 1, 1), -3, 48000, 0},
        {"no rate", click(120, 4, 1, ClickSound::beep, 1, 1, 1), 2, std::nan(""), 0},
        {"bars beyond any buffer: an hour", click(30, 16, 1, ClickSound::beep, 1, 1, 1),
         std::numeric_limits<std::int64_t>::max(), 48000, 3600 * 48000},
        {"a billion bars of a damaged file: an hour", click(120, 4, 1, ClickSound::beep, 1, 1, 1), 1'000'000'000, 48000,
         3600 * 48000},
    };
    for (const auto& c : cases) EXPECT_EQ(ClickSynth::countInFrames(c.settings, c.bars, c.rate), c.frames) << c.name;
}

TEST(ClickSynthTest, CountInClicksEveryBeatFromFrameZeroWithoutSubdivisions) {
    // 3/4 at 120 bpm with subdivisions and a late first beat in the song: the
    // count-in still starts on its own accent and clicks the beats only.
    const ClickSettings settings = click(120, 3, 4, ClickSound::woodblock, 0.5, 0.25, 1, 1.0);
    const PCMBuffer countIn = ClickSynth::countInBuffer(settings, 2, kRate);
    // Length and sound are computed by separate calls, which have to agree: six beats of 2048
    // frames are 12288.
    EXPECT_EQ(countIn.frames(), ClickSynth::countInFrames(settings, 2, kRate));
    EXPECT_EQ(countIn.channelCount(), 1);
    EXPECT_EQ(samplesOf(countIn), summedClicks(12288, ClickSound::woodblock, kRate,
                                               {{0, true, 0.5},
                                                {2048, false, 0.25},
                                                {4096, false, 0.25},
                                                {6144, true, 0.5},
                                                {8192, false, 0.25},
                                                {10240, false, 0.25}}));
    for (const std::int64_t bars : {0, -1}) EXPECT_EQ(ClickSynth::countInBuffer(settings, bars, kRate).frames(), 0);
}

// A tempo below 30 bpm, or NaN, must act like 30, and one above 300, or infinity, like 300. One
// bar then lasts 8 s or 0.8 s, which is 64000 or 6400 frames at 8000.
TEST(ClickSynthTest, TempoSetOutOfRangeIsKeptInRange) {
    const ClickSettings slowest = click(30, 4, 1, ClickSound::beep, 1, 1, 1);
    const ClickSettings fastest = click(300, 4, 1, ClickSound::beep, 1, 1, 1);
    const struct {
        double bpm;
        const ClickSettings& like;
    } cases[] = {{0, slowest},      {-120, slowest},  {std::nan(""), slowest},
                 {1e-300, slowest}, {1e300, fastest}, {std::numeric_limits<double>::infinity(), fastest}};
    for (const auto& c : cases) {
        ClickSettings corrupt = c.like;
        // Assigned to the field after construction, so the odd value does not pass through the
        // constructor on its way to the synthesizer.
        corrupt.bpm = c.bpm;
        EXPECT_EQ(ClickSynth::countInFrames(corrupt, 1, 8000), ClickSynth::countInFrames(c.like, 1, 8000)) << c.bpm;
        EXPECT_EQ(samplesOf(ClickSynth::countInBuffer(corrupt, 1, 8000)),
                  samplesOf(ClickSynth::countInBuffer(c.like, 1, 8000)))
            << c.bpm;
        // The song's track takes its tempo through the same limits: over 10 s the slowest one has
        // five beats, the fastest fifty.
        EXPECT_EQ(samplesOf(ClickSynth::buffer(corrupt, {}, 10, 8000)),
                  samplesOf(ClickSynth::buffer(c.like, {}, 10, 8000)))
            << c.bpm;
    }
}

} // namespace
} // namespace cadenzio
