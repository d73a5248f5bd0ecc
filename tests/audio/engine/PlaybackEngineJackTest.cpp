// The engine on a real JACK server with the dummy driver, which scripts/test
// starts and names in JACK_DEFAULT_SERVER.
#include "audio/support/EngineRig.hpp"
#include "audio/support/JackTestEngine.hpp"
#include "audio/support/SharedPlaybackLog.hpp"
#include "audio/support/WavFile.hpp"
#include "support/ScratchFolder.hpp"
#include "support/WaitFor.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <unistd.h>

namespace cadenzio {
namespace {

using namespace std::chrono_literals;
using testing::EngineRig;
using testing::JackTestEngine;
using testing::sharedJackServer;
using testing::waitFor;

/// Waits until the running device has called back at least once more.
bool waitForCycle(const PlaybackEngine& engine) {
    // The buffer host time serves as a cycle counter here: it is read once, then polled until it
    // differs. Only the change matters, so the helper works on any running engine, whatever ran
    // before.
    const std::uint64_t before = engine.audioEngine().currentBufferHostTime();
    return waitFor([&] { return engine.audioEngine().currentBufferHostTime() != before; });
}

TEST(PlaybackEngineJackTest, NoCycleReachesTheEngineOnceStopAudioHasReturned) {
    CADENZIO_REQUIRE_JACK_SERVER();
    JackTestEngine test;
    PlaybackEngine& engine = test.engine;
    engine.selectOutputDevice(JackTestEngine::sharedDeviceUID());
    EXPECT_EQ(engine.outputSampleRate(), 48000.0) << "the server's rate";
    EXPECT_EQ(engine.effectiveBufferFrameSize(), 256u);

    // Starting and stopping the same engine three times also covers a restart. Each round must
    // leave the slowest-render record empty, or the next round's check for 256 frames could be met
    // by old cycles.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        engine.startAudio();
        ASSERT_TRUE(engine.isAudioRunning());
        ASSERT_TRUE(waitForCycle(engine));
        engine.stopAudio();
        EXPECT_FALSE(engine.isAudioRunning());
        // Taking the record also empties it. This take removes what the cycles before the stop
        // left, so that the one after the pause can only show a later cycle.
        EXPECT_EQ(engine.takeSlowestRender().frames, 256) << "the server's cycles reach the engine";
        // A buffer of 256 frames at 48000 Hz lasts about 5.3 ms, so 30 ms spans about 5.6 of them.
        std::this_thread::sleep_for(30ms); // more than five buffers
        EXPECT_EQ(engine.takeSlowestRender(), RenderTiming{}) << "a cycle ran after stopAudio() returned";
    }
}

TEST(PlaybackEngineJackTest, AfterLosingItsServerTheEngineStartsOnAnother_Slow) {
    CADENZIO_REQUIRE_JACK_SERVER();
    const std::string shared = *sharedJackServer();
    // The process id in the name keeps test processes running at the same time from sharing a
    // server.
    testing::PrivateJackServer doomed("cadenzio-test-" + std::to_string(::getpid()) + "-engine-lost");
    ASSERT_TRUE(doomed.waitUntilAnswering());
    JackTestEngine test;
    PlaybackEngine& engine = test.engine;
    testing::ScratchFolder show;
    testing::writeFloatWav(show / "media" / "song.wav", 48000, 2, testing::constantSamples(30, 48000, 2, 0.5f));
    engine.load(EngineRig::document({EngineRig::audioSong("Song", "song.wav", 30)}), show.path(), std::nullopt,
                std::nullopt);
    // The device list offers the default server: make the doomed one the default for a while.
    ::setenv("JACK_DEFAULT_SERVER", doomed.name().c_str(), 1);
    // The selection has to happen while the variable names the doomed server; the variable is put
    // back right afterwards.
    engine.selectOutputDevice("jack:" + doomed.name());
    ::setenv("JACK_DEFAULT_SERVER", shared.c_str(), 1);
    engine.startAudio();
    engine.submit(TransportCommand::Play{});
    // 4800 frames are 0.1 s at 48 kHz, so the loss comes in the middle of the song.
    ASSERT_TRUE(waitFor([&] { return engine.snapshot().samplePosition > 4800; }));

    doomed.stop();
    // The loss is taken in by serviceTransport, so the wait has to call it on every poll.
    ASSERT_TRUE(waitFor([&] {
        engine.serviceTransport(2400);
        return !engine.isAudioRunning();
    })) << "the application's tick notices the lost device";
    const TransportSnapshot lost = engine.snapshot();
    EXPECT_EQ(lost.state, TransportState::paused) << "the snapshot tells the show stopped where the sound did";
    const auto lines = testing::sharedLogLines("DEVICE lost: ");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "DEVICE lost: jack:" + doomed.name());
    // Discards the timings left from the lost server, so that the last check can only be met by
    // cycles of the shared one.
    engine.takeSlowestRender();

    engine.selectOutputDevice("jack:" + shared);
    engine.startAudio();
    engine.submit(TransportCommand::Play{});
    // The target counts from the position at the loss: nothing is loaded again, and the engine
    // keeps its song and place across the change of device.
    ASSERT_TRUE(waitFor([&] { return engine.snapshot().samplePosition > lost.samplePosition + 4800; }))
        << "it plays on from where it stopped";
    engine.stopAudio();
    EXPECT_EQ(engine.takeSlowestRender().frames, 256);
}

} // namespace
} // namespace cadenzio
