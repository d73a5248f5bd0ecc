// The engine's state, snapshot, settings and device handling, on fake devices
// that the test drives by hand.
#include "audio/engine/PlaybackEngine.hpp"
#include "audio/device/AudioEngineError.hpp"
#include "audio/device/FakeAudioDevice.hpp"
#include "audio/engine/threading/ManualMainQueue.hpp"
#include "audio/midi/MIDIOutput.hpp"
#include "audio/support/EngineRig.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <thread>

namespace cadenzio {
namespace {

using testing::FakeDeviceState;
using testing::FakeDeviceSystem;

// Hands back the kind of an AudioEngineError thrown by the call, or nullopt when the call returns
// normally. An exception of another type is not caught here and fails the test that made the call.
std::optional<AudioEngineError::Kind> errorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const AudioEngineError& error) {
        return error.kind();
    }
    return std::nullopt;
}

/// Runs a few I/O cycles of 512 stereo frames on the fake device.
void runCycles(const FakeDeviceState& device, int count) {
    // One interleaved buffer holds both channels: 512 frames times 2 gives 1024 floats, or 4096
    // bytes. The buffer list points into this vector, so the vector has to outlive the loop.
    std::vector<float> samples(512 * 2);
    std::vector<AudioBuffer> buffers{{2, static_cast<std::uint32_t>(samples.size() * sizeof(float)), samples.data()}};
    // The last argument moves on by one buffer per cycle: 0, 512 and 1024 for a count of 3.
    for (int i = 0; i < count; ++i) testing::runCycle(device, buffers, 512.0 * i);
}

TEST(PlaybackEngineTest, ANewEngineStandsStoppedWithNothingLoaded) {
    FakeDeviceSystem devices;
    devices.add("fake:a", 2);
    ManualMainQueue queue;
    PlaybackEngine engine(queue, devices, PlaybackEngine::noMIDIOutput, {});

    // The expected values are spelled out, so the comparison doesn't lean on TransportSnapshot's
    // own defaults for them. The rate is already 48000 although no device is selected.
    TransportSnapshot expected;
    expected.state = TransportState::stopped;
    expected.samplePosition = 0;
    expected.playlistIndex = 0;
    expected.currentSongID = std::nullopt;
    expected.masterVolume = 1.0;
    expected.sampleRate = 48000.0;
    expected.activePlaylistID = std::nullopt;
    expected.nextSongIndex = std::nullopt;
    expected.isFadingOut = false;
    expected.isClickEnabled = true;
    expected.countInRemainingSeconds = 0;
    expected.performance = std::nullopt;
    expected.stopAfterItemID = std::nullopt;
    EXPECT_EQ(engine.snapshot(), expected);

    EXPECT_EQ(engine.document(), nullptr);
    EXPECT_EQ(engine.outputTrimGain(), 1.0f);
    EXPECT_EQ(engine.offlineSimulatedChannelCount(), 2);
    EXPECT_TRUE(engine.clickEnabled());
    EXPECT_FALSE(engine.followsNextSongInFullMode());
    EXPECT_EQ(engine.stopsAfterItemID(), std::nullopt);
    EXPECT_FALSE(engine.isAudioRunning());
    EXPECT_EQ(engine.effectiveBufferFrameSize(), 512u);
    EXPECT_EQ(engine.outputSampleRate(), 48000.0);
    EXPECT_EQ(engine.audioEngine().selectedDeviceUID(), std::nullopt) << "construction selects no device";
    EXPECT_EQ(engine.takeSlowestRender(), RenderTiming{});
    EXPECT_EQ(engine.listOutputDevices(), devices.outputDevices());
}

TEST(PlaybackEngineTest, PeakReadersGiveAtMostTheMeteredLevels) {
    FakeDeviceSystem devices;
    ManualMainQueue queue;
    PlaybackEngine engine(queue, devices, PlaybackEngine::noMIDIOutput, {});
    constexpr auto huge = std::numeric_limits<std::int64_t>::max();
    // Each pair is the number asked for and the size expected. Zero and negative requests give an
    // empty list, and anything above 64 is cut to 64.
    const std::pair<std::int64_t, std::size_t> outputs[] = {{0, 0}, {-3, 0}, {1, 1}, {8, 8}, {100, 64}, {huge, 64}};
    for (const auto& [maxChannels, count] : outputs)
        EXPECT_EQ(engine.recentOutputPeaks(maxChannels), std::vector<double>(count, 0.0)) << maxChannels;
    // Each group yields two values, so 3 groups give 6 and the cap of 64 groups gives 128. The
    // largest int64 would overflow if it were doubled before being capped.
    const std::pair<std::int64_t, std::size_t> groups[] = {{0, 0},    {-1, 0},     {3, 6},
                                                           {64, 128}, {1000, 128}, {huge, 128}};
    for (const auto& [maxGroups, count] : groups)
        EXPECT_EQ(engine.recentGroupPeaks(maxGroups), std::vector<double>(count, 0.0)) << maxGroups;
}

TEST(PlaybackEngineTest, TheClickSwitchIsMirroredIntoTheSnapshot) {
    FakeDeviceSystem devices;
    ManualMainQueue queue;
    PlaybackEngine engine(queue, devices, PlaybackEngine::noMIDIOutput, {});
    engine.setClickEnabled(false);
    EXPECT_FALSE(engine.clickEnabled());
    EXPECT_FALSE(engine.snapshot().isClickEnabled);

    const TransportSnapshot before = engine.snapshot();
    engine.setClickEnabled(false);
    EXPECT_EQ(engine.snapshot(), before) << "the same value changes nothing";

    // The remote snapshot says the click is on while the engine's own switch is still off. This
    // makes the two disagree for the next call.
    TransportSnapshot remote = before;
    remote.isClickEnabled = true;
    remote.samplePosition = 96000;
    engine.applyRemoteSnapshot(remote);
    EXPECT_EQ(engine.snapshot(), remote);
    // The switch is already off, so returning early on an unchanged switch alone would leave the
    // snapshot saying on. The call has to compare with the snapshot too, and change the click
    // field without losing the remote position of 96000.
    engine.setClickEnabled(false);
    EXPECT_FALSE(engine.snapshot().isClickEnabled) << "a differing snapshot takes the switch's value";
    EXPECT_EQ(engine.snapshot().samplePosition, 96000);

    engine.setClickEnabled(true);
    EXPECT_TRUE(engine.snapshot().isClickEnabled);
}

TEST(PlaybackEngineTest, SnapshotReadersNeverSeeHalfAWrite) {
    FakeDeviceSystem devices;
    ManualMainQueue queue;
    PlaybackEngine engine(queue, devices, PlaybackEngine::noMIDIOutput, {});
    constexpr int kWrites = 2000;
    /// Position, index and master volume agree in every snapshot written.
    auto write = [&](int i) {
        // Three fields carry the same number, so a snapshot mixed from two writes shows up as a
        // mismatch. Writes 5 and 2005 blended, for example, could give position 5 with index 2005.
        TransportSnapshot snapshot;
        snapshot.samplePosition = i;
        snapshot.playlistIndex = i;
        snapshot.masterVolume = i;
        snapshot.currentSongID = Uuid::random();
        engine.setSnapshot(snapshot);
    };
    // A new engine has position 0 but master volume 1.0, which the readers would count as torn.
    // This write makes the fields agree before any thread starts.
    write(-1);
    std::atomic<int> writersDone{0};
    auto writer = [&](int first) {
        for (int i = first; i < first + kWrites; ++i) {
            write(i);
            // Changing the click alters one field of the shared snapshot, so readers also meet
            // snapshots that came through this second path while the other writer is replacing the
            // whole.
            engine.setClickEnabled(i % 2 == 0);
        }
        ++writersDone;
    };
    std::atomic<int> torn{0};
    auto reader = [&] {
        // The readers keep going until both writers have counted themselves done, so they overlap
        // with the writing for as long as it lasts.
        while (writersDone.load() < 2) {
            const TransportSnapshot snapshot = engine.snapshot();
            if (snapshot.playlistIndex != snapshot.samplePosition ||
                snapshot.masterVolume != static_cast<double>(snapshot.samplePosition))
                ++torn;
        }
    };
    std::vector<std::thread> threads;
    // The writers use separate ranges, 0 to 1999 and 2000 to 3999, so no two of their snapshots
    // share a number that could hide a mixture.
    threads.emplace_back(writer, 0);
    threads.emplace_back(writer, kWrites);
    threads.emplace_back(reader);
    threads.emplace_back(reader);
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(torn.load(), 0);
}

TEST(PlaybackEngineTest, StartAndStopFollowTheDevice) {
    FakeDeviceSystem devices;
    FakeDeviceState& device = devices.add("fake:a", 2);
    ManualMainQueue queue;
    PlaybackEngine engine(queue, devices, PlaybackEngine::noMIDIOutput, {});
    // The system has a device, but the engine doesn't pick it by itself: starting without a
    // selection is an error.
    EXPECT_EQ(errorOf([&] { engine.startAudio(); }), AudioEngineError::Kind::noDeviceSelected);
    EXPECT_FALSE(engine.isAudioRunning());

    engine.selectOutputDevice("fake:a");
    // A non-zero status makes the fake refuse to start. The refused attempt isn't included in the
    // count of starts checked below.
    device.startStatus = -5;
    EXPECT_EQ(errorOf([&] { engine.startAudio(); }), AudioEngineError::Kind::deviceStartFailed);
    EXPECT_FALSE(engine.isAudioRunning());

    device.startStatus = 0;
    engine.startAudio();
    engine.startAudio();
    EXPECT_TRUE(engine.isAudioRunning());
    EXPECT_EQ(device.starts, 1) << "a running device is not started twice";
    runCycles(device, 3);

    engine.stopAudio();
    EXPECT_FALSE(engine.isAudioRunning());
    EXPECT_FALSE(device.running);
    EXPECT_EQ(device.proc, nullptr) << "the callback is gone with the stop";
    // The record is read after the stop, so stopping must not clear it. Taking it does: the second
    // call gives an empty RenderTiming.
    EXPECT_EQ(engine.takeSlowestRender().frames, 512) << "the device's cycles reach the engine";
    EXPECT_EQ(engine.takeSlowestRender(), RenderTiming{}) << "taking the record starts it again";
    // Stopping an engine that is already stopped must neither throw nor change its state.
    engine.stopAudio();
    EXPECT_FALSE(engine.isAudioRunning());
}

TEST(PlaybackEngineTest, SelectingADeviceStopsTheAudioBeforeTheChange) {
    FakeDeviceSystem devices;
    FakeDeviceState& first = devices.add("fake:a", 2);
    FakeDeviceState& second = devices.add("fake:b", 8);
    ManualMainQueue queue;
    PlaybackEngine engine(queue, devices, PlaybackEngine::noMIDIOutput, {});
    engine.selectOutputDevice("fake:a");
    engine.startAudio();

    // The selection is made while the first device runs, so the engine has to stop it and remove
    // its callback before switching over.
    engine.selectOutputDevice("fake:b");
    EXPECT_FALSE(engine.isAudioRunning()) << "stop comes before select";
    EXPECT_FALSE(first.running);
    EXPECT_EQ(first.proc, nullptr);
    EXPECT_EQ(second.starts, 0) << "selecting starts nothing";
    EXPECT_EQ(engine.audioEngine().channelCount(), 8);

    engine.startAudio();
    EXPECT_TRUE(engine.isAudioRunning());
    EXPECT_TRUE(second.running);

    // The audio is stopped before the device is looked up, so even a selection that fails leaves
    // the engine silent. A caller that catches this error must start the audio again itself.
    EXPECT_EQ(errorOf([&] { engine.selectOutputDevice("fake:gone"); }), AudioEngineError::Kind::deviceNotFound);
    EXPECT_FALSE(engine.isAudioRunning());
    EXPECT_FALSE(second.running);
}

TEST(PlaybackEngineTest, ABufferSizeChangeWhileRunningRestartsTheDevice) {
    FakeDeviceSystem devices;
    FakeDeviceState& device = devices.add("fake:a", 2);
    ManualMainQueue queue;
    PlaybackEngine engine(queue, devices, PlaybackEngine::noMIDIOutput, {});
    // The size is remembered while there is no device and is applied to the device when one is
    // selected.
    engine.configureAudioBuffer(256);
    EXPECT_EQ(engine.effectiveBufferFrameSize(), 256u) << "without a device the requested size counts";

    engine.selectOutputDevice("fake:a");
    EXPECT_EQ(device.bufferFrames, 256u);
    engine.configureAudioBuffer(128);
    EXPECT_EQ(device.starts, 0) << "a stopped device stays stopped";

    engine.startAudio();
    engine.configureAudioBuffer(1024);
    EXPECT_EQ(device.bufferFrames, 1024u);
    EXPECT_EQ(engine.effectiveBufferFrameSize(), 1024u);
    // One start comes from startAudio and the other from the restart at 1024 frames. The changes
    // made while stopped added none.
    EXPECT_EQ(device.starts, 2);
    EXPECT_TRUE(device.running);
    EXPECT_TRUE(engine.isAudioRunning());

    // The restart can fail after the old run has already been stopped. The error then reaches
    // whoever changed the buffer size, and the engine reports itself as stopped.
    device.startStatus = -1;
    EXPECT_EQ(errorOf([&] { engine.configureAudioBuffer(64); }), AudioEngineError::Kind::deviceStartFailed);
    EXPECT_FALSE(engine.isAudioRunning());
    EXPECT_FALSE(device.running);
}

TEST(PlaybackEngineTest, RateAndLatencyComeFromTheDevice) {
    FakeDeviceSystem devices;
    FakeDeviceState& device = devices.add("fake:a", 2);
    // The device is set up before it is selected. Its rate differs from the 48000 of an engine
    // without a device, so the check below can tell the two apart.
    device.rate = 44100;
    device.acceptsAnyRate = false;
    device.latencyFrames = 480;
    ManualMainQueue queue;
    PlaybackEngine engine(queue, devices, PlaybackEngine::noMIDIOutput, {});
    engine.selectOutputDevice("fake:a");
    EXPECT_EQ(engine.outputSampleRate(), 44100.0);
    // The latency is the device's own frames plus one buffer of 512, at the device's rate: 992 /
    // 44100 s, about 22.5 ms.
    EXPECT_DOUBLE_EQ(engine.estimatedOutputLatencyMs(), (480.0 + 512.0) / 44100.0 * 1000.0);
}

/// How often the engine asked for its MIDI output; it gets none.
int midiOutputsMade = 0;
// Returning null means the engine can't tell from the output it holds whether it has already
// asked. It has to remember the request itself for the counts below to stay at 1.
std::unique_ptr<MIDIOutput> countedMIDIOutput() {
    ++midiOutputsMade;
    return nullptr;
}

TEST(PlaybackEngineTest, TheMIDIOutputIsMadeForTheFirstSongThatSendsMIDIAndOnlyOnce) {
    // The counter is shared by the whole file, so it is reset before use.
    midiOutputsMade = 0;
    FakeDeviceSystem devices;
    ManualMainQueue queue;
    PlaybackEngine engine(queue, devices, countedMIDIOutput, {});
    std::vector<std::string> preloaded;
    engine.setOnNextSongDidPreload([&](const Song& song, const auto&) { preloaded.push_back(song.title); });
    // The preload count is a running total that is never cleared. The first settle(1) waits for a
    // preload, while the second already has one and in effect waits for the submitted command to
    // be taken.
    auto settle = [&](std::size_t preloads) {
        return queue.runUntil(
            [&] {
                // No audio device runs in this test, so the transport is serviced by hand on each
                // pass, or submitted commands would stay pending.
                engine.serviceTransport(1);
                return preloaded.size() >= preloads && !engine.hasPendingSubmissions();
            },
            std::chrono::seconds(20));
    };
    // The song is taken by value, so adding a track leaves the caller's song as it was.
    auto withTrack = [](Song song, TrackKind kind, std::optional<std::vector<MIDIControlEvent>> events = {}) {
        song.tracks.emplace_back(Uuid::random(), "Track", kind, std::nullopt, OutputRouting{}, TrackMixState{},
                                 std::nullopt, std::nullopt, std::nullopt, std::vector<AutomationLane>{},
                                 TrackAutomationDisplayState::hidden, std::nullopt, std::nullopt, 0, std::nullopt,
                                 std::nullopt, 0, std::move(events));
        return song;
    };
    auto song = [](const char* title) { return testing::EngineRig::audioSong(title, "song.wav", 1); };
    const Song plain = song("Plain");
    const MIDIControlEvent programChange(Uuid::random(), 0.5, MIDIControlEvent::Kind::programChange, 1, 5, 0, 0.01);
    // The two songs need MIDI for different reasons: this one has a control event, while the next
    // has a timecode track and no events at all.
    const Song midi = withTrack(song("Control events"), TrackKind::midi, std::vector{programChange});
    const Song mtc = withTrack(song("Timecode"), TrackKind::timecodeMTC);

    // A playlist of audio alone, played and preloaded: no MIDI client.
    engine.load(testing::EngineRig::document({plain, song("Second"), withTrack(song("Silent MIDI"), TrackKind::midi)}),
                std::nullopt, std::nullopt, 0);
    engine.submit(TransportCommand::Play{});
    ASSERT_TRUE(settle(1));
    engine.submit(TransportCommand::CueIndex{2});
    ASSERT_TRUE(settle(1));
    EXPECT_EQ(midiOutputsMade, 0) << "a MIDI track without messages sends nothing";

    for (const Song& first : {midi, mtc}) {
        SCOPED_TRACE(first.title);
        midiOutputsMade = 0;
        // Each case needs a new engine, since one that has already asked for its output would not
        // ask again.
        PlaybackEngine fresh(queue, devices, countedMIDIOutput, {});
        fresh.load(testing::EngineRig::document({plain, first, midi, mtc}), std::nullopt, std::nullopt, 0);
        EXPECT_EQ(midiOutputsMade, 0);
        // Index 1 is the first song that sends MIDI and brings the single request. Songs 2 and 3
        // send MIDI as well, but the count must stay at 1.
        for (const std::int64_t index : {1, 2, 3}) {
            fresh.submit(TransportCommand::CueIndex{index});
            ASSERT_TRUE(queue.runUntil(
                [&] {
                    fresh.serviceTransport(1);
                    return fresh.snapshot().playlistIndex == index && !fresh.hasPendingSubmissions();
                },
                std::chrono::seconds(20)));
            EXPECT_EQ(midiOutputsMade, 1);
        }
    }
}

} // namespace
} // namespace cadenzio
