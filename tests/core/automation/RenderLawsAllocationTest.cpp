// The laws the render thread evaluates for every buffer allocate nothing.
#include "core/automation/AutomationEvaluator.hpp"
#include "core/model/SongFade.hpp"
#include "core/transport/FadeOutCurve.hpp"

#include "support/AllocationCounter.hpp"
#include "support/JsonTestSupport.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace cadenzio {
namespace {

using testing::AllocationCounter;

// A control for the tests below: a counter that saw nothing would let them pass. The vector object
// and its buffer of 16 ints are two allocations, and a library may add more.
TEST(RenderLawsAllocation, CounterSeesAnAllocation) {
    AllocationCounter counter;
    auto block = std::make_unique<std::vector<int>>(16);
    EXPECT_GE(counter.count(), 2u);
}

TEST(RenderLawsAllocation, AutomationEvaluatorAllocatesNothing) {
    std::vector<AutomationLane> lanes;
    for (auto parameter : AutomatableParameter::allCases())
        for (auto interpolation : {AutomationInterpolation::linear, AutomationInterpolation::step}) {
            std::vector<AutomationPoint> points;
            // The points run from 0 to 9.99 s, so the times read below, -1 to 11 s, fall before,
            // between and after them.
            for (int i = 0; i < 1000; ++i) points.push_back({testing::testId(i), i * 0.01, (i % 7) * 0.25 - 0.5});
            lanes.emplace_back(testing::testId(0), parameter, interpolation, std::move(points));
        }
    lanes.emplace_back(testing::testId(0), AutomatableParameter::volume, AutomationInterpolation::linear,
                       std::vector<AutomationPoint>{});

    double sum = 0;
    // Starts after the lanes are built, so their own allocations are not counted.
    AllocationCounter counter;
    for (const auto& lane : lanes)
        for (double t = -1; t < 11; t += 0.0007) sum += AutomationEvaluator::value(t, lane, 1);
    sum += AutomationEvaluator::value(std::numeric_limits<double>::quiet_NaN(), lanes.front(), 1);
    // Taken before the expectations, which may allocate themselves.
    const std::size_t allocations = counter.count();

    EXPECT_EQ(allocations, 0u);
    EXPECT_TRUE(std::isfinite(sum));
}

TEST(RenderLawsAllocation, FadeLawsAllocateNothing) {
    double sum = 0;
    AllocationCounter counter;
    // Runs past both ends of 0 to 1, so the clamped parts of the laws are covered too.
    for (double p = -0.5; p < 1.5; p += 0.0001) sum += SongFade::gain(p) + FadeOutCurve::gain(static_cast<float>(p));
    sum += SongFade::gain(std::numeric_limits<double>::quiet_NaN()) +
           FadeOutCurve::gain(std::numeric_limits<float>::quiet_NaN());
    const std::size_t allocations = counter.count();

    EXPECT_EQ(allocations, 0u);
    // Also fails if a gain came out as NaN, because the sum would then be NaN and no comparison
    // with it holds.
    EXPECT_GT(sum, 0);
}

} // namespace
} // namespace cadenzio
