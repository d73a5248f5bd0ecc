/*
 * Drives the output engine with fake devices, so that selection, format choice, sample conversion,
 * dropouts, load and loss detection can be checked without sound hardware. A test typically adds a
 * device, sets how it answers, selects it, starts the engine and then plays the device's part with
 * runCycle, passing the buffers and their sample time. Results are read from those buffers, the
 * device state or the engine. Tests that depend on time pass in fakeClock; its counter is shared
 * and outlives a test, so each of them sets it before starting the engine.
 */
#include "audio/device/AudioOutputEngine.hpp"
#include "audio/device/AudioEngineError.hpp"
#include "audio/device/FakeAudioDevice.hpp"
#include "audio/support/SharedPlaybackLog.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <utility>

namespace cadenzio {
namespace {

using testing::FakeDeviceState;
using testing::FakeDeviceSystem;
using testing::runCycle;

constexpr std::uint32_t kFloatPacked = AudioStreamDescription::isFloat | AudioStreamDescription::isPacked;

// bytesPerFrame describes a frame within one buffer: two channels take 4 bytes interleaved, but 2
// when each channel has its own buffer.
AudioStreamDescription int16Format(std::uint32_t channels, bool interleaved) {
    AudioStreamDescription format;
    format.sampleRate = 48000;
    format.formatID = AudioStreamDescription::linearPCM;
    format.formatFlags = AudioStreamDescription::isSignedInteger | AudioStreamDescription::isPacked |
                         (interleaved ? 0 : AudioStreamDescription::isNonInterleaved);
    format.bytesPerFrame = interleaved ? 2 * channels : 2;
    format.bytesPerPacket = format.bytesPerFrame;
    format.framesPerPacket = 1;
    format.channelsPerFrame = channels;
    format.bitsPerChannel = 16;
    return format;
}

// As a device's acceptsFormat it turns down whatever the engine asks for, so the device stays on
// the format the test gave it.
bool refusesAll(const AudioStreamDescription&) { return false; }

/// Writes sample value 100 × channel + frame into the mix.
void channelPattern(float* samples, std::size_t frames, std::size_t channels) {
    // Channel 1 at frame 2 gets 102, so a swapped channel or a shifted frame shows in the value.
    // Values stay distinct for up to 100 frames.
    for (std::size_t i = 0; i < frames; ++i)
        for (std::size_t c = 0; c < channels; ++c) samples[i * channels + c] = static_cast<float>(100 * c + i);
}

/// The error a call throws: its kind and status, or none.
std::optional<std::pair<AudioEngineError::Kind, std::int32_t>> errorOf(const std::function<void()>& call) {
    // Only AudioEngineError is turned into a value; any other exception passes through and fails
    // the test.
    try {
        call();
    } catch (const AudioEngineError& error) {
        return std::pair{error.kind(), error.status()};
    }
    return std::nullopt;
}

// Nanoseconds. Kept outside the function because fakeClock is a plain function with no state of
// its own; render callbacks and heartbeats move it forward.
std::uint64_t fakeTicks = 0;
std::uint64_t fakeClock() { return fakeTicks; }

TEST(AudioOutputEngineTest, SelectionAdoptsWhatTheDeviceReadsBack) {
    FakeDeviceSystem devices;
    FakeDeviceState& device = devices.add("fake:a", 2);
    device.rate = 44100;
    device.acceptsAnyRate = false;
    device.latencyFrames = 100;
    AudioOutputEngine engine(48000, 512, devices);
    EXPECT_EQ(engine.outputStreamFormatSummary(), "unknown");

    engine.selectDevice("fake:a");
    EXPECT_EQ(engine.selectedDeviceUID(), "fake:a");
    EXPECT_EQ(engine.sampleRate(), 44100) << "a device that keeps its rate sets the playback rate";
    EXPECT_EQ(engine.outputStreamFormatSummary(), "44100 Hz float 8bpf 32bit ch=2 interleaved");
    EXPECT_EQ(device.bufferFrames, 512u);
    // The device's own latency plus one buffer: 612 frames at 44100 Hz, about 13.9 ms.
    EXPECT_DOUBLE_EQ(engine.estimatedOutputLatencySeconds(), (100.0 + 512.0) / 44100.0);

    // Changed on the device without the engine's doing. effectiveBufferFrameSize follows the
    // device, while bufferFrameSize below gives the size that was configured.
    device.bufferFrames = 1024;
    EXPECT_EQ(engine.effectiveBufferFrameSize(), 1024u) << "the device's own size counts";
    engine.configureBufferFrameSize(256);
    EXPECT_EQ(engine.bufferFrameSize(), 256u);

    device.rate = 44100.3;
    EXPECT_EQ(engine.adoptDeviceSampleRateIfChanged(), std::nullopt) << "within 0.5 Hz nothing changes";
    device.rate = 96000;
    // The return value is the rate before the change, not the new one. That it is still 44100 also
    // shows that the small deviation above was not adopted.
    EXPECT_EQ(engine.adoptDeviceSampleRateIfChanged(), 44100);
    EXPECT_EQ(engine.sampleRate(), 96000);
}

TEST(AudioOutputEngineTest, SelectionErrorsAndStartRules) {
    FakeDeviceSystem devices;
    FakeDeviceState& first = devices.add("fake:a", 4);
    FakeDeviceState& second = devices.add("fake:b", 2);
    AudioOutputEngine engine(48000, 512, devices);
    using Kind = AudioEngineError::Kind;
    EXPECT_EQ(errorOf([&] { engine.start(); }), std::pair(Kind::noDeviceSelected, 0));

    engine.selectDevice("fake:a");
    // A failed selection must leave the engine as it was, including the four channels of the first
    // device.
    EXPECT_EQ(errorOf([&] { engine.selectDevice("fake:missing"); }), std::pair(Kind::deviceNotFound, 0));
    EXPECT_EQ(engine.selectedDeviceUID(), "fake:a") << "the previous selection stays";
    EXPECT_EQ(engine.channelCount(), 4);

    engine.start();
    engine.start();
    EXPECT_EQ(first.starts, 1) << "a second start changes nothing";
    EXPECT_TRUE(engine.isRunning());

    engine.selectDevice(std::nullopt);
    EXPECT_FALSE(engine.isRunning()) << "selecting always stops";
    EXPECT_FALSE(first.running);
    // Without a device the count is 2 again, not the 4 of the device just released.
    EXPECT_EQ(engine.channelCount(), 2);
    EXPECT_EQ(errorOf([&] { engine.start(); }), std::pair(Kind::noDeviceSelected, 0));

    // Starting has two steps that can fail, creating the callback and starting the device. Each
    // error carries the device's own status, and the first failure is cleared before the second is
    // set up so that start gets that far.
    second.createStatus = -5;
    engine.selectDevice("fake:b");
    EXPECT_EQ(errorOf([&] { engine.start(); }), std::pair(Kind::ioProcCreationFailed, -5));
    second.createStatus = 0;
    second.startStatus = -7;
    EXPECT_EQ(errorOf([&] { engine.start(); }), std::pair(Kind::deviceStartFailed, -7));
    EXPECT_FALSE(engine.isRunning());
    // A failed start has to undo the step that succeeded, or the device would keep a callback for
    // an engine that is not running.
    EXPECT_EQ(second.proc, nullptr) << "the callback is removed again";
}

TEST(AudioOutputEngineTest, InterleavedFloatIsCopiedAsItIs) {
    FakeDeviceSystem devices;
    FakeDeviceState& device = devices.add("fake:a", 3);
    AudioOutputEngine engine(48000, 4, devices);
    engine.setRenderCallback(channelPattern);
    engine.selectDevice("fake:a");
    engine.start();

    // No expected value is negative, so a sample left at -1 was never written.
    std::vector<float> out(4 * 3, -1.0f);
    std::vector<AudioBuffer> buffers{{3, static_cast<std::uint32_t>(out.size() * sizeof(float)), out.data()}};
    runCycle(device, buffers, 0);
    for (std::size_t i = 0; i < 4; ++i)
        for (std::size_t c = 0; c < 3; ++c) EXPECT_EQ(out[i * 3 + c], 100.0f * c + i);
}

TEST(AudioOutputEngineTest, ANonInterleavedDeviceGetsEachBufferItsShare) {
    FakeDeviceSystem devices;
    FakeDeviceState& device = devices.add("fake:a", 3);
    // Refuses interleaved formats, so the engine has to settle on non-interleaved float, which is
    // then read back from device.format.
    device.acceptsFormat = [](const AudioStreamDescription& format) {
        return format.hasFlags(AudioStreamDescription::isNonInterleaved);
    };
    AudioOutputEngine engine(48000, 4, devices);
    engine.setRenderCallback(channelPattern);
    engine.selectDevice("fake:a");
    ASSERT_EQ(device.format->formatFlags, kFloatPacked | AudioStreamDescription::isNonInterleaved);
    EXPECT_EQ(engine.outputStreamFormatSummary(), "48000 Hz float 4bpf 32bit ch=3 non-interleaved");
    engine.start();

    // A buffer of two channels, then one of one channel.
    std::vector<float> pair(4 * 2), single(4);
    std::vector<AudioBuffer> buffers{{2, static_cast<std::uint32_t>(pair.size() * sizeof(float)), pair.data()},
                                     {1, static_cast<std::uint32_t>(single.size() * sizeof(float)), single.data()}};
    runCycle(device, buffers, 0);
    // Channels are dealt out in order across the buffers: the first takes channels 0 and 1,
    // interleaved within it, and the second carries on with channel 2.
    EXPECT_EQ(pair, (std::vector<float>{0, 100, 1, 101, 2, 102, 3, 103}));
    EXPECT_EQ(single, (std::vector<float>{200, 201, 202, 203}));
}

TEST(AudioOutputEngineTest, SixteenBitWriteOutClipsAndNeverWritesMinus32768) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Samples are clipped to -1..1, scaled by 32767 and cut off towards zero: 0.5 gives 16383.5
    // and so 16383, while -2.0 becomes -1.0 and then -32767. NaN comes out as full positive level.
    const std::vector<float> mix{1.0f, 0.5f, -1.0f, -2.0f, nan, 2.0f, 0.0f, -0.5f};
    const std::vector<std::int16_t> expected{32767, 16383, -32767, -32767, 32767, 32767, 0, -16383};

    for (const bool interleaved : {true, false}) {
        SCOPED_TRACE(interleaved ? "interleaved" : "non-interleaved");
        FakeDeviceSystem devices;
        FakeDeviceState& device = devices.add("fake:a", 2);
        device.acceptsFormat = refusesAll;
        device.format = int16Format(2, interleaved);
        AudioOutputEngine engine(48000, 4, devices);
        engine.setRenderCallback([&](float* samples, std::size_t frames, std::size_t channels) {
            // A failed ASSERT returns from this callback only, but it does so before the copy
            // could run past a smaller buffer.
            ASSERT_EQ(frames * channels, mix.size());
            std::copy(mix.begin(), mix.end(), samples);
        });
        engine.selectDevice("fake:a");
        engine.start();

        std::vector<std::int16_t> left(4), right(4), both(8);
        std::vector<AudioBuffer> buffers;
        // Sizes are in bytes: 4 frames of two 16-bit channels make 16, and one channel alone makes
        // 8.
        if (interleaved)
            buffers = {{2, 16, both.data()}};
        else
            buffers = {{1, 8, left.data()}, {1, 8, right.data()}};
        runCycle(device, buffers, 0);
        // Weaves the two channels together so that both layouts are held against the same expected
        // samples.
        if (!interleaved)
            for (std::size_t i = 0; i < 4; ++i) {
                both[2 * i] = left[i];
                both[2 * i + 1] = right[i];
            }
        EXPECT_EQ(both, expected);
    }
}

TEST(AudioOutputEngineTest, AFormatItCannotWriteGetsSilence) {
    FakeDeviceSystem devices;
    FakeDeviceState& device = devices.add("fake:a", 2);
    device.acceptsFormat = refusesAll;
    device.format = int16Format(2, true);
    // Packed 24-bit samples: two channels of 3 bytes make 6 bytes a frame, hence 24 bytes for the
    // 4 frames below.
    device.format->bitsPerChannel = 24;
    device.format->bytesPerFrame = 6;
    AudioOutputEngine engine(48000, 4, devices);
    engine.setRenderCallback(channelPattern);
    engine.selectDevice("fake:a");
    engine.start();

    // The filler is not zero and neither is most of the mix, so zeros afterwards mean that the
    // engine wrote silence itself instead of leaving the buffer alone.
    std::vector<unsigned char> out(24, 0xAA);
    std::vector<AudioBuffer> buffers{{2, 24, out.data()}};
    runCycle(device, buffers, 0);
    EXPECT_EQ(out, std::vector<unsigned char>(24, 0));
}

TEST(AudioOutputEngineTest, DropoutsAreGapsInTheSampleTime) {
    FakeDeviceSystem devices;
    FakeDeviceState& device = devices.add("fake:a", 2);
    AudioOutputEngine engine(48000, 512, devices);
    engine.selectDevice("fake:a");
    engine.start();

    std::vector<float> out(512 * 2);
    std::vector<AudioBuffer> buffers{{2, static_cast<std::uint32_t>(out.size() * sizeof(float)), out.data()}};
    // The third argument is the sample time and the last the host time, which is what
    // lastDropoutHostTime reports. Each buffer is expected 512 frames after the one before.
    runCycle(device, buffers, 0, 10);
    runCycle(device, buffers, 512, 20);
    runCycle(device, buffers, 1024, 30);
    runCycle(device, buffers, 1536 + 256, 40); // exactly half a buffer late: not yet a dropout
    EXPECT_EQ(engine.dropoutCount(), 0);
    // The expected time follows from the buffer that really came last: 1792 + 512 = 2304. This one
    // is 257 frames later, one more than half a buffer, and counts.
    runCycle(device, buffers, 1792 + 512 + 257, 50);
    EXPECT_EQ(engine.dropoutCount(), 1);
    EXPECT_EQ(engine.lastDropoutHostTime(), 50u);

    engine.stop();
    engine.start();
    // Far from the last sample time, yet no dropout: a start forgets the earlier position but not
    // the count.
    runCycle(device, buffers, 90000, 60);
    EXPECT_EQ(engine.dropoutCount(), 1) << "the first buffer after a start never counts, and counts are kept";
}

TEST(AudioOutputEngineTest, LoadIsRenderTimeOverBufferTimeAfterTheFirstHalfSecond) {
    FakeDeviceSystem devices;
    FakeDeviceState& device = devices.add("fake:a", 2);
    AudioOutputEngine engine(48000, 512, devices, fakeClock);
    // Each render appears to take 2 ms, because the callback itself moves the clock.
    engine.setRenderCallback([](float*, std::size_t, std::size_t) { fakeTicks += 2'000'000; });
    engine.selectDevice("fake:a");
    fakeTicks = 1'000'000'000;
    engine.start();

    std::vector<float> out(512 * 2);
    std::vector<AudioBuffer> buffers{{2, static_cast<std::uint32_t>(out.size() * sizeof(float)), out.data()}};
    runCycle(device, buffers, 0);
    EXPECT_EQ(engine.takeRenderLoadPeak(), 0) << "the first half second is not measured";

    // Exactly half a second after the start, which is already measured. A buffer lasts 512 / 48000
    // s, about 10.67 ms, so 2 ms of rendering is a load of 0.1875.
    fakeTicks = 1'500'000'000;
    runCycle(device, buffers, 512);
    EXPECT_DOUBLE_EQ(engine.takeRenderLoadPeak(), 0.1875);
    EXPECT_EQ(engine.takeRenderLoadPeak(), 0) << "taking the peak resets it";
}

constexpr std::uint64_t ms = 1'000'000;

/// An engine on the fake clock whose device runs on its own clock, calls back
/// only when the test says so, and is watched by heartbeats 50 ms apart.
struct WatchedEngine {
    /// When the heartbeats first saw the device stalled and lost.
    struct Seen {
        // Both are milliseconds since this call of watch began, not the device's whole silence,
        // which may have started earlier.
        std::optional<int> stalled;
        std::optional<int> lost;
    };

    // The engine watches only devices that run on their own clock; without this no silence would
    // count as a stall or a loss.
    WatchedEngine() { device.runsOnItsOwnClock = true; }

    void start() {
        engine.selectDevice("fake:a");
        engine.start();
    }

    // Each step moves the clock, lets the device call if it is to, and only then runs the
    // heartbeat, so a call in the same step ends the silence before it is judged. Watching stops
    // at the first loss.
    Seen watch(int milliseconds, bool calling) {
        Seen seen;
        for (int elapsed = 50; elapsed <= milliseconds; elapsed += 50) {
            fakeTicks += 50 * ms;
            // The sample time goes on from one watch to the next in steps of a whole buffer, so
            // the calls show no gaps. The buffer list is empty because only the call itself
            // matters here.
            if (calling) runCycle(device, none, sampleTime += 512);
            const bool lost = engine.watchForLostDevice();
            if (!seen.stalled && engine.deviceStalled()) seen.stalled = elapsed;
            if (lost) {
                seen.lost = elapsed;
                break;
            }
        }
        return seen;
    }

    /// One heartbeat held up this long (the application stood still); true when it found the device lost.
    bool watchLate(int milliseconds) {
        fakeTicks += static_cast<std::uint64_t>(milliseconds) * ms;
        return engine.watchForLostDevice();
    }

    // The log is shared, so callers take a count beforehand and compare the difference, not the
    // total.
    static std::size_t logged(const std::string& line) { return testing::sharedLogLines(line + "fake:a").size(); }

    // The order of these members matters: device refers into devices and engine is built on
    // devices, so devices has to be constructed first and destroyed last.
    FakeDeviceSystem devices;
    FakeDeviceState& device = devices.add("fake:a", 2);
    AudioOutputEngine engine{48000, 512, devices, fakeClock};
    std::vector<AudioBuffer> none;
    double sampleTime = 0;
};

TEST(AudioOutputEngineTest, ADeviceSilentForASecondHasStalledAndIsLostOnlyAfterTwentySeconds) {
    WatchedEngine watched;
    AudioOutputEngine& engine = watched.engine;
    const auto logged = WatchedEngine::logged;

    fakeTicks = 1000 * ms;
    watched.start();
    WatchedEngine::Seen seen = watched.watch(3000, true);
    EXPECT_EQ(seen.stalled, std::nullopt) << "a device that calls runs";
    EXPECT_EQ(seen.lost, std::nullopt);

    const std::size_t stalls = logged("DEVICE stalled: "), returns = logged("DEVICE calls again: "),
                      losses = logged("DEVICE lost: ");
    // The last call came in the final step of the watch above, so silence and elapsed time start
    // together and the stall shows at the twentieth heartbeat.
    seen = watched.watch(3000, false);
    EXPECT_EQ(seen.stalled, 1000) << "a second of silence";
    EXPECT_EQ(seen.lost, std::nullopt) << "a stall is not a loss";
    EXPECT_TRUE(engine.deviceStalled());
    EXPECT_FALSE(engine.deviceLost());
    seen = watched.watch(50, true);
    EXPECT_FALSE(engine.deviceStalled()) << "a call ends the stall";
    EXPECT_EQ(logged("DEVICE stalled: "), stalls + 1) << "the stall is logged once";
    EXPECT_EQ(logged("DEVICE calls again: "), returns + 1);
    EXPECT_EQ(logged("DEVICE lost: "), losses) << "nothing says the device was lost";

    // The single call just before set the silence back to zero; the three seconds from the earlier
    // stall do not count towards the twenty.
    seen = watched.watch(30000, false);
    EXPECT_EQ(seen.stalled, 1000);
    EXPECT_EQ(seen.lost, 20000) << "twenty seconds of silence";
    EXPECT_TRUE(engine.deviceLost());
    EXPECT_FALSE(engine.deviceStalled()) << "a lost device has not stalled";
    // A loss stays reported on later heartbeats, but without another line in the log.
    EXPECT_TRUE(engine.watchForLostDevice());
    EXPECT_EQ(logged("DEVICE lost: "), losses + 1) << "the loss is logged once";

    // Selecting and starting again clears the loss, so the same engine can be used for the
    // following cases.
    watched.device.runsOnItsOwnClock = false;
    watched.start();
    seen = watched.watch(25000, false);
    EXPECT_EQ(seen.stalled, std::nullopt) << "a device that the test drives by hand neither stalls nor is lost";
    EXPECT_EQ(seen.lost, std::nullopt);
    watched.device.runsOnItsOwnClock = true;
    watched.start();
    // Long enough for a stall at 1000 ms, far too short for a loss.
    watched.watch(1500, false);
    ASSERT_TRUE(engine.deviceStalled());
    engine.stop();
    EXPECT_FALSE(engine.deviceStalled()) << "a stopped device has not stalled";
    seen = watched.watch(25000, false);
    EXPECT_EQ(seen.stalled, std::nullopt) << "a stopped device is not watched";
    EXPECT_EQ(seen.lost, std::nullopt);
}

TEST(AudioOutputEngineTest, AHeldUpHeartbeatLeavesOutOnlyItsOwnDelayFromTheSilence) {
    // A silent device, watched for a while and then by a heartbeat held up for
    // a while, perhaps more than once. The late heartbeat adds at most half a
    // second to the silence: the loss comes after twenty seconds of silence
    // counted so, not twenty seconds after the last hold-up.
    struct HoldUp {
        // Milliseconds of silence seen by punctual heartbeats, then the whole time from the last
        // of these to the late one.
        int silentBefore;
        int heldUp;
    };
    struct Case {
        const char* what;
        std::vector<HoldUp> holdUps;
        /// Silence watched after the last hold-up until the loss; 0: the late heartbeat found it.
        int lostAfter;
    };
    // The loss comes when the counted silence reaches 20000 ms. In the first case 10000 is watched
    // and the 800 counts as 500, which leaves 9500. Twice gives 10500 + 5500 = 16000 and leaves
    // 4000. A delay of 300 is below the limit and counts whole, leaving 9700. In the last case
    // 19800 + 500 is already past the limit.
    const Case cases[] = {
        {"a server standing still while the application stood still for 0.8 s", {{10000, 800}}, 9500},
        {"twice", {{10000, 800}, {5000, 800}}, 4000},
        {"a hold-up within the first second of the stall", {{500, 2000}}, 19000},
        {"a heartbeat less than half a second late counts in full", {{10000, 300}}, 9700},
        {"a hold-up longer than the loss time", {{12000, 30000}}, 7500},
        {"the late heartbeat itself finds the loss", {{19800, 800}}, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        WatchedEngine watched;
        fakeTicks = 1000 * ms;
        watched.start();
        const std::size_t returns = WatchedEngine::logged("DEVICE calls again: ");
        bool lost = false;
        for (const HoldUp& holdUp : test.holdUps) {
            // The punctual heartbeats must not find the loss themselves, or the late one would
            // prove nothing. Only the result of the last hold-up is kept.
            ASSERT_EQ(watched.watch(holdUp.silentBefore, false).lost, std::nullopt);
            lost = watched.watchLate(holdUp.heldUp);
        }
        if (test.lostAfter == 0) {
            EXPECT_TRUE(lost);
        } else {
            ASSERT_FALSE(lost);
            EXPECT_TRUE(watched.engine.deviceStalled()) << "a late heartbeat does not end the stall";
            EXPECT_EQ(watched.watch(30000, false).lost, test.lostAfter);
        }
        EXPECT_TRUE(watched.engine.deviceLost());
        EXPECT_EQ(WatchedEngine::logged("DEVICE calls again: "), returns) << "the device never called again";
    }

    // The whole process stood still, the device's thread with it: the time a
    // heartbeat was held up is not the device's silence.
    WatchedEngine watched;
    fakeTicks = 1000 * ms;
    watched.start();
    watched.watch(1000, true);
    // Of the 30 seconds only 500 ms count as silence. The 400 ms watched next bring it to 900,
    // still short of the 1000 that make a stall, and then the device calls again.
    EXPECT_FALSE(watched.watchLate(30000)) << "a hold-up longer than the loss time is no loss by itself";
    EXPECT_EQ(watched.watch(400, false).stalled, std::nullopt) << "nor does it count a second of silence";
    EXPECT_EQ(watched.watch(1000, true).stalled, std::nullopt);
    EXPECT_FALSE(watched.engine.deviceLost());
}

} // namespace
} // namespace cadenzio
