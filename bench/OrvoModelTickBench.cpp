// One heartbeat of the application model over a library of 500 songs: running
// the main queue, servicing the engine, publishing its snapshot, settling
// navigation, mirroring crossfade, stop-after and levels, with the device poll
// every 40th and the resume save every 20th heartbeat falling into the average.
// Cases: 0 stopped and 1 playing while a (fake) card runs, where the engine's
// own thread mixes; 2 playing without a card, where the heartbeat also mixes
// 0.05 s of audio. "budget%" is the time per heartbeat as a share of its 50 ms.
#include "support/OrvoModelBench.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

using namespace cadenzio;

enum class Case { stoppedWithCard, playingWithCard, playingWithoutCard };

void BM_OrvoModelTick(benchmark::State& state) {
    const auto which = static_cast<Case>(state.range(1));
    const bench::BenchLibrary library(static_cast<int>(state.range(0)), 600, 600);
    testing::FakeDeviceSystem devices;
    if (which != Case::playingWithoutCard) devices.add("fake:card", 2);
    OrvoModel model(bench::benchModelPorts(library.path(), devices));

    // The first song made current, the transport started where the case wants it.
    std::vector<float> output(512 * 2);
    std::vector<AudioBuffer> buffers{{2, static_cast<std::uint32_t>(output.size() * sizeof(float)), output.data()}};
    auto cycle = [&] {
        if (which != Case::playingWithoutCard) testing::runCycle(devices.entries[0].state, buffers, 0);
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!model.snapshot().currentSongID && std::chrono::steady_clock::now() < deadline) {
        model.tick();
        cycle();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!model.snapshot().currentSongID) {
        state.SkipWithError("the first song did not load");
        return;
    }
    if (which != Case::stoppedWithCard) {
        model.togglePlayPause();
        cycle();
        model.tick();
    }

    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        model.tick();
        benchmark::DoNotOptimize(model.snapshot());
    }
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    if (which != Case::stoppedWithCard && model.snapshot().state != TransportState::playing)
        state.SkipWithError("the transport did not play");
    state.counters["budget%"] =
        100 * seconds.count() / static_cast<double>(state.iterations()) / OrvoModel::tickSeconds;
}
BENCHMARK(BM_OrvoModelTick)
    ->ArgNames({"songs", "case"})
    ->Args({500, static_cast<int>(Case::stoppedWithCard)})
    ->Args({500, static_cast<int>(Case::playingWithCard)})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
// 200 s of playing, well inside the first song.
BENCHMARK(BM_OrvoModelTick)
    ->ArgNames({"songs", "case"})
    ->Args({500, static_cast<int>(Case::playingWithoutCard)})
    ->Iterations(4000)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

} // namespace
