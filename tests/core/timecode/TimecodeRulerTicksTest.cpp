/*
 * Checks how the spacing of ruler ticks is chosen and where ticks fall in a given span, including
 * the bound on their number for broken input.
 */
#include "core/timecode/TimecodeRulerTicks.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace cadenzio {
namespace {

TEST(TimecodeRulerTicksTest, Step) {
    // 60 / 20 = 3 is raised to the next step, 5, while 60 / 120 = 0.5 is itself a step; 3600 is
    // the widest, also given for zero and NaN.
    EXPECT_EQ(TimecodeRulerTicks::step(20, 60), 5);
    EXPECT_EQ(TimecodeRulerTicks::step(120, 60), 0.5);
    EXPECT_EQ(TimecodeRulerTicks::step(0.001, 60), 3600);
    EXPECT_EQ(TimecodeRulerTicks::step(0, 60), 3600);
    EXPECT_EQ(TimecodeRulerTicks::step(std::numeric_limits<double>::quiet_NaN(), 60), 3600);
}

TEST(TimecodeRulerTicksTest, TickTimes) {
    using Ticks = std::vector<double>;
    // Ticks are multiples of the step less the offset, kept within the length: 5 - 3.5 = 1.5 and
    // 10 - 3.5 = 6.5.
    EXPECT_EQ(TimecodeRulerTicks::tickTimes(10, 3.5, 5), (Ticks{1.5, 6.5}));
    EXPECT_EQ(TimecodeRulerTicks::tickTimes(10, 0, 5), (Ticks{0, 5, 10}));
    EXPECT_EQ(TimecodeRulerTicks::tickTimes(10, -2, 5), (Ticks{2, 7}));
    // A step of 0.001 would give millions of ticks here; the list stops at 4097.
    EXPECT_EQ(TimecodeRulerTicks::tickTimes(3600, 0, 0.001).size(), 4097u);
    EXPECT_TRUE(TimecodeRulerTicks::tickTimes(0, 0, 5).empty());
    EXPECT_TRUE(TimecodeRulerTicks::tickTimes(10, 0, 0).empty());
}

TEST(TimecodeRulerTicksTest, CorruptInputStaysBounded) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(TimecodeRulerTicks::tickTimes(inf, 0, 1).size(), 4097u);
    EXPECT_TRUE(TimecodeRulerTicks::tickTimes(nan, 0, 1).empty());
    EXPECT_TRUE(TimecodeRulerTicks::tickTimes(10, nan, 1).empty());
    EXPECT_TRUE(TimecodeRulerTicks::tickTimes(10, inf, 1).empty());
    // An offset so large that the next multiple no longer differs from this one.
    EXPECT_LE(TimecodeRulerTicks::tickTimes(10, 1e300 + 0.3, 0.5).size(), 4097u);
    EXPECT_LE(TimecodeRulerTicks::tickTimes(10, 3.0e17, 0.7).size(), 4097u);
}

} // namespace
} // namespace cadenzio
