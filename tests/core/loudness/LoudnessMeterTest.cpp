/*
 * Checks the loudness meter and its K-weighting filter against fixed coefficients, sines of known
 * level and libebur128 fed the same samples. Signals are planar, one vector of floats for each
 * channel, and the helpers grow them step by step from tones, silence or seeded noise. `measured`
 * passes a finished signal to a new meter in a single call and hands the meter back, so that a
 * test can query loudness, peak, rate and channel count. Tests about streaming or uneven buffers
 * drive `process` themselves.
 */
#include "core/loudness/LoudnessMeter.hpp"
#include "core/loudness/KWeighting.hpp"

#include <ebur128.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <optional>
#include <vector>

namespace cadenzio {
namespace {

using Channels = std::vector<std::vector<float>>;

/// Deterministic noise, uniform in −amplitude ... +amplitude.
class Noise {
public:
    // The seed must not be 0: the shifts and xors below map 0 to 0, and each sample would then be
    // −amplitude.
    explicit Noise(std::uint64_t seed) : state_(seed) {}
    float next(float amplitude) {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        // The shift leaves 53 bits, which a double holds exactly. Dividing by 2^52 gives 0 to just
        // under 2, and subtracting 1 centres that on zero; a state of 2^63, for example, becomes
        // 2^52 and yields 0.
        return amplitude * static_cast<float>(static_cast<double>(state_ >> 11) / 4503599627370496.0 - 1.0);
    }

private:
    std::uint64_t state_;
};

/// Appends a sine of the given peak level to every channel.
void appendSine(Channels& channels, double rate, double frequency, double decibels, double seconds) {
    // Decibels to linear amplitude: 0 gives 1.0, −20 gives 0.1.
    const double amplitude = std::pow(10.0, decibels / 20);
    const auto frames = static_cast<std::size_t>(std::llround(seconds * rate));
    // The phase counts from the start of the channel, so consecutive steps of one frequency join
    // without a phase jump, which would add a click. It is read from channel 0 alone: there must
    // be at least one channel, and all are expected to be equally long.
    const std::size_t start = channels[0].size();
    std::vector<float> wave(frames);
    for (std::size_t i = 0; i < frames; ++i)
        wave[i] = static_cast<float>(
            amplitude * std::sin(2 * std::numbers::pi * frequency * static_cast<double>(start + i) / rate));
    for (auto& channel : channels) channel.insert(channel.end(), wave.begin(), wave.end());
}

// Rounds the frame count as appendSine does and extends each channel by the same amount, so
// equally long channels stay equal.
void appendSilence(Channels& channels, double rate, double seconds) {
    for (auto& channel : channels)
        channel.resize(channel.size() + static_cast<std::size_t>(std::llround(seconds * rate)));
}

Channels sine(std::size_t channelCount, double rate, double frequency, double decibels, double seconds) {
    Channels channels(channelCount);
    appendSine(channels, rate, frequency, decibels, seconds);
    return channels;
}

// `channelCount` is what the meter is told and may differ from the number of buffers passed. The
// spans only view `channels`, which has to stay alive until `process` returns.
LoudnessMeter measured(double rate, const Channels& channels, std::int64_t channelCount) {
    LoudnessMeter meter(rate, channelCount);
    std::vector<std::span<const float>> buffers(channels.begin(), channels.end());
    meter.process(buffers);
    return meter;
}

LoudnessMeter measured(double rate, const Channels& channels) {
    return measured(rate, channels, static_cast<std::int64_t>(channels.size()));
}

// Loudness in LUFS and the highest sample peak of all channels in dBFS.
struct Reference {
    double lufs;
    double peak;
};

/// The same signal measured by libebur128.
Reference referenceLoudness(unsigned rate, const Channels& channels) {
    const auto count = static_cast<unsigned>(channels.size());
    // The state is released on each way out of the function. The deleter is a lambda because
    // ebur128_destroy wants the address of the pointer, not the pointer itself. The mode must
    // include both flags, one for the global loudness and one for the sample peaks read below.
    std::unique_ptr<ebur128_state, void (*)(ebur128_state*)> state(
        ebur128_init(count, rate, EBUR128_MODE_I | EBUR128_MODE_SAMPLE_PEAK),
        [](ebur128_state* s) { ebur128_destroy(&s); });
    const std::size_t frames = channels[0].size();
    // libebur128 takes interleaved frames: in stereo, frame 3 of the right channel goes to index 3
    // × 2 + 1 = 7.
    std::vector<float> interleaved(frames * count);
    for (std::size_t i = 0; i < frames; ++i)
        for (unsigned c = 0; c < count; ++c) interleaved[i * count + c] = channels[c][i];
    EXPECT_EQ(ebur128_add_frames_float(state.get(), interleaved.data(), frames), EBUR128_SUCCESS);
    Reference result{};
    EXPECT_EQ(ebur128_loudness_global(state.get(), &result.lufs), EBUR128_SUCCESS);
    double peak = 0;
    for (unsigned c = 0; c < count; ++c) {
        double channelPeak = 0;
        ebur128_sample_peak(state.get(), c, &channelPeak);
        peak = std::max(peak, channelPeak);
    }
    // The peak is still linear here; 0.5 becomes about −6.02 dBFS, and pure silence would give
    // minus infinity.
    result.peak = 20 * std::log10(peak);
    return result;
}

TEST(KWeightingTest, CoefficientsAt48kHzAreThePublishedOnes) {
    const KWeighting filter = KWeighting::forSampleRate(48000);
    EXPECT_NEAR(filter.shelf.b0, 1.53512485958697, 1e-12);
    EXPECT_NEAR(filter.shelf.b1, -2.69169618940638, 1e-12);
    EXPECT_NEAR(filter.shelf.b2, 1.19839281085285, 1e-12);
    EXPECT_NEAR(filter.shelf.a1, -1.69065929318241, 1e-12);
    EXPECT_NEAR(filter.shelf.a2, 0.73248077421585, 1e-12);
    // The high-pass numerator consists of whole numbers, so it is compared exactly, unlike the
    // computed coefficients.
    EXPECT_EQ(filter.highPass.b0, 1);
    EXPECT_EQ(filter.highPass.b1, -2);
    EXPECT_EQ(filter.highPass.b2, 1);
    EXPECT_NEAR(filter.highPass.a1, -1.99004745483398, 1e-12);
    EXPECT_NEAR(filter.highPass.a2, 0.99007225036621, 1e-12);

    // Another rate needs other coefficients; a filter that kept the 48 kHz values would fail here.
    const KWeighting at44 = KWeighting::forSampleRate(44100);
    EXPECT_NEAR(at44.shelf.a1, -1.66365511325602, 1e-12);
    EXPECT_NEAR(at44.highPass.a1, -1.98916967362980, 1e-12);
}

// A block needs four whole segments; a segment is a tenth of the working rate,
// rounded, and the working rate is at least 8000 Hz.
TEST(LoudnessMeterTest, FirstResultAfterFourSegments) {
    struct Case {
        double rate;
        double workingRate;
        std::size_t segmentFrames;
    };
    // Rates 0 and 4000 are raised to 8000. At 11025 Hz a tenth is 1102.5 frames, rounded to 1103,
    // so the first result needs 4 × 1103 = 4412 frames.
    const Case cases[] = {{0, 8000, 800}, {4000, 8000, 800}, {11025, 11025, 1103}, {44100, 44100, 4410}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        // The tone is built at the working rate, since a rate of 0 would give no frames. One
        // second is more than the four segments cut from it.
        const Channels tone = sine(1, c.workingRate, 440, -10, 1.0);
        auto first = [&](std::size_t frames) {
            return Channels{std::vector<float>(tone[0].begin(), tone[0].begin() + static_cast<std::ptrdiff_t>(frames))};
        };
        // One frame short of four segments there must be no result; the very next frame completes
        // the block.
        EXPECT_EQ(measured(c.rate, first(4 * c.segmentFrames - 1)).integratedLUFS(), std::nullopt);
        const LoudnessMeter meter = measured(c.rate, first(4 * c.segmentFrames));
        EXPECT_TRUE(meter.integratedLUFS().has_value());
        EXPECT_EQ(meter.sampleRate(), c.workingRate);
    }
    // 0.399 s are 19152 frames, fewer than the 4 × 4800 = 19200 a block needs.
    EXPECT_EQ(measured(48000, sine(2, 48000, 1000, 0, 0.399)).integratedLUFS(), std::nullopt);
}

// Channel powers are added, so a second identical channel raises the reading by 10 · log10(2),
// about 3 dB. The peak can be checked tightly because 1 kHz has 48 samples per period at 48 kHz,
// and one of them falls on the crest.
TEST(LoudnessMeterTest, FullScaleSineReadsMinusThreeOnOneChannelAndZeroOnTwo) {
    const LoudnessMeter mono = measured(48000, sine(1, 48000, 1000, 0, 3));
    const LoudnessMeter stereo = measured(48000, sine(2, 48000, 1000, 0, 3));
    EXPECT_NEAR(*mono.integratedLUFS(), -3.0, 0.05);
    EXPECT_NEAR(*stereo.integratedLUFS(), 0.0, 0.05);
    EXPECT_NEAR(stereo.samplePeakDBFS(), 0.0, 1e-6);
}

TEST(LoudnessMeterTest, MeasuresAtMostTwoChannelsAndTheShortestBuffer) {
    const Channels tone = sine(2, 48000, 1000, -20, 1);
    Channels withLoudThird = tone;
    // A third channel at constant full scale would change both loudness and peak if it were
    // measured.
    withLoudThird.push_back(std::vector<float>(tone[0].size(), 1.0f));
    const LoudnessMeter six = measured(48000, withLoudThird, 6);
    EXPECT_EQ(six.channelCount(), 2);
    EXPECT_EQ(six.integratedLUFS(), measured(48000, tone).integratedLUFS());
    EXPECT_EQ(six.samplePeak(), measured(48000, tone).samplePeak());

    // Counts below 1 are raised to 1, and the second buffer is then ignored, as the comparison
    // with the first channel alone shows.
    for (std::int64_t count : {0, 1}) EXPECT_EQ(measured(48000, tone, count).channelCount(), 1);
    EXPECT_EQ(measured(48000, tone, 0).integratedLUFS(), measured(48000, Channels{tone[0]}).integratedLUFS());

    // 1000 and 800 frames count 800: the loud tail of the longer buffer is ignored.
    LoudnessMeter meter(8000, 2);
    std::vector<float> left(1000, 0.25f), right(800, 0.25f);
    left[900] = 1.0f;
    const std::span<const float> buffers[] = {left, right};
    for (int i = 0; i < 4; ++i) meter.process(buffers);
    EXPECT_EQ(meter.samplePeak(), 0.25f);
    EXPECT_TRUE(meter.integratedLUFS().has_value()); // 4 × 800 frames: exactly four segments

    // A stereo meter given a single buffer takes nothing rather than reading past it.
    LoudnessMeter lonely(48000, 2);
    const std::span<const float> one[] = {left};
    lonely.process(one);
    EXPECT_EQ(lonely.samplePeak(), 0.0f);
}

TEST(LoudnessMeterTest, SilenceGivesNoLoudnessAndMinusInfinityPeak) {
    // Two seconds are far more than one block, so the missing loudness comes from the silence and
    // not from too short an input.
    const LoudnessMeter meter = measured(48000, Channels(2, std::vector<float>(48000 * 2, 0.0f)));
    EXPECT_EQ(meter.integratedLUFS(), std::nullopt);
    EXPECT_EQ(meter.samplePeakDBFS(), -std::numeric_limits<double>::infinity());
}

TEST(LoudnessMeterTest, SuccessiveCallsContinueTheStream) {
    Noise noise(7);
    Channels signal(2);
    for (std::size_t i = 0; i < 48000 * 3; ++i) {
        signal[0].push_back(noise.next(0.3f));
        // The second channel changes level every 2500 frames, so loud and quiet parts meet inside
        // the 4800-frame segments.
        signal[1].push_back(noise.next(i % 5000 < 2500 ? 0.8f : 0.01f));
    }
    const LoudnessMeter whole = measured(48000, signal);

    LoudnessMeter pieces(48000, 2);
    // Piece sizes run 1, 10, 37, 118, 361 and so on, so the cuts fall inside segments. `start`
    // must advance by the old size before `size` grows, or frames would be skipped.
    for (std::size_t start = 0, size = 1; start < signal[0].size(); start += size, size = size * 3 + 7) {
        const std::size_t count = std::min(size, signal[0].size() - start);
        const std::span<const float> buffers[] = {std::span(signal[0]).subspan(start, count),
                                                  std::span(signal[1]).subspan(start, count)};
        pieces.process(buffers);
    }
    ASSERT_TRUE(whole.integratedLUFS().has_value());
    // Equality is exact: filter state and partly filled segments have to carry over from call to
    // call without changing a single rounding.
    EXPECT_EQ(pieces.integratedLUFS(), whole.integratedLUFS());
    EXPECT_EQ(pieces.samplePeak(), whole.samplePeak());
}

// EBU Tech 3341 minimum requirements, cases 1 to 5 (1 kHz sines, stereo).
TEST(LoudnessMeterTest, EbuTech3341SignalsReadTheirLevel) {
    struct Step {
        double decibels;
        double seconds;
    };
    struct Case {
        std::vector<Step> steps;
        double expected;
    };
    // In the third case the −36 parts lie more than 10 below the −23 part and are gated out; a
    // plain average over the 80 s would read about −24.2. In the last case nothing is gated, and
    // the louder middle lifts the average of the −26 parts to −23.
    const Case cases[] = {
        {{{-23, 20}}, -23},
        {{{-33, 20}}, -33},
        {{{-36, 10}, {-23, 60}, {-36, 10}}, -23},
        {{{-72, 10}, {-36, 10}, {-23, 60}, {-36, 10}, {-72, 10}}, -23},
        {{{-26, 20}, {-20, 20.1}, {-26, 20}}, -23},
    };
    for (const Case& c : cases) {
        Channels signal(2);
        for (const Step& step : c.steps) appendSine(signal, 48000, 1000, step.decibels, step.seconds);
        const LoudnessMeter meter = measured(48000, signal);
        ASSERT_TRUE(meter.integratedLUFS().has_value());
        EXPECT_NEAR(*meter.integratedLUFS(), c.expected, 0.1) << c.steps.size() << " steps";
    }
}

// Noise and gated tone bursts, mono and stereo, across the supported rates.
TEST(LoudnessMeterTest, AgreesWithLibebur128) {
    for (unsigned rate : {8000u, 11025u, 16000u, 22050u, 32000u, 44100u, 48000u, 88200u, 96000u}) {
        for (std::size_t channelCount : {1u, 2u}) {
            SCOPED_TRACE(testing::Message() << rate << " Hz, " << channelCount << " channels");
            // A separate, repeatable seed for each rate and channel count, and never 0, which
            // Noise could not use.
            Noise noise(rate + channelCount);
            Channels noiseSignal(channelCount);
            for (auto& channel : noiseSignal)
                for (std::size_t i = 0; i < rate * 4; ++i) channel.push_back(noise.next(0.5f));

            Channels bursts(channelCount);
            const double frequencies[] = {60, 997, 3000};
            const double levels[] = {-6, -20, -35, -75};
            // With 3 frequencies and 4 levels, twelve bursts meet each pairing exactly once,
            // because 3 and 4 share no factor. Lengths grow from 0.45 s to 1.0 s, so the bursts
            // start at varying offsets within a segment.
            for (int burst = 0; burst < 12; ++burst) {
                appendSine(bursts, rate, frequencies[burst % 3], levels[burst % 4], 0.45 + 0.05 * burst);
                appendSilence(bursts, rate, 0.3);
            }

            for (const Channels* signal : {&noiseSignal, &bursts}) {
                const LoudnessMeter meter = measured(rate, *signal);
                const Reference reference = referenceLoudness(rate, *signal);
                ASSERT_TRUE(meter.integratedLUFS().has_value());
                EXPECT_NEAR(*meter.integratedLUFS(), reference.lufs, 1e-6);
                EXPECT_NEAR(meter.samplePeakDBFS(), reference.peak, 1e-9);
            }
        }
    }
}

} // namespace
} // namespace cadenzio
