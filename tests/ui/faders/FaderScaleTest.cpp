/*
 * Checks the volume and output trim scales in both directions: from a position on the travel, 0 at
 * the bottom and 1 at the top, to readout and gain, and from a gain or a decibel value back to a
 * position. The scales differ at the bottom, which is silence for volume but -24 dB for the trim,
 * and in where 0 dB lies. The last test places their marks on the large fader's travel.
 */
#include "ui/faders/FaderScale.hpp"
#include "ui/faders/LargeVolumeFaderLayout.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace cadenzio {
namespace {

const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

TEST(FaderScaleTest, ReadoutsAndGainsAlongBothScales) {
    struct Case {
        const FaderScale& scale;
        double position;
        const char* text;
        double gain;
    };
    const FaderScale& volume = FaderScale::volume();
    const FaderScale& trim = FaderScale::outputTrim();
    const Case cases[] = {
        {volume, 0, "\u2212\u221E", 0},
        {volume, 0.75, "0", 1},
        {volume, 1, "+10.0", std::pow(10.0, 0.5)},
        {volume, 0.5, "-20.0", 0.1},
        {volume, -1, "\u2212\u221E", 0},
        {trim, 0, "-24.0", std::pow(10.0, -24.0 / 20)},
        {trim, 2.0 / 3, "0", 1},
        {trim, 1, "+12.0", std::pow(10.0, 12.0 / 20)},
        {trim, 1.5, "+12.0", std::pow(10.0, 12.0 / 20)},
        {trim, nan, "-24.0", std::pow(10.0, -24.0 / 20)},
    };
    // Positions beyond the travel read as its nearer end, and one that is not a number reads as
    // the bottom. Half way up the volume scale is -20 dB, a gain of 10^(-20/20) = 0.1.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale.maximumDecibels << " at " << c.position);
        EXPECT_EQ(c.scale.text(c.position), c.text);
        EXPECT_NEAR(c.scale.linearGain(c.position), c.gain, 1e-12);
    }
}

TEST(FaderScaleTest, GainsOutsideTheRangeSitAtTheEnds) {
    const FaderScale& volume = FaderScale::volume();
    for (double gain : {0.0, -1.0, nan, inf}) EXPECT_EQ(volume.positionOfLinearGain(gain), 0) << gain;
    EXPECT_EQ(volume.positionOfLinearGain(100), 1);
    EXPECT_DOUBLE_EQ(volume.positionOfLinearGain(1), 0.75);
    // positionOf takes decibels, and a value that is not finite lands on 0 dB here, 24 dB up a
    // range of 36. That differs from positionOfLinearGain above, which sends such gains to the
    // bottom.
    EXPECT_EQ(FaderScale::outputTrim().positionOf(nan), 24.0 / 36);
    EXPECT_EQ(FaderScale::outputTrim().positionOf(-inf), 24.0 / 36);
    EXPECT_EQ(FaderScale::outputTrim().positionOf(-30), 0);
    EXPECT_EQ(FaderScale::outputTrim().positionOf(40), 1);
}

TEST(FaderScaleTest, MarksAndTheirHeightsOnTheTravel) {
    struct Mark {
        const char* label;
        double fromTop;
    };
    const LargeVolumeFaderLayout row(0);
    auto check = [&](const FaderScale& scale, std::vector<Mark> expected) {
        const auto marks = row.marks(scale);
        ASSERT_EQ(marks.size(), expected.size());
        for (std::size_t i = 0; i < marks.size(); ++i) {
            SCOPED_TRACE(expected[i].label);
            EXPECT_EQ(marks[i].label, expected[i].label);
            // Heights count down from the top of a 300 pt travel: the trim's 0 dB sits at 24/36 of
            // the way up, so (1 - 24/36) * 300 = 100 from the top.
            EXPECT_NEAR(marks[i].tick.midY() - LargeVolumeFaderLayout::travelTop, expected[i].fromTop, 1e-9);
            EXPECT_EQ(marks[i].tick.width, marks[i].isUnity ? 10 : 6);
        }
    };
    check(FaderScale::volume(), {{"+10", 0},
                                 {"+5", 37.5},
                                 {"0", 75},
                                 {"-5", 93.75},
                                 {"-10", 112.5},
                                 {"-20", 150},
                                 {"-30", 187.5},
                                 {"-40", 225},
                                 {"-50", 262.5},
                                 {"\u2212\u221E", 300}});
    check(FaderScale::outputTrim(),
          {{"+12", 0}, {"+6", 50}, {"0", 100}, {"-6", 150}, {"-12", 200}, {"-18", 250}, {"-24", 300}});
}

} // namespace
} // namespace cadenzio
