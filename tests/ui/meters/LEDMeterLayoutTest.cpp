/*
 * Pins down the geometry that turns a meter rectangle into a stack of LED segments, and the rules
 * that decide which segments light and in which zone they lie. The tests build a layout through
 * LEDMeterLayout::of, which yields no value for a rectangle without an area, and then query it by
 * segment index. Index 0 is the lowest segment although y grows downwards. Lighting compares a
 * clamped level with a segment's centre, while the zone needs only the index.
 */
#include "ui/meters/LEDMeterLayout.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace cadenzio {
namespace {

TEST(LEDMeterLayoutTest, SegmentsFollowTheMetersHeightAndWidth) {
    struct Case {
        double width, height;
        int count;
        double step, gap, inset, segmentHeight;
    };
    // The counts are whole pitches of 2.5 or 3 pt, with at least one segment: 23 / 2.5 gives 9,
    // 100 / 3 gives 33. The step then stretches to fill the height. In the last case 0.3 − 0.5
    // would be negative, so the segment height is held at 0.5.
    const Case cases[] = {
        {10, 20, 8, 2.5, 0.5, 1, 2.0}, {10, 100, 33, 100.0 / 33, 1, 1, 100.0 / 33 - 1}, {10, 2, 1, 2, 0.5, 1, 1.5},
        {5, 60, 20, 3, 1, 0, 2},       {6, 23, 9, 23.0 / 9, 0.5, 1, 23.0 / 9 - 0.5},    {3, 0.3, 1, 0.3, 0.5, 0, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const auto layout = LEDMeterLayout::of({0, 0, c.width, c.height});
        ASSERT_TRUE(layout);
        EXPECT_EQ(layout->segmentCount(), c.count);
        EXPECT_DOUBLE_EQ(layout->step(), c.step);
        EXPECT_EQ(layout->gap(), c.gap);
        EXPECT_EQ(layout->inset(), c.inset);
        EXPECT_DOUBLE_EQ(layout->segmentHeight(), c.segmentHeight);
    }
}

TEST(LEDMeterLayoutTest, SegmentsStackFromTheBottomOfTheRectangle) {
    const auto layout = LEDMeterLayout::of({10, 20, 11, 100});
    ASSERT_TRUE(layout);
    const ViewRect bottom = layout->segment(0);
    EXPECT_DOUBLE_EQ(bottom.x, 11);
    EXPECT_DOUBLE_EQ(bottom.width, 9);
    EXPECT_DOUBLE_EQ(bottom.y, 120 - 100.0 / 33 + 0.5);
    const ViewRect top = layout->segment(32);
    // 33 steps of 100 / 33 climb from 120 to 20, plus half the gap; the tolerance absorbs the
    // rounding.
    EXPECT_NEAR(top.y, 20.5, 1e-9);
    EXPECT_EQ(layout->troughCornerRadius(), 2);
    EXPECT_EQ(LEDMeterLayout::of({0, 0, 3, 40})->troughCornerRadius(), 1);
}

TEST(LEDMeterLayoutTest, NothingIsLaidOutWithoutAnArea) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const ViewRect& rect : {ViewRect{0, 0, 0, 40}, ViewRect{0, 0, 10, 0}, ViewRect{0, 0, -3, 40},
                                 ViewRect{0, 0, nan, 40}, ViewRect{0, 0, 10, nan}})
        EXPECT_FALSE(LEDMeterLayout::of(rect)) << rect.width << " x " << rect.height;
}

TEST(LEDMeterLayoutTest, ASegmentLightsExactlyWhenTheLevelReachesItsCentre) {
    const auto layout = *LEDMeterLayout::of({0, 0, 10, 20}); // 8 segments
    auto litCount = [&](double level) {
        int lit = 0;
        for (int i = 0; i < layout.segmentCount(); ++i) lit += layout.isLit(i, LEDMeterLayout::clampedLevel(level));
        return lit;
    };
    EXPECT_EQ(litCount(0.5 / 8), 1);
    // The next double below the centre at 0.0625 leaves the segment dark, so the comparison must
    // include equality.
    EXPECT_EQ(litCount(std::nextafter(0.5 / 8, 0.0)), 0);
    EXPECT_EQ(litCount(3.5 / 8), 4);
    EXPECT_EQ(litCount(0), 0);
    EXPECT_EQ(litCount(-0.2), 0);
    EXPECT_EQ(litCount(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(litCount(1), 8);
    EXPECT_EQ(litCount(1.7), 8);
}

TEST(LEDMeterLayoutTest, ZonesDependOnlyOnWhereASegmentSits) {
    // 100 segments: yellow from −12 dB (about 61.5 % of the height), red from −3 dB (89 %).
    const auto layout = *LEDMeterLayout::of({0, 0, 10, 300});
    ASSERT_EQ(layout.segmentCount(), 100);
    EXPECT_EQ(layout.zone(60), MeterScale::Zone::green);
    // Segment 61 spans 61 to 62 % and contains the yellow boundary, so it is stepped over.
    EXPECT_EQ(layout.zone(62), MeterScale::Zone::yellow);
    EXPECT_EQ(layout.zone(88), MeterScale::Zone::yellow);
    EXPECT_EQ(layout.zone(89), MeterScale::Zone::red);
    EXPECT_EQ(layout.zone(99), MeterScale::Zone::red);
}

} // namespace
} // namespace cadenzio
