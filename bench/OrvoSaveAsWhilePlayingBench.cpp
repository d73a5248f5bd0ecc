// The window's longest step while the playlist is saved under a new name and a
// ten-minute song plays on a sound card running at a real card's pace. The save
// packs the file beside the window, as the application's event loop runs it: the
// steps are the Save As call's own work on the window's thread before and after
// the packing (the working folder written; the folder moved to the file's name,
// the engine told), the heartbeats while the file is packed and those of the
// second after it, a heartbeat's time apart. "longest_ms" is the longest of them
// over the rounds and "saveAs_ms" the longest Save As call from start to end;
// "repeated" is how many frames the card played that the position did not move
// on by across a save (frames heard twice), the most of any round.
#include "support/OrvoModelBench.hpp"

#include "app/model/support/ModelPorts.hpp"
#include "core/library/OrvoLibrary.hpp"
#include "support/PacedLoop.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace cadenzio;
using Clock = std::chrono::steady_clock;

constexpr double kSongSeconds = 600;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

bool tickUntil(OrvoModel& model, const std::function<bool()>& done) {
    const auto deadline = Clock::now() + std::chrono::seconds(120);
    while (!done()) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        model.tick();
    }
    return true;
}

void BM_SaveAsWhilePlaying(benchmark::State& state) {
    bench::BenchLibrary library(2, kSongSeconds, kSongSeconds);
    testing::FakeDeviceSystem devices;
    testing::FakeDeviceState& card = devices.add("bench:card", 2);
    OrvoModelPorts ports = bench::benchModelPorts(library.path(), devices);
    auto busyWork = std::make_shared<testing::ScriptedBusyWork>();
    busyWork->beside = true;
    ports.busyWork = busyWork;
    OrvoModel model(std::move(ports));
    if (!card.running) {
        state.SkipWithError("the sound card did not start");
        return;
    }
    std::vector<float> output(512 * 2);
    std::vector<AudioBuffer> buffers{{2, static_cast<std::uint32_t>(output.size() * sizeof(float)), output.data()}};
    double sampleTime = 0;
    std::int64_t frames = 0;
    testing::PacedLoop device(std::chrono::microseconds(512 * 1'000'000 / 48000), [&] {
        testing::runCycle(card, buffers, sampleTime);
        sampleTime += 512;
        frames += 512;
    });
    const auto played = [&] {
        return device.between([&] { return std::pair(model.engine().snapshot().samplePosition, frames); });
    };
    if (!tickUntil(model, [&] { return model.snapshot().currentSongID && !model.engine().hasPendingSubmissions(); })) {
        state.SkipWithError("the first song was not loaded");
        return;
    }
    model.togglePlayPause();
    if (!tickUntil(model, [&] { return played().first > 48000; })) {
        state.SkipWithError("the song does not play");
        return;
    }
    const std::filesystem::path shows = library.path() / "shows";
    std::filesystem::create_directories(shows);
    double longest = 0;
    double saveAs = 0;
    std::int64_t repeated = 0;
    int round = 0;
    // The window's event loop while the file is packed: a heartbeat every 50 ms.
    Clock::time_point packingStarted, lastTurn;
    busyWork->whileWorking = [&] {
        const auto now = Clock::now();
        if (now - lastTurn > std::chrono::milliseconds(60)) {
            // The first turn: the call's work before the packing ends here.
            packingStarted = now;
        } else {
            std::this_thread::sleep_until(lastTurn + std::chrono::milliseconds(50));
            const auto heartbeat = Clock::now();
            model.tick();
            longest = std::max(longest, millisecondsSince(heartbeat));
        }
        lastTurn = Clock::now();
    };
    for (auto _ : state) {
        const auto before = played();
        const auto start = Clock::now();
        lastTurn = {};
        const bool saved = model.saveAs(shows / ("Tour " + std::to_string(round++ % 2) + ".cadenzioorvo"));
        const double call = millisecondsSince(start);
        if (!saved || busyWork->runs != round) {
            state.SkipWithError("the playlist was not saved beside the window");
            return;
        }
        saveAs = std::max(saveAs, call);
        longest = std::max({longest, std::chrono::duration<double, std::milli>(packingStarted - start).count(),
                            millisecondsSince(lastTurn)});
        for (int tick = 0; tick < 20; ++tick) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            const auto heartbeat = Clock::now();
            model.tick();
            longest = std::max(longest, millisecondsSince(heartbeat));
        }
        const auto after = played();
        repeated = std::max(repeated, (after.second - before.second) - (after.first - before.first));
    }
    device.stop();
    state.counters["longest_ms"] = longest;
    state.counters["saveAs_ms"] = saveAs;
    state.counters["repeated"] = static_cast<double>(repeated);
}

BENCHMARK(BM_SaveAsWhilePlaying)->Unit(benchmark::kMillisecond)->Iterations(4)->UseRealTime();

} // namespace
