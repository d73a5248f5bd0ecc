// The end-to-end tests' dropout check, against a fake device whose cycles the
// test runs by hand on clocks of its own: each render takes what the test says,
// and the device plays on from where the server says.
#include "audio/support/EngineDropoutCheck.hpp"
#include "audio/device/AudioOutputEngine.hpp"
#include "audio/device/FakeAudioDevice.hpp"
#include "audio/support/CountingDeviceSystem.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace cadenzio {
namespace {

using testing::RenderThreadTimes;
using testing::runCycle;

// The one clock of a run: the render callback moves it on, the engine reads it through
// testHostTime and the cycle recorder through testThreadTimes. Both are free functions, so the
// state they read lives outside FakeRun.
RenderThreadTimes threadTimes;
RenderThreadTimes testThreadTimes() { return threadTimes; }
std::uint64_t testHostTime() { return threadTimes.nanoseconds; }

constexpr std::uint32_t kFrames = 512;
// 512 frames at 48 kHz last about 10.67 ms.
constexpr double kPeriodMs = 1000.0 * kFrames / 48000;

/// What one render spends: milliseconds by the clock, on the processor, whether
/// it waited, and whether it took a page fault.
struct Render {
    double ms = 1;
    // Follows ms unless given, so {25} computes for all of its 25 ms, while {25, 1} spends 24 of
    // them off the processor.
    double processorMs = ms;
    bool waits = false;
    bool faults = false;
};

/// The driver on a fake device of 512-frame buffers at 48 kHz, with the cycles
/// recorded as the end-to-end tests record them.
struct FakeRun {
    // The order of these members matters: device refers into devices, counting wraps devices, and
    // engine opens its device through counting, so each must outlive what follows it.
    testing::FakeDeviceSystem devices;
    testing::FakeDeviceState& device = devices.add("fake:a", 2);
    testing::CountingDeviceSystem counting{devices, testThreadTimes};
    AudioOutputEngine engine{48000, kFrames, counting, testHostTime};
    std::vector<float> out = std::vector<float>(kFrames * 2);
    std::vector<AudioBuffer> buffers{{2, static_cast<std::uint32_t>(out.size() * sizeof(float)), out.data()}};
    double sampleTime = 0;
    Render render;

    FakeRun() {
        engine.setRenderCallback([this](float*, std::size_t, std::size_t) {
            // Time passes only here, inside the cycle, so a render seems to last exactly as long
            // as the test says, however fast the machine is.
            threadTimes.nanoseconds += static_cast<std::uint64_t>(render.ms * 1e6);
            threadTimes.processorNanoseconds += static_cast<std::uint64_t>(render.processorMs * 1e6);
            threadTimes.waits += render.waits ? 1 : 0;
            threadTimes.pageFaults += render.faults ? 1 : 0;
        });
        engine.selectDevice("fake:a");
        // Sets the clock back to the same start for each run, whatever the run before left in it.
        threadTimes = {1'000'000'000, 0, 0, 0};
        engine.start();
    }

    /// A cycle with this render, after which the server skips `periodsLost` periods.
    void cycle(Render spent, int periodsLost = 0) {
        render = spent;
        runCycle(device, buffers, sampleTime);
        // The loss shows only in the next cycle's sample time: with one period lost it lies 1024
        // frames on instead of 512. A case therefore needs a further cycle after the gap it wants
        // seen.
        sampleTime += kFrames * (1.0 + periodsLost);
    }
    void quickCycles(int count) {
        for (int i = 0; i < count; ++i) cycle({});
    }

    ::testing::AssertionResult check() {
        engine.stop();
        return testing::noDropoutOfTheEngine(counting.renderCycles, engine.sampleRate(), engine.dropoutCount());
    }
};

TEST(EngineDropoutCheckTest, AnEngineOverrunFailsFromTheFirstCycleOnAndABusyMachineOnlyBeyondItsBound) {
    struct Case {
        std::string name;
        std::function<void(FakeRun&)> run;
        bool passes;
    };
    const std::vector<Case> cases{
        {"renders that compute for 2.3 periods at the start, within the driver's warm-up, and once later",
         [](FakeRun& run) {
             // 25 ms are about 2.3 periods, all of it computing. The very first cycle does it, so
             // a check that ignored the warm-up would see only the later one.
             run.cycle({25}, 2);
             run.quickCycles(100);
             run.cycle({25}, 2);
             run.quickCycles(100);
         },
         false},
        {"a render held on the processor for five periods once, as a virtual machine's host may hold it",
         [](FakeRun& run) {
             run.quickCycles(2000);
             // Longer than the 25 ms above, at about 53 ms, but a single time in 2501 cycles,
             // which passes.
             run.cycle({5 * kPeriodMs}, 5);
             run.quickCycles(500);
         },
         true},
        {"renders that compute for two periods each time the show passes a point (a preload, a crossfade), five times",
         [](FakeRun& run) {
             for (int i = 0; i < 2000; ++i) {
                 // True at 200, 600, 1000, 1400 and 1800, hence five times.
                 const bool point = i % 400 == 200;
                 run.cycle(point ? Render{2 * kPeriodMs} : Render{}, point ? 2 : 0);
             }
         },
         false},
        {"a render that waits 80 ms for a page the system moves, after which the server skips three periods",
         [](FakeRun& run) {
             run.quickCycles(100);
             // Waiting and a page fault together pass, though the render lasts 7.5 periods; the
             // next case waits without a fault and fails.
             run.cycle({80, 1, true, true}, 3);
             run.quickCycles(100);
         },
         true},
        {"a render that waits 25 ms later on (a lock, a file), after which the server skips a period",
         [](FakeRun& run) {
             run.quickCycles(100);
             run.cycle({25, 1, true}, 1);
             run.quickCycles(100);
         },
         false},
        {"a render held off the processor for 25 ms, after which the server skips a period",
         [](FakeRun& run) {
             run.quickCycles(100);
             // Neither waiting nor faulting, with 1 ms of computing in 25 ms by the clock: the
             // render was ready to run but did not get the processor.
             run.cycle({25, 1}, 1);
             run.quickCycles(100);
         },
         true},
        {"a server that wakes late once in five cycles after renders that took little of their period",
         [](FakeRun& run) {
             // 80 gaps in 400 cycles, yet the 1 ms renders take less than a tenth of the period.
             for (int i = 0; i < 400; ++i) run.cycle({}, i % 5 == 2 ? 1 : 0);
         },
         true},
        {"16 gaps in 400 cycles after renders that took 0.6 of their period, as often as a busy machine may",
         [](FakeRun& run) {
             for (int i = 0; i < 400; ++i) run.cycle({0.6 * kPeriodMs}, i % 25 == 10 ? 1 : 0);
         },
         true},
        {"500 gaps in 1000 cycles that each took 0.99 of their period",
         [](FakeRun& run) {
             // At about 10.56 ms no render exceeds its period; the gap after every second one
             // makes the run fail, where 16 in 400 pass above.
             for (int i = 0; i < 1000; ++i) run.cycle({0.99 * kPeriodMs}, i % 2);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine and recorder for each case, so no dropout or cycle carries over into the
        // next verdict.
        FakeRun run;
        c.run(run);
        const ::testing::AssertionResult verdict = run.check();
        EXPECT_EQ(static_cast<bool>(verdict), c.passes) << verdict.message();
    }
}

} // namespace
} // namespace cadenzio
