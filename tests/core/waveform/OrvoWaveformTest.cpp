/*
 * Checks how OrvoWaveformBuilder condenses audio to one peak and one RMS value per bucket, and how
 * the resulting OrvoWaveform is written to and read from JSON. The constructor derives the bucket
 * size from the expected length and the wanted points, add takes one span per channel and may be
 * called repeatedly, and finish closes a bucket still open and returns the result. The channels
 * share each bucket: its peak is the largest magnitude in any of them, its RMS runs over the
 * samples of all.
 */
#include "core/json/JsonCoding.hpp"
#include "core/json/JsonError.hpp"
#include "core/json/JsonText.hpp"
#include "core/waveform/OrvoWaveformBuilder.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace cadenzio {
namespace {

/// Feeds equal-length channel buffers in one call.
void feed(OrvoWaveformBuilder& builder, const std::vector<std::vector<float>>& channels) {
    // The spans only view the caller's vectors, which outlive this call even when passed as a
    // temporary.
    std::vector<std::span<const float>> buffers(channels.begin(), channels.end());
    builder.add(buffers);
}

TEST(OrvoWaveformBuilderTest, BucketSize) {
    struct Case {
        std::int64_t totalFrames;
        std::int64_t points;
        std::int64_t bucket;
    };
    // The size is frames divided by points, rounded down and at least 1: 480000 / 2000 = 240,
    // while 3999 / 2000 gives 1. Zero points act like one, so 1000 frames make a single bucket.
    const Case cases[] = {{480000, 2000, 240}, {0, 2000, 1}, {1000, 0, 1000}, {3999, 2000, 1}, {10000001, 2000, 5000}};
    for (const Case& c : cases)
        EXPECT_EQ(OrvoWaveformBuilder(c.totalFrames, c.points).bucketFrames(), c.bucket) << c.totalFrames;
}

TEST(OrvoWaveformBuilderTest, BucketCountFollowsTheFileLength) {
    struct Case {
        std::int64_t frames;
        std::size_t chunk;
        std::size_t buckets;
    };
    // 10,000,001 frames: 2001 buckets, the last of one frame. 3999 frames: one per frame.
    const Case cases[] = {{480000, 4096, 2000}, {10000001, 65536, 2001}, {3999, 512, 3999}, {1000, 1000, 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        OrvoWaveformBuilder builder(c.frames, OrvoWaveform::points);
        // The chunk sizes are mostly no multiple of the bucket: 4096 frames fill 17 buckets of 240
        // and leave 16 frames, so a half-filled bucket has to carry over to the next add.
        std::vector<std::vector<float>> chunk(2, std::vector<float>(c.chunk, 0.25f));
        for (std::int64_t left = c.frames; left > 0; left -= static_cast<std::int64_t>(c.chunk)) {
            // The last chunk is cut to what is left, 768 frames for 480000 in chunks of 4096; a
            // full one would add buckets past the file's end.
            if (left < static_cast<std::int64_t>(c.chunk))
                for (auto& channel : chunk) channel.resize(static_cast<std::size_t>(left));
            feed(builder, chunk);
        }
        const OrvoWaveform waveform = builder.finish();
        EXPECT_EQ(waveform.peaks.size(), c.buckets);
        EXPECT_EQ(waveform.rms.size(), c.buckets);
        // Exact comparison works because 0.25 and its square have exact binary forms.
        EXPECT_EQ(waveform.peaks.back(), 0.25f);
        EXPECT_EQ(waveform.rms.back(), 0.25f);
    }
}

TEST(OrvoWaveformBuilderTest, PeakAndRmsOfKnownSignals) {
    std::vector<std::vector<float>> square(2), sine(1);
    for (int i = 0; i < 48000; ++i) {
        // The channels change sign at different steps. Averaging them before squaring would cancel
        // some samples to 0 and pull the RMS below 1.
        square[0].push_back(i % 2 ? 1.0f : -1.0f);
        square[1].push_back(i % 3 ? -1.0f : 1.0f);
        // One period is 48 samples, so each bucket of 4800 holds 100 whole periods and its RMS is
        // the square root of one half.
        sine[0].push_back(static_cast<float>(std::sin(2 * std::numbers::pi * 1000 * i / 48000.0)));
    }
    OrvoWaveformBuilder squareBuilder(48000, 10);
    feed(squareBuilder, square);
    const OrvoWaveform squareWave = squareBuilder.finish();
    ASSERT_EQ(squareWave.peaks.size(), 10u);
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(squareWave.peaks[i], 1.0f);
        EXPECT_EQ(squareWave.rms[i], 1.0f);
    }

    OrvoWaveformBuilder sineBuilder(48000, 10);
    feed(sineBuilder, sine);
    for (float rms : sineBuilder.finish().rms) EXPECT_NEAR(rms, std::sqrt(0.5), 1e-6);

    // The first bucket holds 1.5 and -2, whose true RMS is about 1.77; peak and RMS are both
    // capped at 1. The second stays at 0.5, so the cap does not scale the rest.
    OrvoWaveformBuilder loud(4, 2);
    feed(loud, {{1.5f, -2.0f, 0.5f, 0.5f}});
    const OrvoWaveform capped = loud.finish();
    EXPECT_EQ(capped.peaks, (std::vector<float>{1.0f, 0.5f}));
    EXPECT_EQ(capped.rms, (std::vector<float>{1.0f, 0.5f}));
}

TEST(OrvoWaveformBuilderTest, LastBucketIsDividedByItsOwnSamples) {
    OrvoWaveformBuilder builder(480000, 2000); // buckets of 240 frames
    std::vector<std::vector<float>> hundred(2, std::vector<float>(100, 0.5f));
    // With one channel silent, the squares sum to 100 * 0.25 = 25, and 25 / 200 samples = 0.125.
    hundred[1].assign(100, 0.0f);
    feed(builder, hundred);
    const OrvoWaveform waveform = builder.finish();
    ASSERT_EQ(waveform.rms.size(), 1u);
    EXPECT_FLOAT_EQ(waveform.rms[0], std::sqrt(0.125f)); // over 200 samples, not 480

    OrvoWaveformBuilder exact(480, 2);
    feed(exact, {std::vector<float>(240, 0.5f)});
    EXPECT_EQ(exact.finish().peaks.size(), 1u); // nothing more once the bucket closed
}

TEST(OrvoWaveformBuilderTest, BuffersOfUnequalLengthAreReadOnlyAsFarAsTheShortest) {
    // Each bucket is one frame. The 0.9 has no partner in the shorter buffer and is left out, and
    // a call without channels adds nothing.
    OrvoWaveformBuilder builder(10, 10);
    const std::vector<float> longer = {0.1f, 0.1f, 0.9f};
    const std::vector<float> shorter = {0.2f, 0.2f};
    const std::span<const float> buffers[] = {longer, shorter};
    builder.add(buffers);
    builder.add({});
    EXPECT_EQ(builder.finish().peaks, (std::vector<float>{0.2f, 0.2f}));
}

TEST(OrvoWaveformTest, Json) {
    // 0.1f has to be written as 0.1, not with the extra digits it shows when widened to double.
    const OrvoWaveform waveform{{0.5f, 0.1f}, {0.25f, 0.05f}};
    EXPECT_EQ(writeJsonText(encodeJson(waveform)), R"({"peaks":[0.5,0.1],"rms":[0.25,0.05]})");
    EXPECT_EQ(decodeJson<OrvoWaveform>(encodeJson(waveform)), waveform);
    EXPECT_EQ(decodeJson<OrvoWaveform>(parseJsonText(R"({"peaks":[0.5],"rms":[0.25]})")),
              (OrvoWaveform{{0.5f}, {0.25f}}));
    try {
        decodeJson<OrvoWaveform>(parseJsonText(R"({"peaks":[0.5]})"));
        FAIL() << "a waveform without rms decoded";
    } catch (const JsonDecodingError& error) {
        EXPECT_EQ(error.kind(), JsonErrorKind::keyNotFound);
    }
    // Only the peaks decide: RMS values without peaks still count as empty.
    EXPECT_TRUE((OrvoWaveform{{}, {0.25f}}).isEmpty());
    EXPECT_FALSE((OrvoWaveform{{0.5f}, {}}).isEmpty());
}

} // namespace
} // namespace cadenzio
