#include "core/lyrics/LyricsScroll.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace cadenzio {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

/// `count` lines numbered from 0, with anchors as given by line number.
std::vector<LyricsLine> lines(std::size_t count, std::vector<std::pair<std::int64_t, double>> anchors = {}) {
    // Anchors must name lines below count, because the vector is indexed without a check.
    std::vector<LyricsLine> out(count);
    for (std::size_t i = 0; i < count; ++i) {
        out[i].id = static_cast<std::int64_t>(i);
        out[i].kind = LyricsLine::Kind::text;
    }
    for (const auto& [line, seconds] : anchors) out[static_cast<std::size_t>(line)].anchorSeconds = seconds;
    return out;
}

TEST(LyricsScroll, FollowsAnchorsBetweenLines) {
    const auto anchored = lines(8, {{2, 10}, {6, 20}});
    // The points are (0 s, 0), (10 s, 2), (20 s, 6) and (40 s, 7). At 15 s the position is halfway
    // from 2 to 6, and at 30 s halfway from 6 to 7. Times outside the points are held at the first
    // or last one.
    const std::pair<double, double> cases[] = {{5, 1.0}, {15, 4.0}, {30, 6.5}, {50, 7}, {0, 0}, {-3, 0}, {10, 2}};
    for (const auto& [elapsed, expected] : cases)
        EXPECT_DOUBLE_EQ(LyricsScroll::position(anchored, elapsed, 40), expected) << elapsed;

    // Anchors out of time order: between 10 s and 20 s the position runs back from 6 to 2.
    const auto backwards = lines(8, {{2, 20}, {6, 10}});
    EXPECT_DOUBLE_EQ(LyricsScroll::position(backwards, 15, 40), 4.0);
    EXPECT_DOUBLE_EQ(LyricsScroll::position(backwards, 10, 40), 6.0);
    // An anchor at 0 leaves the first point where it is; no duration adds no end point.
    EXPECT_DOUBLE_EQ(LyricsScroll::position(lines(4, {{1, 0}, {3, 9}}), 100, 0), 3);
    EXPECT_DOUBLE_EQ(LyricsScroll::position(lines(4, {{1, 0}, {3, 9}}), 0, 0), 1);
}

TEST(LyricsScroll, SpreadsUnanchoredLinesEvenly) {
    const auto plain = lines(5);
    // Five lines have indices 0 to 4, so half the duration gives 0.5 * 4 = 2.
    const std::pair<double, double> cases[] = {{50, 2.0}, {-3, 0}, {200, 4}, {25, 1}};
    for (const auto& [elapsed, expected] : cases)
        EXPECT_DOUBLE_EQ(LyricsScroll::position(plain, elapsed, 100), expected) << elapsed;
    // Without a duration there is no pace to follow, and with one line or none there is nowhere to
    // go, so all three give 0.
    EXPECT_EQ(LyricsScroll::position(plain, 50, 0), 0);
    EXPECT_EQ(LyricsScroll::position(lines(1, {{0, 5}}), 50, 100), 0);
    EXPECT_EQ(LyricsScroll::position({}, 50, 100), 0);
}

TEST(LyricsScroll, TimesThatAreNotFiniteGiveAFinitePosition) {
    const auto anchored = lines(8, {{2, 10}, {6, 20}});
    const auto plain = lines(5);
    const struct {
        const std::vector<LyricsLine>* lines;
        double elapsed, duration, expected;
    } cases[] = {
        {&anchored, kNaN, 40, 0},
        {&anchored, kInfinity, 40, 7},
        {&anchored, -kInfinity, 40, 0},
        {&anchored, kInfinity, kInfinity, 7},
        {&anchored, 30, kInfinity, 6},
        {&anchored, 15, kNaN, 4},
        {&anchored, 1e308, 1.7e308, 6 + (1e308 - 20) / (1.7e308 - 20)},
        {&plain, kNaN, 100, 0},
        {&plain, kInfinity, 100, 4},
        {&plain, kInfinity, kInfinity, 0},
        {&plain, 50, kNaN, 0},
        {&plain, 1e308, 1e-308, 4},
    };
    for (const auto& c : cases) {
        const double position = LyricsScroll::position(*c.lines, c.elapsed, c.duration);
        EXPECT_TRUE(std::isfinite(position)) << c.elapsed << " of " << c.duration;
        EXPECT_DOUBLE_EQ(position, c.expected) << c.elapsed << " of " << c.duration;
    }
    // A line given a time that is not finite counts as unanchored.
    EXPECT_DOUBLE_EQ(LyricsScroll::position(lines(5, {{1, kNaN}, {3, kInfinity}}), 50, 100), 2.0);
}

} // namespace
} // namespace cadenzio
