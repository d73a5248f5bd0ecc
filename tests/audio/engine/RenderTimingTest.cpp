/*
 * Checks how RenderTiming::measured divides a 5 ms render between its phases when some marks are
 * zero.
 */
#include "audio/engine/RenderTiming.hpp"

#include <gtest/gtest.h>

namespace cadenzio {
namespace {

TEST(RenderTimingTest, PhasesNotReachedAddTheirTimeToThePhaseBefore) {
    constexpr std::uint64_t start = 7'000'000'000; // host ticks are nanoseconds
    constexpr std::uint64_t ms = 1'000'000;
    const struct {
        RenderPhaseMarks marks;
        RenderTiming expected;
    } cases[] = {
        {{}, {5, 5, 0, 0, 0, 256}},
        {{start + 1 * ms, start + 3 * ms / 2, start + 4 * ms}, {5, 1, 0.5, 2.5, 1, 256}},
        {{start + 1 * ms, 0, 0}, {5, 1, 0, 0, 4, 256}},
        {{start + 1 * ms, start + 2 * ms, 0}, {5, 1, 1, 0, 3, 256}},
    };
    // With the first mark alone, at 1 ms, the fields read 1, 0, 0 and 4 ms; with none, the first
    // takes all 5.
    for (const auto& c : cases) EXPECT_EQ(RenderTiming::measured(start, start + 5 * ms, c.marks, 256), c.expected);
}

} // namespace
} // namespace cadenzio
