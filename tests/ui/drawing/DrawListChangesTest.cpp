/*
 * Compares two versions of a draw list and checks the rectangles given for repainting: for a
 * changed item, the place it had and then the place it has now. The plain list needs text metrics
 * to size its texts and gives no value at all when the lists differ in length or in an item's
 * kind. The lane list needs no metrics, since a label counts by its box.
 */
#include "ui/drawing/DrawListChanges.hpp"
#include "ui/lanes/LaneDrawListChanges.hpp"
#include "ui/support/FixedTextMetrics.hpp"

#include <gtest/gtest.h>

namespace cadenzio {
namespace {

constexpr RgbaColor white{1, 1, 1, 1};
constexpr RgbaColor red{1, 0, 0, 1};

TEST(DrawListChanges, APlaceForWhatChangedBeforeAndAfterAndNoneForAnotherMakeUp) {
    test::FixedTextMetrics metrics;
    const DrawFill background{{0, 0, 300, 40}, white};
    const DrawText clock{{10, 30}, "0:01", DrawFont{20}, red};
    DrawText later = clock;
    later.text = "0:02";
    const DrawList before{background, clock};
    const DrawList after{background, later};

    EXPECT_EQ(DrawListChanges::of(before, before, metrics), std::vector<DrawRect>{}) << "nothing changed";
    // The text's line from its top: 0.8 of the size above the baseline, half the size per character.
    const DrawRect line{10, 14, 40, 20};
    // The baseline at 30 less 16 puts the top at 14, and four characters of 10 make the width 40.
    // Both texts have four characters, so the same rectangle comes twice: equal places are not
    // merged.
    EXPECT_EQ(DrawListChanges::of(before, after, metrics), (std::vector<DrawRect>{line, line}));
    EXPECT_EQ(DrawListChanges::of(before, DrawList{background}, metrics), std::nullopt) << "another length";
    EXPECT_EQ(DrawListChanges::of(before, DrawList{background, DrawFill{{10, 10, 5, 5}, red}}, metrics), std::nullopt)
        << "another kind of item";
}

TEST(LaneDrawListChanges, AMovingPlayheadGivesWhereItWasAndWhereItIs) {
    const LaneFill region{{0, 0, 900, 64}, white};
    const LaneFill playhead{{100, 0, 2, 64}, red};
    LaneFill moved = playhead;
    moved.rect.x = 103;
    const LaneLabel label{{{8, 44, 40, 14}, white, 3}, DrawText{{12, 55}, "0:00", DrawFont{10}, red}};
    const LaneDrawList before{region, playhead, label};
    const LaneDrawList after{region, moved, label};
    EXPECT_EQ(LaneDrawListChanges::of(before, after), (std::vector<DrawRect>{playhead.rect, moved.rect}));

    LaneLabel relabelled = label;
    relabelled.text.text = "0:01";
    EXPECT_EQ(LaneDrawListChanges::of(before, LaneDrawList{region, playhead, relabelled}),
              (std::vector<DrawRect>{label.box.rect, label.box.rect}))
        << "a label by its box";
    const LanePathStroke stroke{{LanePolyline{{{10, 5}, {30, 25}}}}, red, 2};
    LanePathStroke shifted = stroke;
    shifted.path[0].points[1] = {40, 25};
    // Half the line width of 2 widens the points' bounds by 1 on each side: 10 to 30 becomes 9 to
    // 31, a width of 22, and 10 to 40 becomes 9 to 41, a width of 32.
    EXPECT_EQ(LaneDrawListChanges::of(LaneDrawList{stroke}, LaneDrawList{shifted}),
              (std::vector<DrawRect>{{9, 4, 22, 22}, {9, 4, 32, 22}}))
        << "a path by its points and half its line";
}

} // namespace
} // namespace cadenzio
