// Plays into a real JACK server with the dummy driver, which scripts/test
// starts and names in JACK_DEFAULT_SERVER; jack_rec is the peer that records
// what was played.
#include "audio/device/AudioDeviceEnumerator.hpp"
#include "audio/device/AudioOutputEngine.hpp"
#include "audio/device/jack/JackDeviceSystem.hpp"
#include "audio/device/jack/JackOutputDevice.hpp"
#include "audio/support/JackRecording.hpp"
#include "audio/support/JackTestServer.hpp"
#include "audio/support/SharedPlaybackLog.hpp"
#include "audio/support/TestJackSystem.hpp"
#include "support/ChildProcess.hpp"
#include "support/WaitFor.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <unistd.h>

namespace cadenzio {
namespace {

using namespace std::chrono_literals;
using testing::sharedJackServer;
using testing::sharedLogLines;
using testing::TestJackSystem;
using testing::waitFor;

// The shared server has to offer this many playback ports; the device list, the recording and the
// connections are all checked against it.
constexpr int kChannels = 8;

// Dereferences the shared server's name, so the tests call it only after
// CADENZIO_REQUIRE_JACK_SERVER().
std::string sharedUID() { return "jack:" + *sharedJackServer(); }

TEST(JackOutputTest, TheServerIsADeviceWithItsPlaybackPortsAsNamedChannels) {
    CADENZIO_REQUIRE_JACK_SERVER();
    const auto devices = AudioDeviceEnumerator::outputDevices();
    const auto device = std::find_if(devices.begin(), devices.end(), [](auto& d) { return d.uid == sharedUID(); });
    ASSERT_NE(device, devices.end());
    EXPECT_EQ(device->name, "JACK (" + *sharedJackServer() + ")");
    EXPECT_EQ(device->outputChannelCount, kChannels);
    std::vector<std::string> names;
    for (int i = 1; i <= kChannels; ++i) names.push_back("dummy_pcm:dummy:in" + std::to_string(i));
    EXPECT_EQ(device->outputChannelNames, names) << "channels are named by their port aliases";
    EXPECT_NE(device->deviceID, 0u);
    EXPECT_EQ(AudioDeviceEnumerator::outputDevices(), devices) << "the list is stable";
}

TEST(JackOutputTest, SelectionTakesTheServerRateAndLogsTheStreamFormat) {
    CADENZIO_REQUIRE_JACK_SERVER();
    TestJackSystem system;
    // Asks for 44100 Hz on purpose: the server runs at 48000, so the engine's rate has to change
    // on selection.
    AudioOutputEngine engine(44100, 256, system);
    engine.selectDevice(sharedUID());
    EXPECT_EQ(engine.sampleRate(), 48000) << "a JACK server keeps its own rate";
    EXPECT_EQ(engine.bufferFrameSize(), 256u);
    EXPECT_EQ(engine.channelCount(), kChannels);
    // Non-interleaved, each channel has a buffer of its own, so a frame in it is one 4-byte float
    // whatever the channel count.
    const std::string format = "48000 Hz float 4bpf 32bit ch=8 non-interleaved";
    EXPECT_EQ(engine.outputStreamFormatSummary(), format);
    // One buffer alone takes 256 / 48000 s, about 5.3 ms; the estimate has to come out above that.
    EXPECT_GT(engine.estimatedOutputLatencySeconds(), 256.0 / 48000);

    const auto lines = sharedLogLines("DEVICE ");
    ASSERT_GE(lines.size(), 2u);
    // Only the last two lines count, as the log may hold lines of earlier selections. Both name
    // the same format because the server's stream is taken as it is.
    EXPECT_EQ(lines[lines.size() - 2], "DEVICE before: " + format);
    EXPECT_EQ(lines.back(), "DEVICE after: " + format);
}

/// The buffer size the named server runs at, as another client of it sees it.
std::uint32_t serverBufferSize(const std::string& server) {
    jack_status_t status{};
    // JackNoStartServer makes the open fail, and the function return 0, when no such server runs,
    // instead of starting one. JackServerName is what makes libjack read the name passed as the
    // last argument.
    jack_client_t* peer = jack_client_open("size", static_cast<jack_options_t>(JackNoStartServer | JackServerName),
                                           &status, server.c_str());
    if (!peer) return 0;
    const std::uint32_t frames = jack_get_buffer_size(peer);
    jack_client_close(peer);
    return frames;
}

TEST(JackOutputTest, SelectionKeepsTheServersBufferSizeAndOnlyAnExplicitChangeAsksForAnother) {
    CADENZIO_REQUIRE_JACK_SERVER();
    const std::string shared = *sharedJackServer();
    // The process ID keeps test processes that run side by side from claiming the same server
    // name. A server of its own also lets the test change the buffer size without disturbing the
    // shared one.
    testing::PrivateJackServer server("cadenzio-test-" + std::to_string(::getpid()) + "-size", 128);
    ASSERT_TRUE(server.waitUntilAnswering());
    TestJackSystem system;
    AudioOutputEngine engine(48000, 512, system);
    // The device list offers the default server: make the private one the default while selecting.
    ::setenv("JACK_DEFAULT_SERVER", server.name().c_str(), 1);
    engine.selectDevice("jack:" + server.name());
    ::setenv("JACK_DEFAULT_SERVER", shared.c_str(), 1);
    EXPECT_EQ(engine.bufferFrameSize(), 128u) << "the server's size is adopted";
    EXPECT_EQ(serverBufferSize(server.name()), 128u) << "the other clients keep theirs";

    // Unlike the selection, this reaches the server itself, which is why a separate client then
    // sees 256 as well.
    engine.configureBufferFrameSize(256);
    EXPECT_EQ(engine.effectiveBufferFrameSize(), 256u);
    EXPECT_EQ(serverBufferSize(server.name()), 256u);
    const auto lines = sharedLogLines("DEVICE buffer");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "DEVICE buffer 128 -> 256 frames on the server, for every client of it");
}

TEST(JackOutputTest, ATestPatternLandsOnItsChannels_Slow) {
    CADENZIO_REQUIRE_JACK_SERVER();
    TestJackSystem system;
    AudioOutputEngine engine(48000, 256, system);
    // Channel 0 plays 1/16 and channel 7 plays 8/16. The levels are exact in a float, differ from
    // one another and are never zero, so a swapped channel or silence can be told apart.
    engine.setRenderCallback([](float* samples, std::size_t frames, std::size_t channels) {
        for (std::size_t i = 0; i < frames; ++i)
            for (std::size_t c = 0; c < channels; ++c) samples[i * channels + c] = static_cast<float>(c + 1) / 16;
    });
    engine.selectDevice(sharedUID());
    engine.start();
    ASSERT_NE(system.last, nullptr);
    const std::string client = system.last->clientName();

    const auto wav = std::filesystem::temp_directory_path() / ("cadenzio-rec-" + std::to_string(::getpid()) + ".wav");
    // Blocks until the recorder has exited, so the engine plays for the whole recording and the
    // file is complete when it is read.
    ASSERT_EQ(testing::ChildProcess(testing::jackRecordCommand(client, kChannels, 1, wav)).wait(10s), 0);
    engine.stop();
    const auto recorded = testing::readJackRecording(wav);
    std::filesystem::remove(wav);

    ASSERT_EQ(recorded.size(), static_cast<std::size_t>(kChannels));
    for (int c = 0; c < kChannels; ++c) {
        SCOPED_TRACE(c);
        const double level = (c + 1) / 16.0;
        // Silence is allowed: the recorder may start before its connections are
        // made, and a buffer missed under load plays as silence.
        std::size_t atLevel = 0;
        // A sample is either this channel's level or exact silence; anything else, such as a
        // neighbour's level, fails at once.
        for (const double sample : recorded[c]) {
            if (std::abs(sample - level) < 1e-6)
                ++atLevel;
            else
                ASSERT_EQ(sample, 0.0);
        }
        // Half a second at 48 kHz, so that a recording of mostly silence does not pass.
        EXPECT_GE(atLevel, 24000u);
    }

    // Each port feeds the playback port of its number.
    jack_status_t status{};
    jack_client_t* peer = jack_client_open("check", static_cast<jack_options_t>(JackNoStartServer | JackServerName),
                                           &status, sharedJackServer()->c_str());
    ASSERT_NE(peer, nullptr);
    // The engine was stopped after the recording; its ports are looked up while it plays again.
    engine.start();
    for (int c = 1; c <= kChannels; ++c) {
        const auto* port = jack_port_by_name(peer, (client + ":out_" + std::to_string(c)).c_str());
        ASSERT_NE(port, nullptr);
        std::vector<std::string> connections;
        // The peer sees a new connection once the server has switched its graph.
        waitFor([&] {
            // Each attempt starts from an empty list, so names from an earlier poll cannot pile
            // up.
            connections.clear();
            // libjack returns null for a port without connections, otherwise a null-terminated
            // array that the caller must release with jack_free.
            if (const char** names = jack_port_get_all_connections(peer, port)) {
                for (const char** name = names; *name; ++name) connections.emplace_back(*name);
                jack_free(names);
            }
            return !connections.empty();
        });
        EXPECT_EQ(connections, std::vector<std::string>{"system:playback_" + std::to_string(c)});
    }
    engine.stop();
    jack_client_close(peer);
}

TEST(JackOutputTest, AnOverrunRaisesTheLoadAndCountsADropout_Slow) {
    CADENZIO_REQUIRE_JACK_SERVER();
    std::atomic<bool> overrun{false};
    TestJackSystem system;
    AudioOutputEngine engine(48000, 256, system);
    engine.setRenderCallback([&](float*, std::size_t, std::size_t) {
        // exchange() clears the flag as it reads it, so just one callback sleeps for each time the
        // test sets it.
        if (overrun.exchange(false)) std::this_thread::sleep_for(30ms); // about six buffers
    });
    engine.selectDevice(sharedUID());
    engine.start();
    std::this_thread::sleep_for(700ms); // past the unmeasured first half second
    const auto dropoutsBefore = engine.dropoutCount();
    engine.takeRenderLoadPeak();

    overrun = true;
    // First the callback has to take the flag, then the count has to rise: the dropout is noted on
    // the audio side, some time after the flag is cleared.
    ASSERT_TRUE(waitFor([&] { return !overrun.load(); }));
    ASSERT_TRUE(waitFor([&] { return engine.dropoutCount() > dropoutsBefore; }));
    // A load of 1.0 is a render as long as its period; 30 ms against 5.3 ms is well beyond it.
    EXPECT_GT(engine.takeRenderLoadPeak(), 1.0);
    EXPECT_GT(engine.lastDropoutHostTime(), 0u);
    engine.stop();
}

TEST(JackOutputTest, NoCallbackRunsOnceStopHasReturned) {
    CADENZIO_REQUIRE_JACK_SERVER();
    std::atomic<int> calls{0};
    std::atomic<bool> stopped{false};
    std::atomic<int> lateCalls{0};
    TestJackSystem system;
    AudioOutputEngine engine(48000, 256, system);
    engine.setRenderCallback([&](float*, std::size_t, std::size_t) {
        ++calls;
        // The flag goes up only after stop() has returned, so a callback that sees it set ran too
        // late.
        if (stopped.load()) ++lateCalls;
    });
    engine.selectDevice(sharedUID());
    for (int round = 0; round < 5; ++round) {
        const int before = calls.load();
        // Lowered before the engine starts again, or the new round's regular callbacks would count
        // as late.
        stopped = false;
        engine.start();
        // Waits for a callback of this round, so that stop() meets an engine that is really
        // rendering.
        ASSERT_TRUE(waitFor([&] { return calls.load() > before; }));
        engine.stop();
        stopped = true;
        // Nearly four periods of 5.3 ms, in which a stray callback would show itself.
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_EQ(lateCalls.load(), 0);
}

TEST(JackOutputTest, LosingTheServerIsReportedAndAnotherDeviceStarts_Slow) {
    CADENZIO_REQUIRE_JACK_SERVER();
    // A busy machine may take seconds for each server's and client's step.
    constexpr auto patience = 60s;
    const std::string shared = *sharedJackServer();
    testing::PrivateJackServer doomed("cadenzio-test-" + std::to_string(::getpid()) + "-lost");
    ASSERT_TRUE(doomed.waitUntilAnswering()) << "the server to lose did not start";
    std::atomic<int> calls{0};
    TestJackSystem system;
    AudioOutputEngine engine(48000, 256, system);
    engine.setRenderCallback([&](float*, std::size_t, std::size_t) { ++calls; });
    // The device list offers the default server: make the doomed one the default for a while.
    ::setenv("JACK_DEFAULT_SERVER", doomed.name().c_str(), 1);
    engine.selectDevice("jack:" + doomed.name());
    ::setenv("JACK_DEFAULT_SERVER", shared.c_str(), 1);
    engine.start();
    ASSERT_TRUE(waitFor([&] { return calls.load() > 0; }, patience)) << "the first server never called";

    // Ends the server under a playing engine; the loss has to reach the engine without any call
    // from the test.
    doomed.stop();
    ASSERT_TRUE(waitFor([&] { return engine.deviceLost(); }, patience)) << "the loss was not noticed";
    const auto lines = sharedLogLines("DEVICE lost");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "DEVICE lost: jack:" + doomed.name());

    engine.selectDevice("jack:" + shared);
    // Selecting another device clears the loss, even before the engine starts on it.
    EXPECT_FALSE(engine.deviceLost());
    // Counted afresh here, so callbacks from the lost server cannot pass for those of the new one.
    const int before = calls.load();
    engine.start();
    EXPECT_TRUE(waitFor([&] { return calls.load() > before; }, patience)) << "the other server never called";
    engine.stop();
}

} // namespace
} // namespace cadenzio
