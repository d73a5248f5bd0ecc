/*
 * Checks how an automation lane becomes a line on screen: first the mapping between times and
 * values and view positions, then the corners of the drawn path, then the path against the
 * evaluator. The lane builder and the decibel helper feed all the cases. The last test ties the
 * parts together by turning a pixel column into a time, asking the evaluator for the value there,
 * and requiring the drawn line to stand at that value's height.
 */
#include "ui/timeline/AutomationLaneCurvePath.hpp"

#include "core/automation/AutomationEvaluator.hpp"
#include "ui/support/ViewGeometryPrinting.hpp"
#include "ui/timeline/AutomationLaneGeometry.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace cadenzio {
namespace {

constexpr AutomatableParameter volume = AutomatableParameter::volume;
constexpr AutomatableParameter pan = AutomatableParameter::pan;

// Decibels to linear gain, the form in which volume points are stored: 0 dB is 1, +10 dB about
// 3.162, -30 dB about 0.0316.
double gain(double decibels) { return std::pow(10.0, decibels / 20); }

// Builds a lane from (seconds, value) pairs, kept in the order given so that cases can pass
// unsorted or simultaneous points. Each point gets its own random id.
AutomationLane lane(AutomatableParameter parameter, AutomationInterpolation interpolation,
                    std::vector<std::pair<double, double>> points) {
    std::vector<AutomationPoint> stored;
    for (const auto& [seconds, value] : points) stored.push_back({Uuid::random(), seconds, value});
    return AutomationLane(Uuid::random(), parameter, interpolation, std::move(stored));
}

constexpr auto linear = AutomationInterpolation::linear;
constexpr auto step = AutomationInterpolation::step;

TEST(AutomationLaneGeometryTest, ValuesSitAtTheHeightOfTheirScaleAndTimesAlongTheWidth) {
    const AutomationLaneGeometry geometry{{400, 100}, 40};
    struct Height {
        const char* name;
        double value;
        AutomatableParameter parameter;
        double y;
    };
    // Pan is linear in height, with y = (value + 1) * 50 here. Volume is not linear in gain:
    // silence lies at 100, yet a gain of only 0.0316 already stands at 62.5.
    for (const Height& height : {
             Height{"0 dB a quarter below the top", 1, volume, 25},
             Height{"+10 dB at the top", gain(10), volume, 0},
             Height{"above +10 dB held at the top", 5, volume, 0},
             Height{"silence at the bottom", 0, volume, 100},
             Height{"-30 dB", gain(-30), volume, 62.5},
             Height{"pan centre at half height", 0, pan, 50},
             Height{"full left at the top", -1, pan, 0},
             Height{"full right at the bottom", 1, pan, 100},
         }) {
        SCOPED_TRACE(height.name);
        EXPECT_NEAR(geometry.y(height.value, height.parameter), height.y, 1e-9);
        // The way back is tested only where the height was not clamped. The gain of 5 is held at y
        // 0, which reads back as +10 dB, about 3.162, and not as 5.
        if (height.value <= gain(10) && height.value >= -1) {
            EXPECT_NEAR(geometry.storedValue(height.y, height.parameter), height.value, 1e-9);
        }
    }
    // Times and positions outside the lane are held at its edges: -3 s at x 0, 55 s of 40 at the
    // full 400, and x 500 back at 40 s.
    EXPECT_EQ(geometry.x(-3), 0);
    EXPECT_EQ(geometry.x(55), 400);
    // NaN compares false with both bounds, so comparison alone cannot place it; the result must
    // still be a usable position.
    EXPECT_EQ(geometry.x(std::numeric_limits<double>::quiet_NaN()), 0) << "a time that is not a number is the start";
    EXPECT_EQ(geometry.seconds(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(geometry.seconds(500), 40);

    // A lane with no height has nothing to divide the pointer's position by, so it answers the
    // neutral value of the parameter.
    const AutomationLaneGeometry flat{{400, 0}, 40};
    EXPECT_EQ(flat.storedValue(30, volume), 1) << "without a height the pointer's height gives unity";
    EXPECT_EQ(flat.storedValue(30, pan), 0) << "... and the centre";
    // With a duration of 0 both directions give 0 rather than an infinite or undefined result.
    const AutomationLaneGeometry timeless{{400, 100}, 0};
    EXPECT_EQ(timeless.x(20), 0);
    EXPECT_EQ(timeless.seconds(200), 0);
}

TEST(AutomationLaneCurvePathTest, CornersHoldTheEndsAndStepOrRampBetweenPoints) {
    // 400 x 100 over 40 s: 10 pt a second; pan -1 at the top, +1 at the bottom.
    struct Case {
        const char* name;
        AutomationLane lane;
        double defaultValue;
        std::vector<ViewPoint> corners;
    };
    // The corner count is part of each expectation: a point inside the duration keeps its own
    // corner even on a flat line, as the lone point at 30 s does at x 300. For the cut ramp, pan
    // rises 2 over 60 s, so at 0 s it is -1 + 10/30 = -0.667, at height 16.67, and at 40 s it is
    // 0.667, at height 83.33.
    const std::vector<Case> cases = {
        {"no points: the default value across the width", lane(pan, linear, {}), 0.5, {{0, 75}, {400, 75}}},
        {"one point: its value across the width, wherever it lies",
         lane(pan, linear, {{30, -0.5}}),
         0,
         {{0, 25}, {300, 25}, {400, 25}}},
        {"a stepped lane holds a value up to the next point, then jumps",
         lane(pan, step, {{1, -1}, {3, 1}}),
         0,
         {{0, 0}, {10, 0}, {30, 0}, {30, 100}, {400, 100}}},
        {"a linear lane ramps from point to point",
         lane(pan, linear, {{1, -1}, {3, 1}}),
         0,
         {{0, 0}, {10, 0}, {30, 100}, {400, 100}}},
        {"points given out of time order are drawn in time order",
         lane(pan, linear, {{3, 1}, {1, -1}}),
         0,
         {{0, 0}, {10, 0}, {30, 100}, {400, 100}}},
        {"two points at one time make an upright segment, in the order given",
         lane(pan, linear, {{2, 1}, {2, -1}, {4, 0}}),
         0,
         {{0, 100}, {20, 100}, {20, 0}, {40, 50}, {400, 50}}},
        {"a step after the duration is not drawn: the lane holds the earlier value",
         lane(pan, step, {{-5, 1}, {60, -1}}),
         0,
         {{0, 100}, {400, 100}}},
        {"a ramp from before 0 to after the duration is cut at the edges, its slope kept",
         lane(pan, linear, {{-10, -1}, {50, 1}}),
         0,
         {{0, 100.0 / 6}, {400, 100 - 100.0 / 6}}},
        {"a jump at 0 s stands on the left edge",
         lane(pan, step, {{0, -1}, {0, 1}}),
         0,
         {{0, 0}, {0, 100}, {400, 100}}},
        {"volume heights follow the fader law",
         lane(volume, linear, {{10, 1}, {30, gain(-30)}}),
         1,
         {{0, 25}, {100, 25}, {300, 62.5}, {400, 62.5}}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const auto corners = AutomationLaneCurvePath::path(testCase.lane, testCase.lane.parameter,
                                                           testCase.defaultValue, {400, 100}, 40);
        // Must stop here on a mismatch, because the loop below indexes both lists by the same i.
        ASSERT_EQ(corners.size(), testCase.corners.size()) << ::testing::PrintToString(corners);
        for (std::size_t i = 0; i < corners.size(); ++i) {
            EXPECT_NEAR(corners[i].x, testCase.corners[i].x, 1e-9) << "corner " << i;
            EXPECT_NEAR(corners[i].y, testCase.corners[i].y, 1e-9) << "corner " << i;
        }
    }
    // The lane has a point and a default value, yet without a duration or a width there is no
    // scale across, so the path is empty instead of collapsing onto one x.
    const AutomationLane someLane = lane(volume, linear, {{10, 1}});
    EXPECT_TRUE(AutomationLaneCurvePath::path(someLane, volume, 1, {400, 100}, 0).empty()) << "no duration";
    EXPECT_TRUE(AutomationLaneCurvePath::path(someLane, volume, 1, {0, 100}, 40).empty()) << "no width";
}

// The height of an open line at an x: the last segment that spans x decides, so
// an upright segment at x gives the value after the jump.
double lineHeightAt(const std::vector<ViewPoint>& corners, double x) {
    // Stays NaN when no segment spans x; a near comparison with NaN fails, so a gap in the line
    // cannot pass unnoticed.
    double y = std::numeric_limits<double>::quiet_NaN();
    for (std::size_t i = 1; i < corners.size(); ++i) {
        const ViewPoint a = corners[i - 1], b = corners[i];
        if (x < a.x || x > b.x) continue;
        // An upright segment would divide 0 by 0 here, so it takes its far end: for (30, 0) to
        // (30, 100), x 30 gives 100.
        y = b.x == a.x ? b.y : a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
    }
    return y;
}

// A linear volume lane passes only if the evaluator's ramp is straight in height. Interpolating
// raw gain would bow away from the straight segment between two points.
TEST(AutomationLaneCurvePathTest, TheCurvePassesThroughTheEvaluatorsValueAtEveryPixelColumn) {
    // Lanes whose points fall between pixel centres and span the whole scale,
    // silence and the top of the volume range included.
    struct Case {
        const char* name;
        AutomationLane lane;
        double defaultValue;
    };
    const std::vector<Case> cases = {
        {"linear volume over the whole fader travel",
         lane(volume, linear, {{1.03, gain(-12)}, {7.4, gain(10)}, {11.9, 0}, {19.2, gain(-45)}, {26.6, 1}}), 1},
        {"stepped volume", lane(volume, step, {{3.3, gain(-6)}, {14.2, gain(4)}, {21.7, 0.05}}), 1},
        {"linear pan", lane(pan, linear, {{2.2, -1}, {9.9, 0.8}, {17.1, 0.1}, {25.3, 1}}), 0},
        {"stepped pan", lane(pan, step, {{5.5, 0.5}, {12.3, -0.7}, {22.8, 0.9}}), 0},
        {"volume with points before 0 and after the end", lane(volume, linear, {{-4, gain(-20)}, {33, gain(6)}}), 1},
        {"an empty pan lane at its default", lane(pan, linear, {}), -0.35},
    };
    // An uneven size and duration, about 10.75 pt a second, keep the points off the pixel centres,
    // where a jump would make the expected side ambiguous.
    const ViewSize size{317, 83};
    const double duration = 29.5;
    const AutomationLaneGeometry geometry{size, duration};
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const auto corners = AutomationLaneCurvePath::path(testCase.lane, testCase.lane.parameter,
                                                           testCase.defaultValue, size, duration);
        for (int column = 0; column < static_cast<int>(size.width); ++column) {
            // The centre of the column, so column 0 is sampled at x 0.5, about 0.047 s.
            const double x = column + 0.5;
            const double value = AutomationEvaluator::value(geometry.seconds(x), testCase.lane, testCase.defaultValue);
            // Stops at the first wrong column, since one misplaced segment would otherwise report
            // a failure for each column it covers.
            ASSERT_NEAR(lineHeightAt(corners, x), geometry.y(value, testCase.lane.parameter), 1e-9)
                << "column " << column;
        }
    }
}

} // namespace
} // namespace cadenzio
