/*
 * Checks the arithmetic that turns a source length and two trims into the part of a song that
 * plays, and the fades laid over that part. A region first resolves its start and end within the
 * source; lengths, trim limits, fades and shifted markers then follow from those resolved values
 * and not from the raw fields. Several methods also take a timeline length that stands in for the
 * stored duration. Negative numbers and NaN appear throughout, because the results must stay
 * finite and at or above 0.
 */
#include "core/model/SongPlayRegion.hpp"
#include "core/model/SongFade.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace cadenzio {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// No trim end means that the region runs to the end of the source, however long that is.
constexpr std::optional<double> kToEnd = std::nullopt;

TEST(SongPlayRegion, StartEndAndTransportLength) {
    struct Case {
        SongPlayRegion region;
        double start, end, transport;
    };
    // Each region lists its duration, trim start and trim end. The start is brought into the
    // source first and the end then kept between that start and the source end: with 180, 60, 50
    // the end rises from 50 to 60 and the length is 0. A NaN end also falls back to the start, as
    // 10 does here.
    const Case cases[] = {
        {{180, 10, kToEnd}, 10, 180, 170}, {{180, 200, kToEnd}, 180, 180, 0}, // start beyond the source
        {{180, 60, 50}, 60, 60, 0},                                           // end before the start
        {{180, -3, 250}, 0, 180, 180},                                        // negative start, end beyond the source
        {{180, 10, kNaN}, 10, 10, 0},      {{-5, 10, 20}, 0, 0, 0},           {{kNaN, kNaN, kToEnd}, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const auto& r = c.region;
        SCOPED_TRACE(testing::Message() << r.durationSeconds << " " << r.trimStartSeconds);
        EXPECT_EQ(r.playRegionStartSeconds(), c.start);
        EXPECT_EQ(r.resolvedTrimEndSeconds(), c.end);
        // The first flag marks a pause and the second says whether the song has media; the next
        // test covers the other combinations.
        EXPECT_EQ(r.playRegionDurationSeconds(false, true), c.transport);
    }
}

TEST(SongPlayRegion, PausesPlayTheirDurationAndSongsWithoutMediaNothing) {
    // The trims would leave 2 seconds, but a pause ignores them and lasts its full 30.
    const SongPlayRegion pause{30, 10, 12};
    EXPECT_EQ(pause.playRegionDurationSeconds(true, false), 30);
    EXPECT_EQ((SongPlayRegion{-30, 0, kToEnd}).playRegionDurationSeconds(true, false), 0);
    EXPECT_EQ((SongPlayRegion{180, 0, kToEnd}).playRegionDurationSeconds(false, false), 0);
}

TEST(SongPlayRegion, AgainstAGivenTimelineLength) {
    // The given length replaces the stored 180 in both directions: the open end moves out to 200,
    // and the start of 10 is pulled in to 5. A negative or NaN length counts as 0.
    const SongPlayRegion region{180, 10, kToEnd};
    EXPECT_EQ(region.resolvedTrimEndSeconds(200), 200);
    EXPECT_EQ(region.playRegionStartSeconds(5), 5);
    EXPECT_EQ(region.resolvedTrimEndSeconds(-1), 0);
    EXPECT_EQ(region.playRegionStartSeconds(kNaN), 0);
}

TEST(SongPlayRegion, TrimClampsKeepTheMinimumLengthWithinTheSource) {
    enum Which { start, end };
    struct Case {
        SongPlayRegion region;
        Which which;
        double proposed;
        std::optional<double> timeline;
        double expected;
    };
    // Trims stay at least 0.05 s apart, measured from the resolved region. For 180, 60, 50 the end
    // resolves to 60, so a proposed start of 60 becomes 59.95 and not 49.95. The source limits win
    // over the minimum: with the start at 179.99 the end stops at 180, not 180.04. A fourth value,
    // where present, is the timeline length.
    const Case cases[] = {
        {{180, 60, 50}, end, 50, {}, 60.05},        {{180, 60, 50}, start, 60, {}, 59.95},
        {{180, 10, kToEnd}, start, 60, {}, 60},     {{180, 10, 60.02}, start, 60, {}, 59.97},
        {{180, 0, 0.02}, start, 1, {}, 0}, // end within 0.05 s of the source start
        {{180, 10, kToEnd}, start, -4, {}, 0},      {{180, 10, kToEnd}, end, 500, {}, 180},
        {{180, 10, kToEnd}, end, kNaN, {}, 10.05},  {{180, 179.99, kToEnd}, end, 100, {}, 180},
        {{0, 5, kToEnd}, start, 5, {}, 0},          {{0, 5, kToEnd}, end, 5, {}, 0},
        {{180, 10, kToEnd}, start, 100, 50, 49.95}, {{180, 10, kToEnd}, start, 100, 0, 0},
        {{180, 10, kToEnd}, end, 100, -5, 0},       {{180, 10, kToEnd}, end, 190, 200, 190},
    };
    for (const auto& c : cases) {
        const auto& r = c.region;
        double got = 0;
        if (c.which == start)
            got = c.timeline ? r.clampTrimStart(c.proposed, *c.timeline) : r.clampTrimStart(c.proposed);
        else
            got = c.timeline ? r.clampTrimEnd(c.proposed, *c.timeline) : r.clampTrimEnd(c.proposed);
        // Sums such as 60 + 0.05 have no exact binary form, so the results are compared with a
        // small tolerance.
        EXPECT_NEAR(got, c.expected, 1e-9) << (c.which == start ? "start " : "end ") << c.proposed << " on "
                                           << r.durationSeconds << "/" << r.trimStartSeconds;
    }
}

TEST(SongPlayRegion, NormalizedTrim) {
    struct Case {
        SongPlayRegion region;
        std::optional<double> timeline;
        SongPlayRegion expected;
    };
    // An end 0.15 s before the new length is dropped and so means the source end, while one 0.3 s
    // before it is kept. An end beyond the length, such as 150 on 100, is dropped as well. Crossed
    // trims are pulled apart by moving the start: 60 and 50 become 59.95 and 60.
    const Case cases[] = {
        {{180, 0, 199.85}, 200, {200, 0, kToEnd}}, // within the tolerance of 0.2 s
        {{180, 0, 199.7}, 200, {200, 0, 199.7}},
        {{180, 10, kToEnd}, {}, {180, 10, kToEnd}},
        {{180, 10, 150}, 100, {100, 10, kToEnd}},
        {{180, 60, 50}, {}, {180, 59.95, 60}},
        {{180, 250, kToEnd}, {}, {180, 179.95, kToEnd}},
        {{0, 5, 3}, {}, {0, 0, 0}},        // nothing to play: both trims 0, the end kept
        {{-5, 5, kToEnd}, {}, {-5, 0, 0}}, // the duration changes only to a real length
        {{180, 10, kToEnd}, 0, {180, 0, 0}},
    };
    for (const auto& c : cases) {
        const SongPlayRegion got = c.region.normalizedTrim(c.timeline);
        SCOPED_TRACE(testing::Message() << c.region.durationSeconds << " " << c.region.trimStartSeconds << " "
                                        << c.region.trimEndSeconds.value_or(-1));
        EXPECT_EQ(got.durationSeconds, c.expected.durationSeconds);
        EXPECT_NEAR(got.trimStartSeconds, c.expected.trimStartSeconds, 1e-9);
        // Both ends must be present or both absent; stopping here otherwise keeps the dereferences
        // below valid.
        ASSERT_EQ(got.trimEndSeconds.has_value(), c.expected.trimEndSeconds.has_value());
        if (got.trimEndSeconds) {
            EXPECT_NEAR(*got.trimEndSeconds, *c.expected.trimEndSeconds, 1e-9);
        }
    }
}

TEST(SongPlayRegion, EffectiveFadesFitTheRegion) {
    struct Case {
        SongPlayRegion region;
        double fadeIn, fadeOut;
        std::optional<double> timeline;
        SongFade::Lengths expected;
    };
    // The fades are fitted to the resolved region: 8 and 8 in 10 seconds give 8 and 2. With a
    // timeline of 5 the fade in is itself cut to 5 and nothing remains for the fade out.
    const Case cases[] = {
        {{10, 0, kToEnd}, 8, 8, {}, {8, 2}}, {{-5, 0, kToEnd}, 8, 8, {}, {0, 0}},  {{180, 10, 20}, 3, 4, {}, {3, 4}},
        {{180, 0, kToEnd}, 8, 8, 5, {5, 0}}, {{10, 0, kToEnd}, -2, 3, {}, {0, 3}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.region.effectiveFades(c.fadeIn, c.fadeOut, c.timeline), c.expected)
            << c.region.durationSeconds << " " << c.fadeIn << "/" << c.fadeOut;
}

TEST(SongPlayRegion, LyricsMarkersCountFromTheRegionStart) {
    const Uuid first = Uuid::random(), second = Uuid::random();
    const std::vector<SongMarker> markers{SongMarker(first, "Intro", "", 1, 10, std::nullopt),
                                          SongMarker(second, "Verse", "x", 2, 30, ClickChange(90, 3, 4, false))};
    const auto shifted = SongPlayRegion{180, 20, kToEnd}.lyricsMarkers(markers);
    ASSERT_EQ(shifted.size(), 2u);
    // The marker at 10 lies before the start at 20, yet it stays in the list at 0 instead of being
    // dropped or going to -10.
    EXPECT_EQ(shifted[0].timeSeconds, 0);
    EXPECT_EQ(shifted[1].timeSeconds, 10);
    // Comparing whole markers shows that only the time moves; id, texts, colour and click change
    // stay the same.
    SongMarker expected = markers[1];
    expected.timeSeconds = 10;
    EXPECT_EQ(shifted[1], expected);
    EXPECT_EQ(shifted[0].id, first);
}

TEST(SongFade, Rounded) {
    // 1.25 and 0.25 are exact in binary, so they are true halves, and both round up to the next
    // tenth. Rounding to even would give 0.2 for the second.
    const std::pair<double, double> cases[] = {{1.25, 1.3}, {0.25, 0.3}, {0.24, 0.2}, {-1, 0}, {kNaN, 0}, {2, 2}};
    for (const auto& [seconds, expected] : cases) EXPECT_DOUBLE_EQ(SongFade::rounded(seconds), expected) << seconds;
}

TEST(SongFade, RaisedCosineGain) {
    // The curve is 0.5 - 0.5 * cos(pi * progress), and cos(pi / 4) equals the square root of 0.5,
    // which gives about 0.146 at a quarter and 0.854 at three quarters. Outside 0 to 1 the gain
    // holds its end value, and NaN gives silence.
    const std::pair<double, double> cases[] = {
        {-1, 0}, {0, 0},    {0.25, 0.5 - 0.5 * std::sqrt(0.5)}, {0.5, 0.5}, {0.75, 0.5 + 0.5 * std::sqrt(0.5)}, {1, 1},
        {2, 1},  {kNaN, 0},
    };
    for (const auto& [progress, expected] : cases) EXPECT_NEAR(SongFade::gain(progress), expected, 1e-12) << progress;
}

TEST(SongFade, EffectiveGivesTheFadeInPriority) {
    struct Case {
        double fadeIn, fadeOut, region;
        SongFade::Lengths expected;
    };
    // The fade in is limited to the region and the fade out gets the rest: 3 and 4 in 5 seconds
    // give 3 and 2, while 12 in 10 leaves nothing. A negative or NaN length counts as 0 before the
    // split.
    const Case cases[] = {
        {8, 8, 10, {8, 2}},  {3, 4, 5, {3, 2}},  {12, 4, 10, {10, 0}},
        {-1, 2, 10, {0, 2}}, {1, 1, -3, {0, 0}}, {kNaN, kNaN, 10, {0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SongFade::effective(c.fadeIn, c.fadeOut, c.region), c.expected)
            << c.fadeIn << "/" << c.fadeOut << " in " << c.region;
}

} // namespace
} // namespace cadenzio
