// Cost of reading an automation lane once per output frame: step, pan and volume
// lanes of 2, 100 and 10,000 points, read at every frame of one second at 48 kHz
// spread over the whole lane ("items_per_second" counts frames).
#include "core/automation/AutomationEvaluator.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

using namespace cadenzio;

constexpr int framesPerSecond = 48000;
constexpr double laneSeconds = 600;

enum LaneKind { stepLane, panLane, volumeLane };

// Spaces the points evenly from 0 to `laneSeconds` inclusive, so `pointCount` must be at least 2:
// a single point would divide zero by zero and get NaN as its time.
AutomationLane makeLane(LaneKind kind, std::int64_t pointCount) {
    std::vector<AutomationPoint> points;
    for (std::int64_t i = 0; i < pointCount; ++i) {
        const double time = laneSeconds * static_cast<double>(i) / static_cast<double>(pointCount - 1);
        // Pan swings between -1 and 1, the others cycle through 0.4, 0.8 and 1.2, so neighbouring
        // points always differ and no linear segment is flat.
        const double value = kind == panLane ? (i % 2 == 0 ? -1.0 : 1.0) : (i % 3 + 1) * 0.4;
        points.push_back({Uuid(), time, value});
    }
    // The step lane is a volume lane too, with the same points; only its interpolation differs.
    const auto parameter = kind == panLane ? AutomatableParameter::pan : AutomatableParameter::volume;
    const auto interpolation = kind == stepLane ? AutomationInterpolation::step : AutomationInterpolation::linear;
    return AutomationLane(Uuid(), parameter, interpolation, std::move(points));
}

void BM_AutomationEvaluator(benchmark::State& state, LaneKind kind) {
    const auto lane = makeLane(kind, state.range(0));
    // 600 / 48000 gives 0.0125 s between reads, so the last one falls at 599.9875 s, just before
    // the final point. With 10,000 points, about 0.06 s apart, that is nearly five reads per
    // segment.
    const double stride = laneSeconds / framesPerSecond;
    for (auto _ : state) {
        double sum = 0;
        for (int frame = 0; frame < framesPerSecond; ++frame)
            sum += AutomationEvaluator::value(frame * stride, lane, 1);
        // Using the sum keeps the compiler from dropping the reads.
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * framesPerSecond);
}
BENCHMARK_CAPTURE(BM_AutomationEvaluator, step, stepLane)
    ->ArgName("points")
    ->Arg(2)
    ->Arg(100)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_AutomationEvaluator, pan, panLane)
    ->ArgName("points")
    ->Arg(2)
    ->Arg(100)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_AutomationEvaluator, volume, volumeLane)
    ->ArgName("points")
    ->Arg(2)
    ->Arg(100)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond);

} // namespace
