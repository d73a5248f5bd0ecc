// Saving a playlist whose file holds 700 MB of audio, as Ctrl+S and as the
// automatic save, with nothing changed since the last save beside after the
// song's copy in the working folder got a new status (a backup tool's chmod,
// a chown, an indexer): such a copy is compared with its entry in the file once,
// and the next save finds it as that comparison left it. "save_ms" is a save's
// time from its start to its end; for the automatic save, whose file work runs
// beside the window, "longest_heartbeat_ms" is the window's longest heartbeat
// meanwhile, a heartbeat every 50 ms.
#include "support/OrvoModelBench.hpp"

#include "app/model/support/ModelPorts.hpp"
#include "core/showfiles/ShowBundleIO.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <utility>

namespace {

using namespace cadenzio;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

/// A 48 kHz stereo float tone of 700 MB.
constexpr double kToneSeconds = 700.0 * 1024 * 1024 / (48000 * 2 * 4);

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

/// Gives every file of the folder a new status, its bytes and times as they were.
void changeStatusOfEach(const fs::path& folder, bool round) {
    const fs::perms mode = round ? fs::perms::owner_read | fs::perms::owner_write
                                 : fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file()) fs::permissions(entry.path(), mode);
}

void BM_Save(benchmark::State& state) {
    const bool automatic = state.range(0) != 0;
    const bool statusChanged = state.range(1) != 0;
    bench::BenchLibrary library(1, kToneSeconds, kToneSeconds);
    testing::FakeDeviceSystem devices;
    OrvoModelPorts ports = bench::benchModelPorts(library.path(), devices);
    auto busyWork = std::make_shared<testing::ScriptedBusyWork>();
    busyWork->beside = true;
    ports.busyWork = busyWork;
    OrvoModel model(std::move(ports));
    if (!model.saveAs(library.path() / "Tour.cadenzioorvo")) {
        state.SkipWithError(("the playlist was not saved: " + model.status()).c_str());
        return;
    }
    double longestHeartbeat = 0;
    double longestSave = 0;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        model.setCrossfade(round % 2 == 0 ? 1 : 2);
        if (statusChanged) changeStatusOfEach(ShowBundleIO::mediaDirectory(model.bundleURL()), round % 2 == 0);
        state.ResumeTiming();
        const auto start = Clock::now();
        if (automatic) {
            model.saveAutomatically();
            // The window's heartbeats until the save's end reaches them.
            while (model.isSaving()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                const auto heartbeat = Clock::now();
                model.tick();
                longestHeartbeat = std::max(longestHeartbeat, millisecondsSince(heartbeat));
            }
        } else {
            model.save();
        }
        longestSave = std::max(longestSave, millisecondsSince(start));
        if (model.isDirty() || !model.status().empty()) {
            state.SkipWithError(("the playlist was not saved: " + model.status()).c_str());
            return;
        }
    }
    state.counters["save_ms"] = longestSave;
    if (automatic) state.counters["longest_heartbeat_ms"] = longestHeartbeat;
}

BENCHMARK(BM_Save)
    ->ArgNames({"automatic", "status_changed"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

} // namespace
