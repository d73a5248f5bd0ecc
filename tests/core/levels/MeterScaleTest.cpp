/*
 * Checks the conversion between levels and meter positions, the limits of clipping and of the
 * colour zones, and the range and gain of the output trim. The scale is a chain of straight pieces
 * from −60 dB at 0 to 0 dB at 1, tried in both directions. NaN falls to the bottom of the meter,
 * but in the trim it becomes 0 dB, a gain of 1 that leaves the level unchanged.
 */
#include "core/levels/MeterScale.hpp"
#include "core/levels/OutputTrim.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace cadenzio {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

TEST(MeterScaleTest, BreakpointsAndInterpolation) {
    // The breakpoints give the loud end more room: the 12 dB below the top take 0.385 of the
    // meter, the 12 dB above −48 take 0.09.
    const std::pair<double, double> cases[] = {
        {-70, 0},   {-60, 0}, {-48, 0.09}, {-36, 0.18}, {-18, 0.45}, {-12, 0.615}, {-6, 0.78},
        {-3, 0.89}, {0, 1},   {3, 1},      {nan, 0},    {-inf, 0},   {inf, 1},
    };
    for (const auto& [decibels, position] : cases) {
        SCOPED_TRACE(decibels);
        EXPECT_NEAR(MeterScale::positionFromDecibels(decibels), position, 1e-12);
        // Levels outside this range share the position of an end, so they cannot be recovered from
        // it. NaN fails both comparisons and is passed over too.
        if (decibels >= -60 && decibels <= 0) {
            EXPECT_NEAR(MeterScale::decibelsFromPosition(position), decibels, 1e-12);
        }
    }
    // 0.9 lies on the piece from 0.89 to 1, which spans 3 dB: −3 + 3 · 0.01 / 0.11 = −2.727.
    EXPECT_NEAR(MeterScale::decibelsFromPosition(0.9), -2.7272727272727275, 1e-12);
    EXPECT_EQ(MeterScale::decibelsFromPosition(-0.5), -60);
    EXPECT_EQ(MeterScale::decibelsFromPosition(nan), -60);
    EXPECT_EQ(MeterScale::decibelsFromPosition(1.5), 0);
}

TEST(MeterScaleTest, PeaksAndPostFaderPosition) {
    EXPECT_EQ(MeterScale::decibelsFromLinearPeak(0), -60);
    EXPECT_EQ(MeterScale::decibelsFromLinearPeak(inf), -60);
    EXPECT_NEAR(MeterScale::decibelsFromLinearPeak(1e-4), -80, 1e-12); // no lower limit
    EXPECT_EQ(MeterScale::positionFromLinearPeak(-1), 0);
    EXPECT_NEAR(MeterScale::positionFromLinearPeak(0.5), MeterScale::positionFromDecibels(-6.020599913279624), 1e-15);

    // 0.78 is −6 dB and half the gain takes off 6.02 dB more, so the result lies just under the
    // −12 dB breakpoint at 0.615.
    EXPECT_NEAR(MeterScale::positionFromPreFaderPosition(0.78, 0.5), 0.61443, 1e-5);
    EXPECT_EQ(MeterScale::positionFromPreFaderPosition(1.2, 1), 1);
    // The first pair names its type because the bare braces after it cannot give the list an
    // element type.
    for (auto [position, gain] : {std::pair{0.0, 1.0}, {0.5, 0.0}, {0.5, nan}, {0.5, inf}, {nan, 1.0}})
        EXPECT_EQ(MeterScale::positionFromPreFaderPosition(position, gain), 0) << position << " " << gain;
}

TEST(MeterScaleTest, ClipZonesAndLabels) {
    EXPECT_TRUE(MeterScale::isClipping(1.0));
    // This value and the next lie on either side of −0.1 dB, a gain of about 0.98855.
    EXPECT_TRUE(MeterScale::isClipping(0.98856));
    EXPECT_FALSE(MeterScale::isClipping(0.98854));
    EXPECT_FALSE(MeterScale::isClipping(0.98));
    EXPECT_FALSE(MeterScale::isClipping(0));
    EXPECT_FALSE(MeterScale::isClipping(inf));

    using MeterScale::Zone;
    // A limit belongs to the louder zone: exactly −12 is yellow and exactly −3 is red.
    const std::pair<double, Zone> zones[] = {
        {-12.01, Zone::green}, {-12, Zone::yellow}, {-3.01, Zone::yellow}, {-3, Zone::red}, {nan, Zone::green}};
    for (const auto& [decibels, zone] : zones) EXPECT_EQ(MeterScale::zone(decibels), zone) << decibels;

    const std::pair<double, std::string> labels[] = {{0, "0"}, {-0.4, "0"}, {-6, "-6"}, {-36, "-36"}};
    for (const auto& [decibels, text] : labels) EXPECT_EQ(MeterScale::label(decibels), text);
}

TEST(OutputTrimTest, RangeAndGain) {
    // Infinity is not pulled to the nearest limit like 20, which becomes 12; it counts as unusable
    // and gives 0.
    const std::pair<double, double> clamps[] = {{-30, -24}, {20, 12}, {inf, 0}, {nan, 0}, {-3.5, -3.5}};
    for (const auto& [given, kept] : clamps) EXPECT_EQ(OutputTrim::clamped(given), kept) << given;
    EXPECT_EQ(OutputTrim::linearGain(nan), 1);
    EXPECT_EQ(OutputTrim::linearGain(-inf), 1);
    EXPECT_NEAR(OutputTrim::linearGain(-24), 0.063095734448019331, 1e-15);
    EXPECT_NEAR(OutputTrim::linearGain(12), 3.9810717055349722, 1e-14);
    // 40 dB is limited to 12 before the conversion, hence the same gain as above.
    EXPECT_NEAR(OutputTrim::linearGain(40), 3.9810717055349722, 1e-14);
}

} // namespace
} // namespace cadenzio
