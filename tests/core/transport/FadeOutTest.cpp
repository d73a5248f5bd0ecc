/*
 * Checks the gain curve of a fade-out and the text codes of the choices for its end. The curve is
 * tested at listed points, at and beyond both ends, and for falling steadily in between; the codes
 * are taken through raw text and JSON in both directions.
 */
#include "core/transport/FadeOutCurve.hpp"
#include "core/transport/FadeOutEnd.hpp"

#include "JsonTestSupport.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace cadenzio {
namespace {

using testing::decodingError;
using testing::fromJsonText;
using testing::jsonText;

TEST(FadeOutCurve, GivesTheLawAtItsListedPoints) {
    // A plain 48 dB slope would give -43.2 dB at 0.9; the listed -49.8 dB shows that the curve
    // falls faster towards the end, where it must reach zero.
    const struct {
        float progress;
        float gain;      // as listed, to four significant digits
        double decibels; // as listed, to 0.1 dB
    } points[] = {
        {0.1f, 0.5754f, -4.8},    {0.25f, 0.2511f, -12.0},  {0.5f, 0.06211f, -24.1},
        {0.75f, 0.01303f, -37.7}, {0.9f, 0.003242f, -49.8},
    };
    for (const auto& point : points) {
        SCOPED_TRACE(point.progress);
        const float gain = FadeOutCurve::gain(point.progress);
        // Half a unit in the fourth significant digit is at most 0.05 % of the value, so the
        // tolerance matches the rounding of the list.
        EXPECT_NEAR(gain, point.gain, point.gain * 0.0005f);
        EXPECT_NEAR(20 * std::log10(static_cast<double>(gain)), point.decibels, 0.05);
    }
    EXPECT_EQ(FadeOutCurve::rangeDecibels, 48.0f);
}

TEST(FadeOutCurve, EndsExactlyAndHoldsEveryInputBetweenSilenceAndUnity) {
    const float inf = std::numeric_limits<float>::infinity();
    // NaN gives full gain, like a fade that has not begun.
    const struct {
        float progress;
        float gain;
    } cases[] = {
        {0.0f, 1.0f}, {-0.0f, 1.0f}, {-0.5f, 1.0f}, {-inf, 1.0f}, {std::numeric_limits<float>::quiet_NaN(), 1.0f},
        {1.0f, 0.0f}, {1.5f, 0.0f},  {inf, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.progress);
        EXPECT_EQ(FadeOutCurve::gain(c.progress), c.gain);
    }
}

TEST(FadeOutCurve, FallsStrictlyFromStartToEnd) {
    float previous = FadeOutCurve::gain(0.0f);
    for (int step = 1; step <= 1000; ++step) {
        const float gain = FadeOutCurve::gain(static_cast<float>(step) / 1000.0f);
        ASSERT_LT(gain, previous) << step;
        previous = gain;
    }
}

TEST(FadeOutEnd, IsCodedByItsExactRawText) {
    const std::pair<FadeOutEnd, std::string_view> ends[] = {
        {FadeOutEnd::songStart, "songStart"},
        {FadeOutEnd::nextSong, "nextSong"},
        {FadeOutEnd::playlistStart, "playlistStart"},
        {FadeOutEnd::stayHere, "stayHere"},
    };
    // The index also ties the order of allFadeOutEnds to this table.
    for (std::size_t i = 0; i < std::size(ends); ++i) {
        const auto& [end, raw] = ends[i];
        EXPECT_EQ(allFadeOutEnds[i], end);
        EXPECT_EQ(rawValue(end), raw);
        EXPECT_EQ(fadeOutEndFromRawValue(raw), end);
        EXPECT_EQ(jsonText(end), "\"" + std::string(raw) + "\"");
        EXPECT_EQ(fromJsonText<FadeOutEnd>(jsonText(end)), end);
    }
    for (std::string_view raw : {"SongStart", "NextSong", "", "stayhere"}) {
        SCOPED_TRACE(raw);
        EXPECT_FALSE(fadeOutEndFromRawValue(raw).has_value());
        // The JSON is a string, as expected, but names no case, so the failure is corrupted data
        // and not a type mismatch.
        EXPECT_EQ(decodingError<FadeOutEnd>("\"" + std::string(raw) + "\"")->kind(), JsonErrorKind::dataCorrupted);
    }
}

} // namespace
} // namespace cadenzio
