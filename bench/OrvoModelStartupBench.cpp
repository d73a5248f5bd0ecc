// Start-up of the application model on a library of 500 songs: settings, the
// library folder, release notes, PIN and pairing security, reading the working
// folder's document and waveform cache, the engine's audio on a (fake) card, the
// phone remote's server, and the heartbeat's timer. The first song is decoded on
// the engine's background queue: a run in which the constructor made it current
// itself stops with an error. The model's destruction is not timed.
#include "support/OrvoModelBench.hpp"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace cadenzio;

void BM_OrvoModelStartup(benchmark::State& state) {
    const bench::BenchLibrary library(static_cast<int>(state.range(0)), 180, 3);
    testing::FakeDeviceSystem devices;
    devices.add("fake:card", 2);
    for (auto _ : state) {
        auto model = std::make_unique<OrvoModel>(bench::benchModelPorts(library.path(), devices));
        state.PauseTiming();
        if (model->document().songs.size() != static_cast<std::size_t>(state.range(0)))
            state.SkipWithError("the library was not read");
        if (model->engine().snapshot().currentSongID) state.SkipWithError("the first song was decoded on this thread");
        model.reset();
        state.ResumeTiming();
    }
    state.counters["songs"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_OrvoModelStartup)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
