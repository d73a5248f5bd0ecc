/*
 * Checks the conversions between a stored automation value and its height in a lane, and the range
 * each parameter is held to. Clamping, value to fraction and fraction to value are tabled per
 * parameter with ends, overshoots and NaN, and a round trip ties the two directions together.
 */
#include "core/automation/AutomationParameterScale.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace cadenzio {
namespace {

namespace Scale = AutomationParameterScale;
using P = AutomatableParameter;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();
// The highest volume gain, the square root of 10, which is +10 dB.
constexpr double top = 3.1622776601683795;

// NaN goes to the lower end of the range, which is -1 for pan and 0 for volume and mute; infinity
// goes to the top.
TEST(AutomationParameterScale, RangesAndDefaults) {
    const struct {
        P parameter;
        double value, clamped;
    } cases[] = {
        {P::volume, 5, top}, {P::volume, -1, 0}, {P::volume, nan, 0}, {P::volume, inf, top}, {P::volume, 0.5, 0.5},
        {P::pan, nan, -1},   {P::pan, -3, -1},   {P::pan, 2, 1},      {P::pan, 0.25, 0.25},  {P::mute, nan, 0},
        {P::mute, 1.5, 1},   {P::mute, -0.5, 0}, {P::mute, 0.7, 0.7},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Scale::clampStoredValue(c.value, c.parameter), c.clamped) << c.parameter.rawValue() << " " << c.value;

    EXPECT_EQ(Scale::defaultMixValue(P::volume), 1);
    EXPECT_EQ(Scale::defaultMixValue(P::pan), 0);
    EXPECT_EQ(Scale::defaultMixValue(P::mute), 1);
}

// Pan runs the other way from volume and mute: +1 lies at fraction 0 and -1 at fraction 1. NaN as
// a pan value therefore reads as -1 and gives 1, while NaN as a fraction reads as 0 and gives +1.
TEST(AutomationParameterScale, HeightInTheLaneAndBack) {
    const struct {
        P parameter;
        double value, fraction;
    } toFraction[] = {
        {P::volume, 0, 0}, {P::volume, 1, 0.75}, {P::volume, top, 1}, {P::volume, 10, 1}, {P::volume, nan, 0},
        {P::pan, 1, 0},    {P::pan, 0, 0.5},     {P::pan, -1, 1},     {P::pan, -7, 1},    {P::pan, nan, 1},
        {P::pan, 4, 0},    {P::mute, 0.3, 0.3},  {P::mute, 2, 1},     {P::mute, nan, 0},
    };
    for (const auto& c : toFraction)
        EXPECT_DOUBLE_EQ(Scale::verticalFraction(c.value, c.parameter), c.fraction)
            << c.parameter.rawValue() << " " << c.value;

    const struct {
        P parameter;
        double fraction, value;
    } toValue[] = {
        {P::volume, 0.75, 1}, {P::volume, 1, top}, {P::volume, 0, 0},   {P::volume, 1.5, top}, {P::volume, nan, 0},
        {P::pan, 0, 1},       {P::pan, 1, -1},     {P::pan, 0.25, 0.5}, {P::pan, -2, 1},       {P::pan, nan, 1},
        {P::mute, 0.4, 0.4},  {P::mute, 3, 1},     {P::mute, nan, 0},
    };
    for (const auto& c : toValue)
        EXPECT_DOUBLE_EQ(Scale::storedValue(c.fraction, c.parameter), c.value)
            << c.parameter.rawValue() << " " << c.fraction;

    // The fractions lie below, at and above 0.75, the height of unity gain.
    for (double fraction : {0.1, 0.5, 0.75, 0.9})
        EXPECT_NEAR(Scale::verticalFraction(Scale::storedValue(fraction, P::volume), P::volume), fraction, 1e-12);
}

} // namespace
} // namespace cadenzio
