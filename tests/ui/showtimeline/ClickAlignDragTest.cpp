#include "ui/showtimeline/ClickAlignDrag.hpp"

#include "core/click/ClickGrid.hpp"
#include "ui/showtimeline/ShowTimelineFixtures.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace cadenzio {
namespace {

constexpr ControlModifiers plain{};
constexpr ControlModifiers option{true, false};
constexpr ControlModifiers shift{false, true};

/// A click track of 120 bpm in 4/4 from 0.5 s on a 100 s timeline 1000 pt wide
/// (0.1 s per point), with a change to 90 bpm at 60.5 s.
struct Aligning {
    ClickAlignDrag drag;
    ClickAlignDrag::Lane lane{Uuid::random(),
                              test::clickAt(120, 4, 0.5),
                              {SongMarker(Uuid::random(), "", "", 0, 60.5, ClickChange(90, 4, 4, false))},
                              100,
                              1000};
    struct Report {
        Uuid track;
        ClickSettings settings;
        std::vector<SongMarker> markers;
    };
    std::vector<Report> reports;

    void end() {
        drag.ended(lane,
                   [this](const Uuid& track, const ClickSettings& settings, const std::vector<SongMarker>& markers) {
                       reports.push_back({track, settings, markers});
                   });
    }
    /// A drag from `startX` through the translations, ended after the last.
    void dragThrough(double startX, const std::vector<double>& translations, ControlModifiers modifiers = plain) {
        for (const double translation : translations) drag.changed(lane, startX, translation, modifiers);
        end();
    }
};

TEST(ClickAlignDragTest, APlainDragMovesTheWholeGridAsTheCoreShiftsIt) {
    Aligning aligning;
    // Grabbed at 10.3 s: the nearest beat is 10.5 s; 10 pt right is 1 s later.
    aligning.drag.changed(aligning.lane, 103, 4, plain);
    aligning.drag.changed(aligning.lane, 103, 10, plain);
    const ClickAlignPreview* preview = aligning.drag.preview(aligning.lane.trackID);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->grab, 10.5);
    EXPECT_EQ(preview->segment, 0);
    EXPECT_EQ(preview->label, "+1000 ms");
    EXPECT_FALSE(aligning.drag.pinX(aligning.lane.trackID, 1000, 100));
    aligning.end();
    EXPECT_FALSE(aligning.drag.preview());
    ASSERT_EQ(aligning.reports.size(), 1u);
    const ClickGrid::GridEdit expected = ClickGrid::shifted(aligning.lane.settings, aligning.lane.markers, 0, 1.0);
    EXPECT_EQ(aligning.reports[0].track, aligning.lane.trackID);
    EXPECT_EQ(aligning.reports[0].settings, expected.settings);
    EXPECT_DOUBLE_EQ(aligning.reports[0].settings.firstBeatSeconds, 1.5);
    EXPECT_EQ(aligning.reports[0].markers, aligning.lane.markers);
    EXPECT_DOUBLE_EQ(*aligning.drag.anchor(aligning.lane.trackID), 11.5) << "the grabbed beat where it was dropped";
    EXPECT_DOUBLE_EQ(*aligning.drag.pinX(aligning.lane.trackID, 1000, 100), 115 - 4);

    // A drag in the later segment moves the marker that starts it, 10 pt left.
    aligning.dragThrough(700, {-5, -10});
    ASSERT_EQ(aligning.reports.size(), 2u);
    const ClickGrid::GridEdit later = ClickGrid::shifted(aligning.lane.settings, aligning.lane.markers, 1, -1.0);
    EXPECT_EQ(aligning.reports[1].settings, aligning.lane.settings);
    EXPECT_EQ(aligning.reports[1].markers, later.markers);
    EXPECT_DOUBLE_EQ(aligning.reports[1].markers[0].timeSeconds, 59.5);
}

TEST(ClickAlignDragTest, OptionMakesTheMovementThatFollowsFine) {
    Aligning held;
    held.dragThrough(103, {10}, option);
    ASSERT_EQ(held.reports.size(), 1u);
    EXPECT_DOUBLE_EQ(held.reports[0].settings.firstBeatSeconds, 0.51);

    Aligning label;
    label.drag.changed(label.lane, 103, 10, option);
    EXPECT_EQ(label.drag.preview()->label, "+10 ms \u00b7 fine");

    // Option pressed in mid-drag changes only the rate of what follows: 5 pt coarse, 5 pt fine.
    Aligning switched;
    switched.drag.changed(switched.lane, 103, 5, plain);
    switched.drag.changed(switched.lane, 103, 10, option);
    EXPECT_DOUBLE_EQ(switched.drag.preview()->delta, 0.5 + 0.005);
}

TEST(ClickAlignDragTest, ADragBackToItsStartReportsNothing) {
    Aligning aligning;
    aligning.dragThrough(103, {10, 30, 0.001});
    EXPECT_TRUE(aligning.reports.empty());
    EXPECT_FALSE(aligning.drag.preview());
    EXPECT_FALSE(aligning.drag.anchor(aligning.lane.trackID));
}

TEST(ClickAlignDragTest, AShiftDragChangesTheTempoAroundTheAnchor) {
    // Without an aligned beat the segment's start (0.5 s) stays; the beat at 20.5 s
    // (40 beats on) lands 1 s later.
    Aligning aligning;
    aligning.dragThrough(205, {4, 10}, shift);
    ASSERT_EQ(aligning.reports.size(), 1u);
    const auto expected = ClickGrid::stretched(aligning.lane.settings, aligning.lane.markers, 0, 0.5, 20.5, 21.5);
    ASSERT_TRUE(expected);
    EXPECT_EQ(aligning.reports[0].settings, expected->settings);
    EXPECT_NEAR(aligning.reports[0].settings.bpm, 120.0 * 20 / 21, 1e-9);

    // The next Shift-drag keeps that beat (now 21.5 s) fixed, and its pin stays meanwhile.
    aligning.lane.settings = aligning.reports[0].settings;
    aligning.drag.changed(aligning.lane, 405, 10, shift);
    const ClickAlignPreview* preview = aligning.drag.preview(aligning.lane.trackID);
    ASSERT_NE(preview, nullptr);
    EXPECT_DOUBLE_EQ(preview->anchor, 21.5);
    EXPECT_TRUE(aligning.drag.pinX(aligning.lane.trackID, 1000, 100));
    EXPECT_EQ(preview->label.substr(preview->label.size() - 4), " BPM");
}

TEST(ClickAlignDragTest, AStretchWithoutAValidTempoLeavesTheGridAndReportsNothing) {
    // Grabbing the segment's own start (n = 0), or asking for more than 300 bpm.
    for (const auto& [startX, translation] : {std::pair{5.0, 10.0}, {25.0, -19.0}}) {
        Aligning aligning;
        aligning.drag.changed(aligning.lane, startX, translation, shift);
        ASSERT_TRUE(aligning.drag.preview());
        EXPECT_EQ(aligning.drag.preview()->label, "") << startX;
        EXPECT_EQ(aligning.drag.preview()->settings, aligning.lane.settings);
        aligning.end();
        EXPECT_TRUE(aligning.reports.empty()) << startX;
    }
}

TEST(ClickAlignDragTest, ARememberedBeatIsTheAnchorOnlyWhereItStillFits) {
    Aligning aligning;
    // The anchor a Shift-drag from there would keep; the drag goes back and reports nothing.
    const auto anchorOf = [&](double startX) {
        aligning.drag.changed(aligning.lane, startX, 10, shift);
        const double anchor = aligning.drag.preview()->anchor;
        aligning.dragThrough(startX, {0}, shift);
        return anchor;
    };
    EXPECT_DOUBLE_EQ(anchorOf(305), 0.5) << "nothing aligned yet: the segment's start";
    aligning.dragThrough(103, {10}); // the beat at 10.5 s dropped at 11.5 s; the grid starts at 1.5 s
    aligning.lane.settings = aligning.reports.back().settings;
    EXPECT_DOUBLE_EQ(anchorOf(305), 11.5) << "same segment, far enough from the grabbed beat";
    EXPECT_DOUBLE_EQ(anchorOf(800), 60.5) << "another segment: that segment's start";
    EXPECT_DOUBLE_EQ(anchorOf(115), 1.5) << "closer than 0.05 s to the grabbed beat";

    // Dragged before the song's start, the remembered beat is negative and not used.
    aligning.dragThrough(15, {-16});
    aligning.lane.settings = aligning.reports.back().settings;
    EXPECT_DOUBLE_EQ(*aligning.drag.anchor(aligning.lane.trackID), 1.5 - 1.6);
    EXPECT_DOUBLE_EQ(anchorOf(305), aligning.lane.settings.firstBeatSeconds);
    EXPECT_EQ(aligning.reports.size(), 2u);
}

TEST(ClickAlignDragTest, ADragOfAnotherTrackReplacesThePreview) {
    Aligning aligning;
    aligning.drag.changed(aligning.lane, 103, 10, plain);
    ClickAlignDrag::Lane other = aligning.lane;
    other.trackID = Uuid::random();
    aligning.drag.changed(other, 103, 20, plain);
    EXPECT_EQ(aligning.drag.preview()->trackID, other.trackID);
    EXPECT_DOUBLE_EQ(aligning.drag.preview()->delta, 2.0) << "begun afresh";
    aligning.end();
    EXPECT_TRUE(aligning.reports.empty()) << "the first track's drag has no preview to end";
    EXPECT_TRUE(aligning.drag.preview());
}

TEST(ClickAlignDragTest, AZeroWidthLaneIsIgnored) {
    Aligning aligning;
    aligning.lane.width = 0;
    aligning.drag.changed(aligning.lane, 0, 10, plain);
    EXPECT_FALSE(aligning.drag.preview());
}

} // namespace
} // namespace cadenzio
