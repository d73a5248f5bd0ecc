// Throughput of the overview waveform builder against a plain max-abs pass over
// the same planar stereo buffer ("time_over_max_abs" is our time over the pass's).
#include "core/waveform/OrvoWaveformBuilder.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

namespace {

constexpr std::size_t frames = 48000 * 60;
constexpr std::size_t chunk = 4096;

std::vector<std::vector<float>> stereoNoise() {
    std::vector<std::vector<float>> planar(2, std::vector<float>(frames));
    std::uint64_t state = 12345;
    for (auto& channel : planar)
        for (float& sample : channel) {
            state = state * 6364136223846793005ull + 1442695040888963407ull;
            sample = static_cast<float>(static_cast<double>(state >> 40) / 16777216.0 - 0.5);
        }
    return planar;
}

float maxAbs(const std::vector<std::vector<float>>& planar) {
    float peak = 0;
    for (const auto& channel : planar)
        for (float sample : channel) peak = std::max(peak, std::fabs(sample));
    return peak;
}

void BM_OrvoWaveformBuilderAgainstMaxAbs(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const auto planar = stereoNoise();
    Clock::duration ours{}, plain{};
    for (auto _ : state) {
        const auto start = Clock::now();
        cadenzio::OrvoWaveformBuilder builder(static_cast<std::int64_t>(frames), cadenzio::OrvoWaveform::points);
        for (std::size_t offset = 0; offset < frames; offset += chunk) {
            const std::size_t count = std::min(chunk, frames - offset);
            const std::span<const float> buffers[] = {std::span(planar[0]).subspan(offset, count),
                                                      std::span(planar[1]).subspan(offset, count)};
            builder.add(buffers);
        }
        benchmark::DoNotOptimize(builder.finish());
        const auto middle = Clock::now();
        benchmark::DoNotOptimize(maxAbs(planar));
        const auto end = Clock::now();

        ours += middle - start;
        plain += end - middle;
        state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
    }
    const double framesBuilt = static_cast<double>(state.iterations()) * static_cast<double>(frames);
    state.counters["frames_per_s"] = framesBuilt / std::chrono::duration<double>(ours).count();
    state.counters["time_over_max_abs"] =
        std::chrono::duration<double>(ours).count() / std::chrono::duration<double>(plain).count();
}
BENCHMARK(BM_OrvoWaveformBuilderAgainstMaxAbs)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
