/*
 * Checks how click settings and the tempo changes on song markers become a list of timed ticks.
 * The changes cut the song into segments, each with its own tempo and metre; ticks are then laid
 * at constant tempo or along a ramp, and bars are numbered on across segments. Lead-in, count-in
 * and position use the same beat grid. The edits on that grid, setting bar one, shifting and
 * stretching, return new settings or markers, held to limits or refused. Corrupt and huge times
 * must still give bounded results.
 */
#include "core/click/ClickGrid.hpp"

#include "support/JsonTestSupport.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace cadenzio {
namespace {

using testing::testId;
using Kind = ClickTick::Kind;

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The tempo counts quarter notes, so a beat unit of 8 halves the beat: at 120 bpm it lasts 0.25 s
// instead of 0.5 s.
ClickSettings clickAt(double bpm, int beatsPerBar = 4, int subdivision = 1, double firstBeat = 0,
                      bool fromFileStart = false, int beatUnit = 4) {
    return ClickSettings(bpm, beatsPerBar, beatUnit, ClickSound::woodblock, 1, 0.7, subdivision, 0.4, firstBeat,
                         fromFileStart, std::nullopt);
}

// Times are compared with a tolerance because values such as 1.2 - 0.5 are not exact in binary;
// bar and beat must match exactly.
void expectTick(const ClickTick& tick, double seconds, Kind kind, std::int64_t bar, std::int64_t beat) {
    EXPECT_NEAR(tick.seconds, seconds, 1e-12);
    EXPECT_EQ(tick.kind, kind);
    EXPECT_EQ(tick.bar, bar);
    EXPECT_EQ(tick.beat, beat);
}

// A marker that carries a click change. With ramp set, the tempo glides from this change towards
// the next one.
SongMarker change(int id, double seconds, double bpm, bool ramp = false, std::int64_t beatsPerBar = 4) {
    return SongMarker(testId(id), "", "", 0, seconds, ClickChange(bpm, beatsPerBar, 4, ramp));
}

TEST(ClickGrid, TicksAtConstantTempo) {
    // The end is exclusive: the beat due at 2.0 s is left out.
    EXPECT_EQ(ClickGrid::ticksAtConstantTempo(clickAt(120), 2.0), (std::vector<ClickTick>{
                                                                      {0.0, Kind::accent, 1, 1},
                                                                      {0.5, Kind::beat, 1, 2},
                                                                      {1.0, Kind::beat, 1, 3},
                                                                      {1.5, Kind::beat, 1, 4},
                                                                  }));
    // A subdivision carries the bar and beat number of the beat it follows.
    EXPECT_EQ(ClickGrid::ticksAtConstantTempo(clickAt(120, 4, 2), 2.0), (std::vector<ClickTick>{
                                                                            {0.0, Kind::accent, 1, 1},
                                                                            {0.25, Kind::subdivision, 1, 1},
                                                                            {0.5, Kind::beat, 1, 2},
                                                                            {0.75, Kind::subdivision, 1, 2},
                                                                            {1.0, Kind::beat, 1, 3},
                                                                            {1.25, Kind::subdivision, 1, 3},
                                                                            {1.5, Kind::beat, 1, 4},
                                                                            {1.75, Kind::subdivision, 1, 4},
                                                                        }));
    // A given first beat replaces the settings' one; an empty range gives nothing.
    const auto late = ClickGrid::ticksAtConstantTempo(clickAt(120, 3, 1, 5), 7.1, 6.0);
    // Beats of 0.5 s from 6.0 s give 6.0, 6.5 and 7.0 before the end at 7.1 s.
    ASSERT_EQ(late.size(), 3u);
    EXPECT_EQ(late[2], (ClickTick{7.0, Kind::beat, 1, 3}));
    EXPECT_TRUE(ClickGrid::ticksAtConstantTempo(clickAt(120, 4, 1, 5), 5).empty());
    EXPECT_TRUE(ClickGrid::ticksAtConstantTempo(clickAt(120), std::nan("")).empty());
}

TEST(ClickGrid, BeatTimesAreComputedFromTheirIndexNeverAddedUp) {
    const ClickSettings settings = clickAt(113, 7, 1, 0.37); // a beat length without an exact binary form
    const auto all = ClickGrid::ticksAtConstantTempo(settings, 3600);
    // The last index is the floor of (3600 - 0.37) * 113 / 60 = 6779.3, and counting from index 0
    // makes 6780 ticks.
    ASSERT_EQ(all.size(), 6780u);
    double added = settings.firstBeatSeconds;
    bool sumDrifted = false;
    for (std::size_t i = 0; i < all.size(); ++i) {
        // An exact comparison on purpose: a tolerance would hide the small drift of a running sum.
        ASSERT_EQ(all[i].seconds, settings.firstBeatSeconds + settings.beatSeconds() * static_cast<double>(i));
        sumDrifted = sumDrifted || added != all[i].seconds;
        added += settings.beatSeconds();
    }
    EXPECT_TRUE(sumDrifted); // adding up would have drifted
    EXPECT_EQ(all.back().bar, 6779 / 7 + 1);
}

TEST(ClickGrid, SegmentsFromClickChanges) {
    const ClickSettings base = clickAt(100);
    // Listed out of time order, and with a marker that has no click change. Segments must come out
    // by time, and the verse marker must not start one.
    const std::vector<SongMarker> rampOnA{change(1, 20, 140), change(2, 10, 120, true),
                                          SongMarker(testId(3), "Verse", "", 0, 15, std::nullopt)};
    const auto segments = ClickGrid::segments(base, rampOnA);
    ASSERT_EQ(segments.size(), 3u);
    EXPECT_EQ(segments[0].start, 0);
    EXPECT_EQ(segments[0].settings.bpm, 100);
    EXPECT_FALSE(segments[0].rampToBPM);
    EXPECT_EQ(segments[1].start, 10);
    EXPECT_EQ(segments[1].settings.bpm, 120);
    // The ramp flag sits on the change where the glide begins, and the target is the tempo of the
    // change after it.
    EXPECT_EQ(segments[1].rampToBPM, 140);
    EXPECT_EQ(segments[2].start, 20);
    EXPECT_FALSE(segments[2].rampToBPM);
    EXPECT_EQ(segments[2].settings.sound, base.sound); // only tempo and metre change

    // A ramp on the last change has no next tempo to reach, so it stays at constant tempo.
    const auto rampOnB = ClickGrid::segments(base, {change(1, 10, 120), change(2, 20, 140, true)});
    for (const auto& segment : rampOnB) EXPECT_FALSE(segment.rampToBPM);

    // Changes at or before the first beat only change the first segment, which
    // the count-in then follows.
    const ClickSettings late = clickAt(100, 4, 1, 2);
    // Both changes lie at or before the first beat at 2 s, so the later one decides tempo and
    // metre, while the first beat stays where it was.
    const std::vector<SongMarker> early{change(1, 1, 90, false, 3), change(2, 2, 150, false, 6)};
    ASSERT_EQ(ClickGrid::segments(late, early).size(), 1u);
    const ClickSettings initial = ClickGrid::initialSettings(late, early);
    EXPECT_EQ(initial.bpm, 150);
    EXPECT_EQ(initial.beatsPerBar, 6);
    EXPECT_EQ(initial.firstBeatSeconds, 2);
    const double countIn = ClickGrid::countInSeconds(initial, 1);
    // One bar of six beats at 150 bpm: 6 * 0.4 s.
    EXPECT_DOUBLE_EQ(countIn, 2.4);
    const auto countInTicks = ClickGrid::ticksAtConstantTempo(initial, countIn, 0.0);
    ASSERT_EQ(countInTicks.size(), 6u);
    EXPECT_EQ(countInTicks[0], (ClickTick{0, Kind::accent, 1, 1}));

    // A first beat that ramps into the next change.
    const auto rampFirst = ClickGrid::segments(late, {change(1, 1, 90, true), change(2, 8, 130)});
    EXPECT_EQ(rampFirst.at(0).rampToBPM, 130);

    // A time exactly on a change belongs to the segment that starts there, and a time before the
    // first beat still maps to segment 0.
    EXPECT_EQ(ClickGrid::segmentIndex(base, rampOnA, 5), 0);
    EXPECT_EQ(ClickGrid::segmentIndex(base, rampOnA, 10), 1);
    EXPECT_EQ(ClickGrid::segmentIndex(base, rampOnA, 99), 2);
    EXPECT_EQ(ClickGrid::segmentIndex(late, {}, 0.5), 0);
}

TEST(ClickGrid, ARampReachesTheNextTempoAtTheNextChange) {
    const ClickSettings base = clickAt(120, 4, 1, 10);
    // The change at 0 s lies before the first beat at 10 s, so it makes the first segment itself a
    // ramp. Tempo rises linearly in time from 2 to 7/3 beats a second over 10 s, so t seconds in,
    // 2t + t²/60 beats have passed. At t = 0.4979 that is 1 beat, at t = 9.7137 it is 21.
    const auto all = ClickGrid::ticks(base, {change(1, 0, 120, true), change(2, 20, 140)}, 22);
    const auto rampEnd = std::find_if(all.begin(), all.end(), [](const ClickTick& t) { return t.seconds >= 20; });
    // The ramp holds 130 bpm on average, or 21.67 beats in 10 s, so beats 0 to 21 come before the
    // change.
    ASSERT_EQ(rampEnd - all.begin(), 22);
    EXPECT_EQ(all[0].seconds, 10.0);
    EXPECT_NEAR(all[1].seconds, 10.4979, 5e-5);
    EXPECT_NEAR(all[2].seconds, 10.9918, 5e-5);
    EXPECT_NEAR(all[21].seconds, 19.7137, 5e-5);
    // Beat index 21 is five full bars of four and one beat more.
    EXPECT_EQ(all[21].bar, 6);
    EXPECT_EQ(all[21].beat, 2);
    EXPECT_EQ(*rampEnd, (ClickTick{20, Kind::accent, 7, 1})); // a new bar at the change

    // Subdivisions of a ramp fall between its beats.
    const auto subdivided = ClickGrid::rampTicks(clickAt(120, 4, 2), 140, 10, 20);
    ASSERT_GT(subdivided.size(), 3u);
    EXPECT_EQ(subdivided[1].kind, Kind::subdivision);
    EXPECT_GT(subdivided[1].seconds, subdivided[0].seconds);
    EXPECT_LT(subdivided[1].seconds, subdivided[2].seconds);
    // A ramp of no length has no ticks and must not divide by its duration.
    EXPECT_TRUE(ClickGrid::rampTicks(clickAt(120), 140, 20, 20).empty());
}

TEST(ClickGrid, EverySegmentStartsANewBar) {
    // 120 bpm 4/4: bar 5 is begun at 8.0 s and cut short by the change at 8.6 s.
    const auto all = ClickGrid::ticks(clickAt(120), {change(1, 8.6, 90, false, 3)}, 10);
    const auto next = std::find_if(all.begin(), all.end(), [](const ClickTick& t) { return t.seconds >= 8.6; });
    // Must stop the test, since the next lines dereference the iterator and its predecessor.
    ASSERT_NE(next, all.end());
    EXPECT_EQ(*(next - 1), (ClickTick{8.5, Kind::beat, 5, 2}));
    EXPECT_EQ(*next, (ClickTick{8.6, Kind::accent, 6, 1}));
    EXPECT_EQ(all.back().bar, 6); // 3/4 at 90 bpm: 8.6, 9.2666…, 9.9333…
    EXPECT_EQ(all.back().beat, 3);

    // A segment that starts where the next one starts gives no ticks.
    const auto same = ClickGrid::ticks(clickAt(120), {change(1, 4, 90), change(2, 4, 150)}, 5);
    // Both changes fall on 4 s, so only the 150 bpm one sounds: 4.0, 4.4 and 4.8 s. The empty 90
    // bpm segment uses up no bar number, and bar 3 follows the two bars before 4 s.
    EXPECT_EQ(std::count_if(same.begin(), same.end(), [](const ClickTick& t) { return t.seconds >= 4; }), 3);
    expectTick(same.back(), 4.8, Kind::beat, 3, 3); // 150 bpm from 4 s, bars on from the first segment
}

TEST(ClickGrid, LeadInFromTheFileStartNumbersBarsByFloorDivision) {
    // With the first beat at 1.2 s the grid is carried back to the file start: beats at 0.7 and
    // 0.2 s, the next one back being before zero. Their indices are -1 and -2, and floor division
    // by 4 puts both in bar 0, as beats 4 and 3. Division that truncates towards zero would put
    // them in bar 1.
    const ClickSettings settings = clickAt(120, 4, 2, 1.2, true);
    const auto all = ClickGrid::ticks(settings, std::vector<SongMarker>{}, 1.6);
    ASSERT_EQ(all.size(), 6u);
    expectTick(all[0], 0.2, Kind::beat, 0, 3);
    expectTick(all[1], 0.45, Kind::subdivision, 0, 3);
    expectTick(all[2], 0.7, Kind::beat, 0, 4);
    expectTick(all[3], 0.95, Kind::subdivision, 0, 4);
    expectTick(all[4], 1.2, Kind::accent, 1, 1);
    expectTick(all[5], 1.45, Kind::subdivision, 1, 1);
    EXPECT_TRUE(ClickGrid::leadInTicks(settings, 0).empty());

    // Further back the bars go below zero: 3/4 at 120 bpm, first beat at 4.1 s.
    const auto longLeadIn = ClickGrid::leadInTicks(clickAt(120, 3), 4.1);
    ASSERT_EQ(longLeadIn.size(), 8u);
    expectTick(longLeadIn.front(), 0.1, Kind::beat, -2, 2);
    expectTick(longLeadIn[1], 0.6, Kind::beat, -2, 3);
    expectTick(longLeadIn[2], 1.1, Kind::accent, -1, 1);
    expectTick(longLeadIn.back(), 3.6, Kind::beat, 0, 3);
}

TEST(ClickGrid, PositionAndCountIn) {
    const ClickSettings settings = clickAt(120, 4, 1, 1);
    // 2.6 s after the first beat is 5.2 beats, so beat index 5 is sounding: bar 2, beat 2.
    EXPECT_EQ(ClickGrid::position(settings, 3.6), (ClickGrid::BarBeat{2, 2}));
    EXPECT_EQ(ClickGrid::position(settings, 1), (ClickGrid::BarBeat{1, 1}));
    EXPECT_FALSE(ClickGrid::position(settings, 0.999));
    EXPECT_FALSE(ClickGrid::position(settings, std::nan("")));
    EXPECT_FALSE(ClickGrid::position(settings, kInfinity));
    // Finite, but its beat index would not fit a 64-bit integer, so there is no position.
    EXPECT_FALSE(ClickGrid::position(settings, 1e300));
    EXPECT_DOUBLE_EQ(ClickGrid::countInSeconds(clickAt(120), 2), 4.0);
    EXPECT_EQ(ClickGrid::countInSeconds(clickAt(120), -1), 0);
    EXPECT_DOUBLE_EQ(ClickGrid::countInSeconds(clickAt(120, 6, 1, 0, false, 8), 1), 1.5);
}

TEST(ClickGrid, TickListsStayBoundedForCorruptOrHugeTimes) {
    // An eighth at 300 bpm lasts 0.1 s, and four subdivisions make it 0.025 s a tick.
    const ClickSettings dense = clickAt(300, 4, 4, 0, false, 8); // 40 ticks a second
    EXPECT_LE(ClickGrid::ticksAtConstantTempo(dense, kInfinity).size(), ClickGrid::maxTicks);
    // A ramp into a change at a corrupt time, then a segment without end.
    EXPECT_LE(ClickGrid::ticks(dense, {change(1, 5, 60, true), change(2, 1e200, 90)}, kInfinity).size(),
              ClickGrid::maxTicks);
    // About 4e16 ticks would fit before this first beat; the list is cut short but must not come
    // back empty.
    const auto leadIn = ClickGrid::leadInTicks(clickAt(300, 4, 4, 0, true, 8), 1e15);
    EXPECT_LE(leadIn.size(), ClickGrid::maxTicks);
    EXPECT_FALSE(leadIn.empty());
    // An hour at the densest grid is complete.
    EXPECT_EQ(ClickGrid::ticksAtConstantTempo(dense, 3600.0).size(), std::size_t{3600 * 40});
}

// The grid has a beat every 0.5 s from firstBeat. For 2.1 s the neighbours are 1.8 and 2.3, and
// 2.3 is nearer. The result must also stay at or after zero and before the next change.
TEST(ClickGrid, BarOnePutsTheFirstBeatOnTheNearestGridBeat) {
    const struct {
        double firstBeat;
        std::vector<SongMarker> markers;
        double near, expected;
    } cases[] = {
        {0.3, {}, 2.1, 2.3},
        {0.3, {}, -5, 0.3}, // before the file start: moved up onto the grid
        {0.3, {change(1, 5, 90)}, 4.75, 4.8},
        {0.1, {change(1, 5, 90)}, 4.9, 4.6}, // 5.1 lies in the next segment: one beat back
        {0.3, {change(1, 5, 90)}, 6, 0.3},   // in a later segment: unchanged
        {0.3, {}, std::nan(""), 0.3},
    };
    for (const auto& c : cases) {
        const ClickSettings settings = clickAt(120, 4, 1, c.firstBeat);
        EXPECT_NEAR(ClickGrid::barOne(settings, c.markers, c.near).firstBeatSeconds, c.expected, 1e-9) << c.near;
    }
    // A hostile time still ends within the first beat of the file.
    const double hostile = ClickGrid::barOne(clickAt(120, 4, 1, 0.3), {}, -1e300).firstBeatSeconds;
    EXPECT_GE(hostile, 0);
    EXPECT_LT(hostile, 0.5);
}

TEST(ClickGrid, ShiftingASegment) {
    const ClickSettings settings = clickAt(120, 4, 1, 1);
    const std::vector<SongMarker> markers{SongMarker(testId(9), "Intro", "", 0, 3, std::nullopt), change(1, 10, 90),
                                          change(2, 20, 140)};
    const double bar = settings.barSeconds();

    // 1 - 1.1 = -0.1 lies before the file start, so the first beat moves on by a whole bar of 2 s
    // to 1.9, which keeps the bar lines where the shift put them.
    EXPECT_NEAR(ClickGrid::shifted(settings, markers, 0, -1.1).settings.firstBeatSeconds, bar - 0.1, 1e-12);
    EXPECT_NEAR(ClickGrid::shifted(settings, markers, 0, 0.25).settings.firstBeatSeconds, 1.25, 1e-12);
    EXPECT_GE(ClickGrid::shifted(settings, markers, 0, -1e300).settings.firstBeatSeconds, 0);

    // A moved change stays 0.01 s clear of its neighbours: segment 1 is held between 1.01, just
    // after the first beat, and 19.99. Segment 2 has no change after it, so it may move to 120 s.
    // An index without a segment, or a NaN offset, leaves the times as they were.
    const struct {
        std::int64_t segment;
        double offset;
        double markerTime; // of the change first at 10 s
        double laterTime;  // of the change first at 20 s
    } cases[] = {
        {1, -2.5, 7.5, 20}, {1, -20, 1.01, 20}, {1, 30, 19.99, 20}, {2, -15, 10, 10.01},
        {2, 100, 10, 120},  {3, 5, 10, 20},     {-1, 5, 10, 20},    {1, std::nan(""), 10, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.segment << " by " << c.offset);
        const auto edit = ClickGrid::shifted(settings, markers, c.segment, c.offset);
        EXPECT_EQ(edit.settings, settings);
        // Index 0 is the intro marker, which carries no click change and must not move with the
        // segment.
        EXPECT_NEAR(edit.markers[1].timeSeconds, c.markerTime, 1e-12);
        EXPECT_NEAR(edit.markers[2].timeSeconds, c.laterTime, 1e-12);
        EXPECT_EQ(edit.markers[0], markers[0]);
    }
}

TEST(ClickGrid, StretchingASegment) {
    const ClickSettings settings = clickAt(120, 4, 1, 0);
    const std::vector<SongMarker> markers{change(1, 10, 120), change(2, 30, 120, true), change(3, 40, 100)};

    // The arguments after the segment are the anchor, the grabbed time and where it is dragged.
    // The distance from the anchor grows from 2 s to 2.4 s, a factor of 1.2, so 120 bpm becomes
    // 100 and the first beat goes to 1 - 1 * 1.2 = -0.2.
    const auto first = ClickGrid::stretched(settings, markers, 0, 1, 3, 3.4);
    ASSERT_TRUE(first);
    EXPECT_DOUBLE_EQ(first->bpm, 100);
    EXPECT_DOUBLE_EQ(first->settings.bpm, 100);
    EXPECT_NEAR(first->settings.firstBeatSeconds, 2.2, 1e-12); // -0.2 moved on by one bar of 2.4 s
    EXPECT_EQ(first->markers, markers);

    const auto later = ClickGrid::stretched(settings, markers, 1, 12, 14, 14.4);
    ASSERT_TRUE(later);
    // The same factor of 1.2, but for a later segment the tempo and start live in its marker: 12 -
    // 2 * 1.2 = 9.6 s. The settings stay untouched.
    EXPECT_DOUBLE_EQ(later->markers[0].click->bpm, 100);
    EXPECT_NEAR(later->markers[0].timeSeconds, 9.6, 1e-12);
    EXPECT_EQ(later->settings, settings);

    const auto slowest = ClickGrid::stretched(settings, markers, 0, 0, 0.5, 2.0);
    ASSERT_TRUE(slowest);
    // The distance grows fourfold, from 0.5 s to 2 s, and 120 / 4 = 30 bpm is still accepted.
    EXPECT_DOUBLE_EQ(slowest->bpm, 30);

    // Each of these gives no edit at all, rather than one held to a limit as when shifting.
    const struct {
        std::int64_t segment;
        double anchor, grab, to;
    } refused[] = {
        {0, 1, 1.2, 2},     // less than half a beat apart
        {0, 0, 0.5, 0.199}, // 301.5 bpm
        {0, 0, 2, -1},      // the grabbed beat dragged behind the anchor
        {2, 32, 34, 35},    // a ramping segment
        {4, 0, 2, 3},       // no such segment
        {0, std::nan(""), 2, 3},
    };
    for (const auto& c : refused)
        EXPECT_FALSE(ClickGrid::stretched(settings, markers, c.segment, c.anchor, c.grab, c.to)) << c.segment;
}

} // namespace
} // namespace cadenzio
