/*
 * Checks the conversions between fader position, decibels and linear gain against tabulated
 * values. The travel from 0 to 1 covers −60 to +10 dB with 0 dB at three quarters, and its bottom
 * stands for silence. The tests follow the mapping forward and back, then the texts made from it,
 * then the nudge and drag steps that move a fader.
 */
#include "core/levels/FaderLaw.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace cadenzio {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

TEST(FaderLawTest, PositionsMapToDecibelsAndGains) {
    struct Case {
        double position;
        double decibels;
        double gain;
    };
    // The points lie on two straight lines that meet at 0.75: below it 80 dB per unit of travel
    // (0.25 gives −60 + 20 = −40), above it 40 dB per unit (0.875 gives 5).
    const Case cases[] = {
        {0, -60, 0},
        {0.25, -40, 0.01},
        {0.5, -20, 0.1},
        {0.75, 0, 1},
        {0.875, 5, 1.7782794100389228},
        {1, 10, FaderLaw::maximumLinearGain},
        {1.3, 10, FaderLaw::maximumLinearGain},
        {-0.2, -60, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_NEAR(FaderLaw::decibelsFromNormalizedPosition(c.position), c.decibels, 1e-12);
        // −60 dB taken literally would be a gain of 0.001, so the expected 0 shows that the bottom
        // is treated apart from the formula.
        EXPECT_NEAR(FaderLaw::linearGainFromNormalizedPosition(c.position), c.gain, 1e-12);
    }
    // The top is exactly the stated maximum gain, and the bottom exactly silence.
    EXPECT_EQ(FaderLaw::linearGainFromNormalizedPosition(1), FaderLaw::maximumLinearGain);
    EXPECT_EQ(FaderLaw::linearGainFromNormalizedPosition(0), 0.0);
}

TEST(FaderLawTest, PositionThatIsNotFiniteIsSilenceNeverFullBoost) {
    for (double position : {nan, inf, -inf}) {
        SCOPED_TRACE(position);
        EXPECT_EQ(FaderLaw::decibelsFromNormalizedPosition(position), -60);
        EXPECT_EQ(FaderLaw::linearGainFromNormalizedPosition(position), 0.0);
    }
    // −60 dB itself already counts as silence, and so does positive infinity, which is not capped
    // to the maximum gain.
    for (double decibels : {nan, inf, -inf, -60.0, -75.0}) EXPECT_EQ(FaderLaw::linearGainFromDecibels(decibels), 0.0);
}

TEST(FaderLawTest, GainsMapToPositionsAndBack) {
    struct Case {
        double gain;
        double position;
    };
    // A gain of 0.5 is −6.0206 dB, and (60 − 6.0206) / 80 gives 0.67474. A gain of 0.0005 is about
    // −66 dB, below the travel, so it ends at 0.
    const Case cases[] = {{0, 0},   {-1, 0},   {0.0005, 0}, {nan, 0},
                          {inf, 0}, {1, 0.75}, {10, 1},     {0.5, 0.67474250108400456}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gain);
        EXPECT_NEAR(FaderLaw::normalizedPositionFromLinearGain(c.gain), c.position, 1e-12);
        EXPECT_EQ(FaderLaw::meterNormalizedPosition(c.gain), FaderLaw::normalizedPositionFromLinearGain(c.gain));
    }
    // Dividing a whole counter avoids the rounding error that adding 0.001 repeatedly would
    // gather.
    for (int step = 1; step <= 1000; ++step) {
        const double position = step / 1000.0;
        const double back =
            FaderLaw::normalizedPositionFromLinearGain(FaderLaw::linearGainFromNormalizedPosition(position));
        EXPECT_NEAR(back, position, 1e-12) << position;
    }
    EXPECT_EQ(FaderLaw::decibelsFromLinearGain(100), 10);
    EXPECT_EQ(FaderLaw::decibelsFromLinearGain(1e-9), -60);
    EXPECT_EQ(FaderLaw::decibelsFromLinearGain(nan), -60);
    EXPECT_EQ(FaderLaw::normalizedPositionFromDecibels(nan), 0);
    // Infinite decibels stop at the top here, unlike in linearGainFromDecibels, where they give
    // silence.
    EXPECT_EQ(FaderLaw::normalizedPositionFromDecibels(inf), 1);
}

TEST(FaderLawTest, Readouts) {
    const std::string minusInfinity = "\u2212\u221E";
    // 0.001 is the −60 dB bottom and reads as infinity, while 0.00101 is −59.91 dB and still gets
    // a number. 1.004 is +0.03 dB, which rounds to zero and loses its sign and decimal.
    const std::pair<double, std::string> readouts[] = {
        {0, minusInfinity}, {0.001, minusInfinity}, {-1, minusInfinity}, {nan, minusInfinity}, {1, "0"},
        {1.004, "0"},       {0.00101, "-59.9"},     {2, "+6.0"},         {5, "+10.0"},         {0.5, "-6.0"},
    };
    for (const auto& [gain, text] : readouts) EXPECT_EQ(FaderLaw::formattedDecibels(gain), text) << gain;

    const std::pair<double, std::string> labels[] = {{10, "+10"}, {9.5, "+10"}, {0.3, "0"}, {-12, "-12"}, {-48, "-48"}};
    for (const auto& [decibels, text] : labels) EXPECT_EQ(FaderLaw::meterScaleLabel(decibels), text) << decibels;
}

TEST(FaderLawTest, NudgeLandsOnWholeTenths) {
    struct Case {
        double gain;
        double step;
        double expected;
    };
    // The decibels are rounded to tenths after the step and then limited. A gain of 3 is 9.54 dB,
    // so one more stops at 10; 0.001122 is about −59 dB, so one less reaches silence.
    const Case cases[] = {
        {1, 0.5, 1.0592537251772889},
        {3, 1, FaderLaw::maximumLinearGain},
        {0.001122, -1, 0},
        {0, 1, 0.0011220184543019633},     // silence + 1 dB is −59 dB
        {0.5, -0.04, 0.49545019080479025}, // −6.02 − 0.04 rounds to −6.1 dB
        {1, nan, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gain);
        EXPECT_NEAR(FaderLaw::linearGainNudgedByDecibels(c.gain, c.step), c.expected, 1e-15);
    }
    EXPECT_EQ(FaderLaw::linearGainNudgedByDecibels(3, 1), FaderLaw::maximumLinearGain);
}

TEST(FaderLawTest, DragKeepsWithinTravel) {
    // With true as the last argument a tenth of the movement counts: 0.5 + 0.03 instead of 0.5 +
    // 0.3.
    EXPECT_NEAR(FaderLaw::normalizedPositionDraggedFrom(0.5, 0.3, true), 0.53, 1e-15);
    EXPECT_NEAR(FaderLaw::normalizedPositionDraggedFrom(0.5, 0.3, false), 0.8, 1e-15);
    EXPECT_EQ(FaderLaw::normalizedPositionDraggedFrom(0.9, 0.3, false), 1);
    EXPECT_EQ(FaderLaw::normalizedPositionDraggedFrom(0.1, -0.3, false), 0);
    EXPECT_EQ(FaderLaw::normalizedPositionDraggedFrom(0.5, nan, false), 0);
}

} // namespace
} // namespace cadenzio
