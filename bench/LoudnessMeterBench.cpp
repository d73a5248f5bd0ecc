// Throughput of the loudness meter, run beside libebur128 on the same audio in the
// same process. The "speedup_over_libebur128" counter is libebur128's time over ours.
#include "core/loudness/LoudnessMeter.hpp"

#include <benchmark/benchmark.h>
#include <ebur128.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

namespace {

constexpr unsigned sampleRate = 48000;
constexpr std::size_t frames = sampleRate * 30;

std::vector<std::vector<float>> noise(std::size_t channels) {
    std::vector<std::vector<float>> planar(channels, std::vector<float>(frames));
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    for (std::size_t i = 0; i < frames; ++i)
        for (auto& channel : planar) {
            state = state * 6364136223846793005ull + 1442695040888963407ull;
            channel[i] = static_cast<float>(static_cast<double>(state >> 40) / 16777216.0 - 0.5) * 0.5f;
        }
    return planar;
}

void BM_LoudnessMeterAgainstLibebur128(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const auto channels = static_cast<std::size_t>(state.range(0));
    const auto planar = noise(channels);
    const std::vector<std::span<const float>> buffers(planar.begin(), planar.end());
    std::vector<float> interleaved(frames * channels);
    for (std::size_t i = 0; i < frames; ++i)
        for (std::size_t c = 0; c < channels; ++c) interleaved[i * channels + c] = planar[c][i];

    Clock::duration ours{}, theirs{};
    for (auto _ : state) {
        const auto start = Clock::now();
        cadenzio::LoudnessMeter meter(sampleRate, static_cast<std::int64_t>(channels));
        meter.process(buffers);
        benchmark::DoNotOptimize(meter.integratedLUFS());
        benchmark::DoNotOptimize(meter.samplePeakDBFS());
        const auto middle = Clock::now();

        ebur128_state* reference =
            ebur128_init(static_cast<unsigned>(channels), sampleRate, EBUR128_MODE_I | EBUR128_MODE_SAMPLE_PEAK);
        ebur128_add_frames_float(reference, interleaved.data(), frames);
        double lufs = 0;
        double peak = 0;
        ebur128_loudness_global(reference, &lufs);
        ebur128_sample_peak(reference, 0, &peak);
        benchmark::DoNotOptimize(lufs);
        benchmark::DoNotOptimize(peak);
        ebur128_destroy(&reference);
        const auto end = Clock::now();

        ours += middle - start;
        theirs += end - middle;
        state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
    }
    const double iterations = static_cast<double>(state.iterations());
    const double framesMeasured = iterations * static_cast<double>(frames);
    state.counters["ours_frames_per_s"] = framesMeasured / std::chrono::duration<double>(ours).count();
    state.counters["libebur128_frames_per_s"] = framesMeasured / std::chrono::duration<double>(theirs).count();
    state.counters["speedup_over_libebur128"] =
        std::chrono::duration<double>(theirs).count() / std::chrono::duration<double>(ours).count();
}
BENCHMARK(BM_LoudnessMeterAgainstLibebur128)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
