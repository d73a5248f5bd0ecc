#include "core/automation/AutomationEvaluator.hpp"
#include "core/automation/AutomationLaneReader.hpp"

#include "support/AllocationCounter.hpp"
#include "support/JsonTestSupport.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace cadenzio {
namespace {

using testing::testId;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

AutomationLane lane(AutomatableParameter parameter, AutomationInterpolation interpolation,
                    std::vector<std::pair<double, double>> timesAndValues) {
    std::vector<AutomationPoint> points;
    int id = 1;
    for (auto [time, value] : timesAndValues) points.push_back({testId(id++), time, value});
    return AutomationLane(testId(0), parameter, interpolation, std::move(points));
}

TEST(AutomationEvaluator, ValuesAtTheListedTimes) {
    using P = AutomatableParameter;
    using I = AutomationInterpolation;
    const auto empty = lane(P::pan, I::linear, {});
    const auto single = lane(P::volume, I::linear, {{4, 0.25}});
    const auto quietStart = lane(P::volume, I::linear, {{1, 0.0005}, {2, 0.0005}, {3, 1}});
    const auto step = lane(P::volume, I::step, {{1, 0.2}, {3, 0.8}});
    const auto pan = lane(P::pan, I::linear, {{0, -1}, {10, 1}});
    const auto fadeDown = lane(P::volume, I::linear, {{0, 1}, {10, 0.5}});
    const auto toBottom = lane(P::volume, I::linear, {{0, 1}, {10, 0.001}});
    const auto toTop = lane(P::volume, I::linear, {{0, 1}, {10, 3.1622776601683795}});
    const auto jump = lane(P::pan, I::linear, {{0, 0}, {2, -1}, {2, 1}, {4, 0}});
    const auto mute = lane(P::mute, I::linear, {{0, 0}, {4, 1}});
    const auto muteStep = lane(P::mute, I::step, {{0, 0}, {4, 1}, {6, 0}});
    const auto pastTop = lane(P::volume, I::linear, {{0, 5}, {10, 5}});

    const struct {
        const AutomationLane& lane;
        double time;
        double expected;
        double tolerance;
    } cases[] = {
        {empty, 3, 0.3, 0},
        {single, -100, 0.25, 0},
        {single, 4, 0.25, 0},
        {single, 1e9, 0.25, 0},
        {quietStart, 0, 0.0005, 0}, // before the first point: as stored
        {quietStart, 1.5, 0, 0},    // between points: below −60 dB is silence
        {quietStart, 10, 1, 0},
        {step, 2.9, 0.2, 0},
        {step, 3, 0.8, 0},
        {pan, 5, 0, 1e-12},
        {pan, 2.5, -0.5, 1e-12},
        {fadeDown, 5, 0.70710678, 1e-6},  // −3.01 dB
        {toBottom, 5, 0.031622777, 1e-8}, // −30 dB
        {toTop, 5, 1.77827941, 1e-6},     // +5 dB
        {jump, 1.999999, -1, 1e-5},       // approaches the earlier of two points at one time
        {jump, 2, 1, 0},                  // and takes the later one at that time
        {mute, 1.9, 0.475, 1e-12},
        {mute, 2, 0.5, 0},
        {muteStep, 3.99, 0, 0},
        {muteStep, 4, 1, 0},
        {muteStep, 5.99, 1, 0},
        {pastTop, 5, 3.1622776601683795, 0}, // inside the lane the fader's top holds
        {pastTop, 11, 5, 0},                 // after the last point the stored value
    };
    for (const auto& c : cases) {
        const double value = AutomationEvaluator::value(c.time, c.lane, 0.3);
        if (c.tolerance == 0)
            EXPECT_EQ(value, c.expected) << c.lane.parameter.rawValue() << " at " << c.time;
        else
            EXPECT_NEAR(value, c.expected, c.tolerance) << c.lane.parameter.rawValue() << " at " << c.time;
    }
}

// The binary search finds the same pair of points as a walk from the start, also
// where many points share a time.
TEST(AutomationEvaluator, SearchAgreesWithAWalkOverTheLane) {
    std::vector<std::pair<double, double>> points;
    std::uint64_t state = 7;
    auto next = [&state] {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(state >> 40) / 16777216.0;
    };
    double time = 0;
    for (int i = 0; i < 1000; ++i) {
        if (next() > 0.3) time += next();
        points.push_back({time, next() * 2 - 1});
    }
    const auto step = lane(AutomatableParameter::pan, AutomationInterpolation::step, points);
    const auto linear = lane(AutomatableParameter::pan, AutomationInterpolation::linear, points);

    for (int i = 0; i < 5000; ++i) {
        const double t = next() * (time + 2) - 1;
        std::size_t last = 0; // last point at or before t
        while (last + 1 < points.size() && points[last + 1].first <= t) ++last;
        const auto& [t0, v0] = points[last];
        const double expectedStep = t < points.front().first ? points.front().second : v0;
        EXPECT_EQ(AutomationEvaluator::value(t, step, 9), expectedStep) << t;
        if (t <= points.front().first || t >= points.back().first) continue;
        const auto& [t1, v1] = points[last + 1];
        EXPECT_NEAR(AutomationEvaluator::value(t, linear, 9), v0 + (t - t0) / (t1 - t0) * (v1 - v0), 1e-12) << t;
    }
}

// A volume never turns into a gain that is not finite, and a time that is not a
// number never reads the lane's first value (which may be far above unity).
TEST(AutomationEvaluator, VolumeIsSilenceWhereTimeOrGainIsNotANumber) {
    using P = AutomatableParameter;
    using I = AutomationInterpolation;
    const auto loud = lane(P::volume, I::step, {{0, 3.1622776601683795}, {5, 3.1622776601683795}});
    const auto loudRamp = lane(P::volume, I::linear, {{0, 2}, {5, 3}});
    const auto single = lane(P::volume, I::linear, {{1, 2}});
    const auto badEnds = lane(P::volume, I::linear, {{0, nan}, {5, 1}, {10, inf}});
    const auto badTimes = lane(P::volume, I::linear, {{-inf, 3}, {5, 3}, {inf, 3}});
    const auto empty = lane(P::volume, I::linear, {});

    const double minus30dB = 0.031622776601683794; // halfway between silence and unity
    const struct {
        const AutomationLane& lane;
        double time;
        double defaultValue;
        double expected;
    } cases[] = {
        {loud, nan, 1, 0},
        {loudRamp, nan, 1, 0},
        {single, nan, 1, 0},
        {badEnds, -1, 1, 0},          // a stored gain that is not a number
        {badEnds, 11, 1, 0},          // an infinite stored gain
        {badEnds, 2.5, 1, minus30dB}, // inside the lane both read as silence on the fader
        {badEnds, 7.5, 1, minus30dB},
        {badTimes, 2, 1, 0}, // no position between −∞ and 5 s
        {badTimes, 7, 1, 3}, // a ramp towards a point at +∞ stays flat
        {empty, 1, nan, 0},
        {empty, 1, inf, 0},
        {empty, nan, 0.5, 0.5},
        {loud, -inf, 1, 3.1622776601683795},
        {loud, inf, 1, 3.1622776601683795},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(AutomationEvaluator::value(c.time, c.lane, c.defaultValue), c.expected)
            << "at " << c.time << " default " << c.defaultValue;
}

bool sameValue(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

// A reader that walks through a lane gives, bit for bit, what a fresh lookup of
// each time gives: forwards frame by frame, across points at equal times, after
// jumps back, at times that are not numbers and around gains the fader law
// cannot show.
TEST(AutomationLaneReader, ReadsWhatTheEvaluatorReadsAtEveryTime) {
    using P = AutomatableParameter;
    using I = AutomationInterpolation;
    const std::vector<AutomationLane> lanes = {
        lane(P::volume, I::linear, {{0.5, 0.0005}, {1, 0.2}, {1, 1.5}, {2, 3.5}, {3, 0}, {4, 1}, {6, nan}, {7, 1}}),
        lane(P::volume, I::step, {{1, 0.2}, {3, 0.8}, {3, 0.1}, {5, 2}}),
        lane(P::pan, I::linear, {{0, -1}, {2, -1}, {2, 1}, {4, 0}, {9, 0.5}}),
        lane(P::mute, I::step, {{0, 0}, {4, 1}, {6, 0}}),
        lane(P::mute, I::linear, {{1, 0}, {2, 1}}),
        lane(P::volume, I::linear, {{2, 0.7}}),
        lane(P::pan, I::linear, {{2, 0.7}}),
        lane(P::pan, I::linear, {}),
    };
    std::vector<double> times;
    for (double t = -1; t < 10; t += 1.0 / 4800) times.push_back(t);
    for (const double t : {5.0, 1.5, 1.0, 0.0, 8.0, nan, 3.2, 3.2, 2.0, 1.0, -2.0, 1e12}) times.push_back(t);

    for (const auto& l : lanes) {
        SCOPED_TRACE(::testing::Message() << l.parameter.rawValue() << ", " << l.points().size() << " points");
        AutomationLaneReader reader(l, 0.3);
        for (const double t : times) {
            const double read = reader.value(t);
            const double looked = AutomationEvaluator::value(t, l, 0.3);
            ASSERT_TRUE(sameValue(read, looked)) << "at " << t << ": " << read << " vs " << looked;
        }
    }
}

TEST(AutomationLaneReader, ReadsWithoutAllocating) {
    const auto ramp = lane(AutomatableParameter::volume, AutomationInterpolation::linear, {{0, 0.1}, {1, 2}, {2, 0.5}});
    AutomationLaneReader reader(ramp, 1);
    double sum = 0;
    const testing::AllocationCounter counter;
    for (double t = -0.5; t < 2.5; t += 0.001) sum += reader.value(t);
    EXPECT_EQ(counter.count(), 0u);
    EXPECT_GT(sum, 0);
}

// Read a block of frames at a time, as the mixer reads them, every volume gain
// stays within 0.001 dB of the exact fader law (silence exactly where the law is
// silent), and every other lane gives what `value` gives, within rounding.
TEST(AutomationLaneReader, BlocksOfFramesFollowTheExactLaw) {
    using P = AutomatableParameter;
    using I = AutomationInterpolation;
    const std::vector<AutomationLane> lanes = {
        lane(P::volume, I::linear, {{0.5, 0.0005}, {1, 0.2}, {1, 1.5}, {2, 3.5}, {3, 0}, {4, 1}, {6, nan}, {7, 1}}),
        // Steep ramps: the whole travel within a few frames, across 0 dB both ways.
        lane(P::volume, I::linear, {{0, 0}, {0.0001, 3.16}, {0.0002, 0.001}, {0.5, 2}, {0.50005, 0.01}}),
        // Slow ramps over many blocks, touching the top and the bottom of the law.
        lane(P::volume, I::linear, {{0, 0.3}, {4, 1.2}, {5, 3.1622776601683795}, {8, 0}, {9, 1}}),
        lane(P::volume, I::step, {{1, 0.2}, {3, 0.8}, {3, 0.1}, {5, 2}}),
        lane(P::volume, I::linear, {{2, 0.7}}),
        lane(P::volume, I::linear, {}),
        lane(P::pan, I::linear, {{0, -1}, {2, -1}, {2, 1}, {4, 0}, {9, 0.5}}),
        lane(P::mute, I::step, {{0, 0}, {4, 1}, {6, 0}}),
    };
    constexpr double rate = 48000;
    constexpr std::int64_t block = 64;
    for (const auto& l : lanes) {
        SCOPED_TRACE(::testing::Message() << l.parameter.rawValue() << ", " << l.points().size() << " points");
        AutomationLaneReader blocks(l, 0.3);
        AutomationLaneReader exact(l, 0.3);
        double worstDecibels = 0;
        std::vector<double> times(block), values(block);
        for (std::int64_t first = -4800; first < 10 * 48000; first += block) {
            for (std::int64_t i = 0; i < block; ++i) times[i] = static_cast<double>(first + i) / rate;
            blocks.values(times.data(), 1 / rate, block, values.data());
            for (std::int64_t i = 0; i < block; ++i) {
                const double expected = exact.value(times[i]);
                if (l.parameter != P::volume) {
                    ASSERT_NEAR(values[i], expected, 1e-12) << "at frame " << first + i;
                } else if (expected == 0) {
                    ASSERT_EQ(values[i], 0) << "at frame " << first + i;
                } else {
                    ASSERT_GT(values[i], 0) << "at frame " << first + i;
                    worstDecibels = std::max(worstDecibels, std::abs(20 * std::log10(values[i] / expected)));
                }
            }
        }
        EXPECT_LT(worstDecibels, 0.001);
    }
}

} // namespace
} // namespace cadenzio
