// Cost of the output bound, the engine's last step on every buffer the device
// gets: 512 and 64 frames of 2 and 8 channels, of an ordinary signal (within
// the bound: nothing changes) and of one in which every sample needs bounding
// (not a number, infinite or far beyond full scale). "budget%" is the time per
// buffer as a share of the buffer's own duration at 48 kHz, as the render
// benchmarks give it.
#include "audio/engine/mix/OutputBound.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <vector>

namespace {

using namespace cadenzio;

std::vector<float> ordinarySignal(std::size_t count) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
    std::vector<float> samples(count);
    for (float& s : samples) s = sample(random);
    return samples;
}

std::vector<float> unboundedSignal(std::size_t count) {
    const float odd[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity(), 3e38f, -1e20f};
    std::vector<float> samples(count);
    for (std::size_t i = 0; i < count; ++i) samples[i] = odd[i % 5];
    return samples;
}

void BM_OutputBound(benchmark::State& state) {
    const std::int64_t frames = state.range(0);
    const std::int64_t channels = state.range(1);
    const bool unbounded = state.range(2) != 0;
    const auto count = static_cast<std::size_t>(frames * channels);
    const std::vector<float> source = unbounded ? unboundedSignal(count) : ordinarySignal(count);
    // Buffers of their own for many passes, filled again between the timed
    // runs of passes, so that every pass meets the signal as the render cycle
    // made it.
    constexpr std::size_t buffers = 64;
    std::vector<float> pool(buffers * count);
    std::size_t next = buffers;
    double seconds = 0;
    std::optional<std::chrono::steady_clock::time_point> runStart;
    const auto endRun = [&] {
        if (runStart) seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - *runStart).count();
    };
    for (auto _ : state) {
        if (next == buffers) {
            endRun();
            state.PauseTiming();
            for (std::size_t b = 0; b < buffers; ++b) std::copy(source.begin(), source.end(), pool.begin() + b * count);
            next = 0;
            state.ResumeTiming();
            runStart = std::chrono::steady_clock::now();
        }
        float* buffer = pool.data() + next++ * count;
        OutputBound::apply(buffer, static_cast<std::int64_t>(count));
        benchmark::DoNotOptimize(buffer);
        benchmark::ClobberMemory();
    }
    endRun();
    if (!unbounded && !std::equal(source.begin(), source.end(), pool.begin()))
        state.SkipWithError("an ordinary signal was changed");
    const double bufferSeconds = static_cast<double>(frames) / 48000;
    state.counters["budget%"] = 100 * seconds / static_cast<double>(state.iterations()) / bufferSeconds;
}
BENCHMARK(BM_OutputBound)->ArgNames({"frames", "channels", "unbounded"})->ArgsProduct({{512, 64}, {2, 8}, {0, 1}});

} // namespace
