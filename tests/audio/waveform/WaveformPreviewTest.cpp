/*
 * Checks how samples are reduced to peak and RMS points, and how those points are laid out on the
 * columns of a timeline. Envelopes are compared with hand-worked values and with a plain
 * frame-by-frame calculation. Placement uses rising ramps, whose peaks show which points a column
 * covered. Unusable input must give an empty result, whereas a clip outside the timeline still
 * gives columns of zeros.
 */
#include "audio/waveform/WaveformPreview.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace cadenzio {
namespace {

TEST(WaveformPreviewTest, BucketsGiveTheWantedNumberOfPoints) {
    // A bucket holds frames / points, rounded down but at least one frame, and a remainder adds a
    // point. 96002 stereo samples are 48001 frames, so buckets of 24 give 2001 points. Zero wanted
    // points still give one, but a lone sample of a stereo pair is no whole frame and gives none.
    const struct {
        std::size_t samples;
        std::int64_t channels, points, expected;
    } cases[] = {
        {48000, 1, 2000, 2000}, // 24 frames per bucket
        {48001, 1, 2000, 2001}, // and a last bucket of one frame
        {100, 1, 2000, 100},    // one frame per point
        {96002, 2, 2000, 2001}, {9, 2, 0, 1}, {1, 2, 10, 0}, {0, 1, 10, 0}, {10, 0, 10, 0},
    };
    for (const auto& c : cases) {
        const std::vector<float> samples(c.samples, 0.25f);
        const WaveformEnvelope envelope = WaveformPreview::makeEnvelope(samples, c.channels, c.points);
        EXPECT_EQ(envelope.peaks.size(), static_cast<std::size_t>(c.expected)) << c.samples << " samples";
        EXPECT_EQ(envelope.rms.size(), envelope.peaks.size());
    }
}

TEST(WaveformPreviewTest, PeaksAndRmsSpanAllChannelsAndAreCappedAtOne) {
    std::vector<float> stereo;
    for (int f = 0; f < 1000; ++f) stereo.insert(stereo.end(), {0.5f, -0.9f});
    // Each bucket spans 100 frames. The peak is the larger magnitude of both channels, |-0.9|, and
    // the RMS averages the squares of both: the root of 0.53, about 0.728.
    const WaveformEnvelope envelope = WaveformPreview::makeEnvelope(stereo, 2, 10);
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(envelope.peaks[i], 0.9f);
        EXPECT_FLOAT_EQ(envelope.rms[i], static_cast<float>(std::sqrt((0.25 + 0.81) / 2)));
    }
    const WaveformEnvelope loud = WaveformPreview::makeEnvelope(std::vector<float>(8, 1.5f), 1, 2);
    EXPECT_EQ(loud.peaks, (std::vector<float>{1, 1}));
    EXPECT_EQ(loud.rms, (std::vector<float>{1, 1}));
    EXPECT_EQ(WaveformPreview::make(stereo, 2, 10), envelope.peaks);
}

TEST(WaveformPreviewTest, EnvelopeMatchesAFrameByFrameComputation) {
    std::vector<float> samples;
    std::uint32_t x = 7;
    for (int i = 0; i < 3 * 1003; ++i) {
        // Unsigned arithmetic wraps by definition, so the fixed seed gives the same samples on
        // each run. Read as signed and divided by 2^31 they lie between -1 and 1, where the cap at
        // one changes nothing.
        x = x * 1664525u + 1013904223u;
        samples.push_back(static_cast<float>(static_cast<std::int32_t>(x) / 2147483648.0));
    }
    const WaveformEnvelope envelope = WaveformPreview::makeEnvelope(samples, 3, 100); // 10 frames a bucket, 101 points
    ASSERT_EQ(envelope.peaks.size(), 101u);
    std::vector<float> peaks(101, 0);
    // Samples are counted per point because the last bucket is short: 1003 frames leave 3 for it,
    // so it averages 9 samples instead of 30.
    std::vector<double> squares(101, 0), counts(101, 0);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Dividing by 3 gives the frame, then by 10 the bucket: sample 3005 is in frame 1001 and
        // so in point 100.
        const std::size_t point = i / 3 / 10;
        peaks[point] = std::max(peaks[point], std::fabs(samples[i]));
        squares[point] += samples[i] * samples[i];
        counts[point] += 1;
    }
    for (std::size_t p = 0; p < 101; ++p) {
        EXPECT_EQ(envelope.peaks[p], peaks[p]) << p;
        EXPECT_FLOAT_EQ(envelope.rms[p], static_cast<float>(std::sqrt(squares[p] / counts[p]))) << p;
    }
}

// Rises from 1/n to 1, so the peak of a run of points is its last one.
std::vector<float> ramp(std::size_t n) {
    std::vector<float> values(n);
    for (std::size_t i = 0; i < n; ++i) values[i] = static_cast<float>(i + 1) / static_cast<float>(n);
    return values;
}

TEST(WaveformPreviewTest, PlacingPutsTheClipUnderItsColumns) {
    const auto envelope = ramp(100);
    // A 10 s clip at 5 s on a 20 s timeline of 20 columns: each column is a tenth of the clip.
    const auto placed = WaveformPreview::placedOnTimeline(envelope, 10, 5, 20, 20);
    ASSERT_EQ(placed.size(), 20u);
    for (int k = 0; k < 20; ++k) {
        // Column 5 covers points 0 to 9 and shows point 9, which is 0.1; column 14 ends at point
        // 99. The clip stops at 15 s, so column 15 is silent again.
        const float expected = k < 5 || k >= 15 ? 0.0f : envelope[static_cast<std::size_t>((k - 5) * 10 + 9)];
        EXPECT_EQ(placed[static_cast<std::size_t>(k)], expected) << "column " << k;
    }
    const auto rms = WaveformPreview::placedRMSOnTimeline(envelope, 10, 5, 20, 20);
    float squares = 0;
    // The RMS of a column is the root of the mean square of its points, not their average.
    for (std::size_t i = 0; i < 10; ++i) squares += envelope[i] * envelope[i];
    EXPECT_FLOAT_EQ(rms[5], std::sqrt(squares / 10));
    EXPECT_EQ(rms[4], 0.0f);
}

TEST(WaveformPreviewTest, ColumnsNarrowerThanAPointShowThePointUnderThem) {
    const auto envelope = ramp(10);
    const auto placed = WaveformPreview::placedOnTimeline(envelope, 1, 0, 1, 1000);
    // A hundred columns share each point, so none may come out empty: column 250 shows point 2,
    // which is 0.3.
    for (std::size_t k = 0; k < 1000; ++k) ASSERT_EQ(placed[k], envelope[k / 100]) << k;
    const auto rms = WaveformPreview::placedRMSOnTimeline(envelope, 1, 0, 1, 1000);
    EXPECT_FLOAT_EQ(rms[999], envelope[9]);
}

TEST(WaveformPreviewTest, NothingToPlaceGivesNoColumns) {
    const auto envelope = ramp(10);
    const double nan = std::nan("");
    const struct {
        std::size_t points;
        double clip, offset, timeline;
        std::int64_t columns;
    } cases[] = {{0, 1, 0, 1, 10},    {10, 0, 0, 1, 10},   {10, 1, 0, 0, 10},   {10, 1, 0, 1, 0},
                 {10, nan, 0, 1, 10}, {10, 1, nan, 1, 10}, {10, 1, 0, nan, 10}, {10, 1, 0, INFINITY, 10}};
    // Each case spoils one argument, and both placing methods must refuse it alike.
    for (const auto& c : cases) {
        const std::span<const float> points(envelope.data(), c.points);
        EXPECT_TRUE(WaveformPreview::placedOnTimeline(points, c.clip, c.offset, c.timeline, c.columns).empty());
        EXPECT_TRUE(WaveformPreview::placedRMSOnTimeline(points, c.clip, c.offset, c.timeline, c.columns).empty());
    }
    // Valid input, but the clip starts far beyond the timeline, so the four columns exist and stay
    // zero. An offset of 1e300 would not fit a 64-bit column index.
    EXPECT_EQ(WaveformPreview::placedOnTimeline(envelope, 1, 1e300, 1, 4), std::vector<float>(4, 0.0f));
}

TEST(WaveformPreviewTest, PlaceholderHumpsBetweenFifteenAndFiftyPercent) {
    EXPECT_TRUE(WaveformPreview::placeholder(0).empty());
    EXPECT_TRUE(WaveformPreview::placeholder(-5).empty());
    const auto values = WaveformPreview::placeholder(200);
    ASSERT_EQ(values.size(), 200u);
    EXPECT_EQ(values[0], 0.15f);
    for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(values[i], static_cast<float>(std::fabs(std::sin(i / 18.0)) * 0.35 + 0.15)) << i;
    }
    // The steps of i / 18 do not hit the top of the sine exactly, hence the tolerance; i = 198
    // gives 11, close to 3.5 pi.
    EXPECT_NEAR(*std::max_element(values.begin(), values.end()), 0.5f, 1e-4);
}

} // namespace
} // namespace cadenzio
