// Whole playlists played in real time into the test JACK server (dummy driver,
// named in JACK_DEFAULT_SERVER by scripts/test), recorded by jack_rec: Full mode
// with crossfades, Single mode, the stop-after marker, a one-minute soak, and
// jumps away from long songs.
#include "audio/engine/PlaybackEngine.hpp"
#include "audio/engine/threading/ManualMainQueue.hpp"
#include "audio/support/CountingDeviceSystem.hpp"
#include "audio/support/EngineDropoutCheck.hpp"
#include "audio/support/JackRecording.hpp"
#include "audio/support/JackTestServer.hpp"
#include "audio/support/TestJackSystem.hpp"
#include "audio/support/WavFile.hpp"
#include "core/showfiles/ShowBundleIO.hpp"
#include "support/ChildProcess.hpp"
#include "support/ScratchFolder.hpp"
#include "support/UnmapCounter.hpp"

#include <ebur128.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <map>
#include <thread>
#include <unistd.h>

namespace cadenzio {
namespace {

using namespace std::chrono_literals;
using testing::sharedJackServer;

/// An engine on the shared JACK server, with the render thread's allocations
/// counted, songs of stereo noise in a show folder, and the main thread's work
/// done by the test.
class JackShow {
public:
    JackShow() : counting(jack), engine(queue, counting, PlaybackEngine::noMIDIOutput, {}) {}

    /// `count` songs of `seconds` of uncorrelated stereo noise at RMS level ~0.144.
    std::vector<Song> noiseSongs(int count, double seconds) {
        std::vector<Song> songs;
        for (int i = 0; i < count; ++i) {
            const std::string name = "noise" + std::to_string(i) + ".wav";
            testing::writeFloatWav(
                ShowBundleIO::mediaDirectory(show.path()) / name, 48000, 2,
                testing::noiseSamples(seconds, 48000, 2, 0.25f, 100 + static_cast<std::uint32_t>(i)));
            Song song;
            song.id = Uuid::random();
            song.title = "Noise " + std::to_string(i);
            song.durationSeconds = seconds;
            song.tracks.emplace_back(Uuid::random(), "Noise", TrackKind::audioStereo, std::nullopt, OutputRouting{},
                                     TrackMixState{}, name);
            songs.push_back(song);
        }
        return songs;
    }

    /// Songs of the lengths, each a constant stereo level.
    std::vector<Song> levelSongs(const std::vector<double>& lengths) {
        std::vector<Song> songs;
        for (std::size_t i = 0; i < lengths.size(); ++i) {
            const std::string name = "level" + std::to_string(i) + ".wav";
            testing::writeFloatWav(ShowBundleIO::mediaDirectory(show.path()) / name, 48000, 2,
                                   testing::constantSamples(lengths[i], 48000, 2, 0.2f));
            Song song;
            song.id = Uuid::random();
            song.title = "Level " + std::to_string(i);
            song.durationSeconds = lengths[i];
            song.tracks.emplace_back(Uuid::random(), "Level", TrackKind::audioStereo, std::nullopt, OutputRouting{},
                                     TrackMixState{}, name);
            songs.push_back(song);
        }
        return songs;
    }

    void load(const std::vector<Song>& songs, PlaylistAdvanceMode mode, double crossfadeMilliseconds,
              bool loops = false) {
        ShowDocument document;
        document.manifest.sampleRate = 48000;
        document.songs = songs;
        Playlist playlist;
        playlist.id = Uuid::random();
        playlist.advanceMode = mode;
        playlist.crossfadeMilliseconds = crossfadeMilliseconds;
        playlist.loops = loops;
        for (const Song& song : songs) playlist.items.push_back({Uuid::random(), song.id, std::nullopt, false});
        document.playlists.push_back(playlist);
        items = playlist.items;
        engine.load(document, show.path(), std::nullopt, std::nullopt);
    }

    /// Starts the audio on the shared server, with its own 256-frame buffers.
    void start() {
        engine.selectOutputDevice("jack:" + *sharedJackServer());
        engine.startAudio();
    }

    /// Starts the audio on a server of the test's own, whose buffers are `periodFrames` long.
    void startOn(const testing::PrivateJackServer& server, std::uint32_t periodFrames) {
        // The device list offers the default server: make the private one the default while selecting.
        const std::string shared = *sharedJackServer();
        ::setenv("JACK_DEFAULT_SERVER", server.name().c_str(), 1);
        engine.selectOutputDevice("jack:" + server.name());
        ::setenv("JACK_DEFAULT_SERVER", shared.c_str(), 1);
        engine.startAudio();
        EXPECT_EQ(engine.effectiveBufferFrameSize(), periodFrames) << "the server keeps its own buffer size";
    }

    /// Does the main thread's share, as the application's tick would, until the
    /// condition holds or the time is up.
    bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            engine.serviceTransport(2400);
            queue.runUntil([] { return false; }, 20ms);
        }
        return true;
    }

    std::string client() const { return jack.last->clientName(); }

    testing::ScratchFolder show;
    testing::TestJackSystem jack;
    testing::CountingDeviceSystem counting;
    ManualMainQueue queue;
    PlaybackEngine engine;
    std::vector<PlaylistItem> items;
};

/// Momentary loudness (400 ms) of a stereo recording, every 100 ms from `from`
/// to `to` (frames).
std::vector<double> momentaryLoudness(const std::vector<std::vector<double>>& channels, std::size_t from,
                                      std::size_t to) {
    ebur128_state* state = ebur128_init(2, 48000, EBUR128_MODE_M);
    std::vector<double> values;
    std::vector<double> frames;
    for (std::size_t start = from; start + 4800 <= to; start += 4800) {
        frames.clear();
        for (std::size_t f = start; f < start + 4800; ++f) {
            frames.push_back(channels[0][f]);
            frames.push_back(channels[1][f]);
        }
        ebur128_add_frames_double(state, frames.data(), 4800);
        double loudness = 0;
        if (start >= from + 4 * 4800 && ebur128_loudness_momentary(state, &loudness) == EBUR128_SUCCESS)
            values.push_back(loudness);
    }
    ebur128_destroy(&state);
    return values;
}

/// Whether the engine caused any of the run's dropouts, judged from the cycles
/// the device recorded from the first on.
::testing::AssertionResult noDropoutOfTheEngine(const JackShow& test) {
    const AudioOutputEngine& output = test.engine.audioEngine();
    return testing::noDropoutOfTheEngine(test.counting.renderCycles, output.sampleRate(), output.dropoutCount());
}

TEST(PlaybackEngineEndToEnd, AFullModePlaylistCrossfadesWithoutGapsAtAnEvenLoudness) {
    CADENZIO_REQUIRE_JACK_SERVER();
    JackShow test;
    test.load(test.noiseSongs(3, 8), PlaylistAdvanceMode::automatic, 4000);
    test.start();
    const auto wav =
        std::filesystem::temp_directory_path() / ("cadenzio-playlist-" + std::to_string(::getpid()) + ".wav");
    testing::ChildProcess recorder(testing::jackRecordCommand(test.client(), 2, 24, wav));
    std::this_thread::sleep_for(1s); // the recorder connects its ports

    test.engine.submit(TransportCommand::Play{});
    ASSERT_TRUE(test.runUntil([&] { return test.engine.snapshot().state == TransportState::playing; }, 5s));
    // Where each outgoing song stood when its crossfade was first seen.
    std::map<Uuid, std::int64_t> crossfadesSeenAt;
    const bool finished = test.runUntil(
        [&] {
            if (const auto status = test.engine.crossfadeOutgoingStatus())
                crossfadesSeenAt.try_emplace(status->songID, status->samplePosition);
            return test.engine.snapshot().state == TransportState::stopped;
        },
        30s);
    ASSERT_TRUE(finished);
    EXPECT_EQ(test.engine.snapshot().playlistIndex, 2) << "all three songs played";
    EXPECT_EQ(crossfadesSeenAt.size(), 2u);
    for (const auto& [song, position] : crossfadesSeenAt) {
        // The overlap is half the 4 s setting less what the buffer boundary cuts
        // off; the status is read every 20 ms or so after the crossfade began.
        EXPECT_GE(position, 384000 - 96000) << "an overlap is at most half the setting";
        EXPECT_LE(position, 384000 - 96000 + 256 + 4800) << "and not much less";
    }
    EXPECT_EQ(recorder.wait(30s), 0);
    test.engine.stopAudio();
    EXPECT_EQ(test.counting.allocations.load(), 0u) << "the render thread allocated";

    const auto recorded = testing::readJackRecording(wav);
    std::filesystem::remove(wav);
    ASSERT_EQ(recorded.size(), 2u);
    const auto& left = recorded[0];
    const auto first = std::find_if(left.begin(), left.end(), [](double s) { return s != 0; });
    const auto lastSound = std::find_if(left.rbegin(), left.rend(), [](double s) { return s != 0; });
    ASSERT_NE(first, left.end());
    const auto start = static_cast<std::size_t>(first - left.begin());
    const auto end = static_cast<std::size_t>(left.rend() - lastSound);
    // No silence anywhere in the program: the songs and their overlaps follow
    // each other without a gap. (The recorder may lose a period under load, but
    // it never makes one silent.)
    std::size_t silentRun = 0;
    std::size_t longestSilence = 0;
    for (std::size_t f = start; f < end; ++f) {
        silentRun = left[f] == 0 ? silentRun + 1 : 0;
        longestSilence = std::max(longestSilence, silentRun);
    }
    EXPECT_LT(longestSilence, 32u);

    const auto loudness = momentaryLoudness(recorded, start + 4800, end - 4800);
    ASSERT_GT(loudness.size(), 150u);
    std::vector<double> sorted = loudness;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    for (std::size_t i = 0; i < loudness.size(); ++i)
        ASSERT_NEAR(loudness[i], median, 1.0) << "momentary loudness " << i * 0.1 << " s into the playlist";
}

TEST(PlaybackEngineEndToEnd, SingleModeStopsAfterEachSongAndTheStopAfterMarkerIsHonoured) {
    CADENZIO_REQUIRE_JACK_SERVER();
    JackShow test;
    const auto songs = test.noiseSongs(3, 1);
    test.load(songs, PlaylistAdvanceMode::manual, 0);
    test.start();
    for (std::int64_t index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        test.engine.submit(index == 0 ? TransportCommand(TransportCommand::Play{})
                                      : TransportCommand(TransportCommand::CueIndex{index}));
        ASSERT_TRUE(test.runUntil([&] { return test.engine.snapshot().state == TransportState::playing; }, 10s));
        ASSERT_TRUE(test.runUntil([&] { return test.engine.snapshot().state == TransportState::stopped; }, 10s));
        EXPECT_EQ(test.engine.snapshot().playlistIndex, index);
        EXPECT_EQ(test.engine.snapshot().samplePosition, 48000) << "stopped at the song's end";
    }

    test.load(songs, PlaylistAdvanceMode::automatic, 0);
    test.engine.setStopsAfterItemID(test.items[1].id);
    test.engine.submit(TransportCommand::Play{});
    ASSERT_TRUE(test.runUntil([&] { return test.engine.snapshot().state == TransportState::playing; }, 10s));
    ASSERT_TRUE(test.runUntil([&] { return test.engine.snapshot().state == TransportState::stopped; }, 10s));
    EXPECT_EQ(test.engine.snapshot().playlistIndex, 1) << "Full mode ran on into the marked song and stopped after it";
    EXPECT_EQ(test.engine.stopsAfterItemID(), std::nullopt);
    test.engine.stopAudio();
}

TEST(PlaybackEngineEndToEnd, AMinuteOfPreloadsAndCrossfadesHasNoDropoutAndNoAllocation) {
    CADENZIO_REQUIRE_JACK_SERVER();
    // Periods of 1024 frames (21 ms) on a server of its own, so that the
    // machine's other work does not make the dummy driver skip.
    testing::PrivateJackServer server("cadenzio-test-" + std::to_string(::getpid()) + "-soak", 1024);
    ASSERT_TRUE(server.waitUntilAnswering());
    JackShow test;
    test.load(test.noiseSongs(4, 12), PlaylistAdvanceMode::automatic, 4000, true);
    test.startOn(server, 1024);
    int songChanges = 0;
    test.engine.setOnNextSongDidPreload([&](const Song&, const auto&) { ++songChanges; });
    test.engine.submit(TransportCommand::Play{});
    const auto started = std::chrono::steady_clock::now();
    test.runUntil([] { return false; }, 60s);
    EXPECT_GE(std::chrono::steady_clock::now() - started, 60s);
    EXPECT_EQ(test.engine.snapshot().state, TransportState::playing);
    test.engine.stopAudio();
    EXPECT_GE(songChanges, 5) << "each song was preloaded before its turn";
    EXPECT_GT(test.counting.cycles.load(), 2500u);
    EXPECT_EQ(test.counting.allocations.load(), 0u) << "the render thread allocated";
    EXPECT_EQ(test.counting.frees.load(), 0u) << "the render thread freed memory";
    EXPECT_TRUE(noDropoutOfTheEngine(test));
}

TEST(PlaybackEngineEndToEnd, PauseStopAndSeekOfALoudSineStepNoFurtherThanTheSineItself) {
    CADENZIO_REQUIRE_JACK_SERVER();
    // Periods of 1024 frames on a server of its own, so that the machine's other
    // work does not make the dummy driver skip. The sine's period of 64 frames
    // divides the server's, so a period the recorder loses leaves no step.
    testing::PrivateJackServer server("cadenzio-test-" + std::to_string(::getpid()) + "-cuts", 1024);
    ASSERT_TRUE(server.waitUntilAnswering());
    JackShow test;
    constexpr float amplitude = 0.8f;
    constexpr double hertz = 750;
    std::vector<float> samples(10 * 48000 * 2);
    for (std::size_t k = 0; k < samples.size() / 2; ++k)
        samples[2 * k] = samples[2 * k + 1] =
            amplitude * static_cast<float>(std::sin(2 * M_PI * hertz * static_cast<double>(k) / 48000));
    testing::writeFloatWav(ShowBundleIO::mediaDirectory(test.show.path()) / "sine.wav", 48000, 2, samples);
    Song song;
    song.id = Uuid::random();
    song.title = "Sine";
    song.durationSeconds = 10;
    song.tracks.emplace_back(Uuid::random(), "Sine", TrackKind::audioStereo, std::nullopt, OutputRouting{},
                             TrackMixState{}, "sine.wav");
    test.load({song}, PlaylistAdvanceMode::manual, 0);
    test.startOn(server, 1024);
    const auto wav = std::filesystem::temp_directory_path() / ("cadenzio-cuts-" + std::to_string(::getpid()) + ".wav");
    const std::string shared = *sharedJackServer();
    ::setenv("JACK_DEFAULT_SERVER", server.name().c_str(), 1);
    testing::ChildProcess recorder(testing::jackRecordCommand(test.client(), 2, 8, wav));
    ::setenv("JACK_DEFAULT_SERVER", shared.c_str(), 1);
    std::this_thread::sleep_for(1s); // the recorder connects its ports

    const auto playFor = [&](std::chrono::milliseconds time) { test.runUntil([] { return false; }, time); };
    const auto state = [&] { return test.engine.snapshot().state; };
    test.engine.submit(TransportCommand::Play{});
    ASSERT_TRUE(test.runUntil([&] { return state() == TransportState::playing; }, 5s));
    playFor(1s);
    test.engine.submit(TransportCommand::Pause{});
    ASSERT_TRUE(test.runUntil([&] { return state() == TransportState::paused; }, 5s));
    const std::int64_t pausedAt = test.engine.snapshot().samplePosition;
    playFor(500ms);
    EXPECT_EQ(test.engine.snapshot().samplePosition, pausedAt) << "the ramp does not move the position";
    test.engine.submit(TransportCommand::Play{});
    playFor(1s);
    test.engine.submit(TransportCommand::SeekSamplePosition{6 * 48000 + 17});
    playFor(1s);
    test.engine.submit(TransportCommand::Stop{});
    ASSERT_TRUE(test.runUntil([&] { return state() == TransportState::stopped; }, 5s));
    EXPECT_EQ(recorder.wait(30s), 0);
    test.engine.stopAudio();
    EXPECT_TRUE(noDropoutOfTheEngine(test));
    EXPECT_EQ(test.counting.allocations.load(), 0u) << "the render thread allocated";

    const auto recorded = testing::readJackRecording(wav);
    std::filesystem::remove(wav);
    ASSERT_EQ(recorded.size(), 2u);
    const auto& left = recorded[0];
    double largest = 0;
    for (std::size_t i = 1; i < left.size(); ++i) largest = std::max(largest, std::abs(left[i] - left[i - 1]));
    const double ownStep = 2 * amplitude * std::sin(M_PI * hertz / 48000);
    EXPECT_GT(largest, 0.9 * ownStep) << "the sine was recorded";
    EXPECT_LE(largest, 1.05 * ownStep) << "no cut steps further than the sine's own steps";
}

TEST(PlaybackEngineEndToEnd, JumpsAwayFromLongSongsCostTheAudioThreadNoMoreThanJumpsBetweenShortOnes) {
    CADENZIO_REQUIRE_JACK_SERVER();
    // Periods of 1024 frames (21 ms) on a server of its own, so that the
    // machine's other work does not make the dummy driver skip.
    testing::PrivateJackServer server("cadenzio-test-" + std::to_string(::getpid()) + "-leave", 1024);
    ASSERT_TRUE(server.waitUntilAnswering());
    JackShow test;
    // Two songs of ten minutes, 230 MB of samples each, and two short ones.
    constexpr double longSeconds = 600;
    test.load(test.levelSongs({longSeconds, 20, 20, longSeconds}), PlaylistAdvanceMode::manual, 0);
    test.startOn(server, 1024);
    std::size_t heartbeatUnmapped = 0;
    // The application's tick, counting what it gives back to the system.
    const auto tick = [&](const std::function<bool()>& done, std::chrono::milliseconds limit) {
        const testing::UnmapCounter unmaps;
        const bool held = test.runUntil(done, limit);
        heartbeatUnmapped += unmaps.bytes();
        return held;
    };
    const auto playFor = [&](std::chrono::milliseconds time) { tick([] { return false; }, time); };
    const auto jump = [&](std::int64_t index) {
        test.engine.submit(TransportCommand::CueIndex{index});
        return tick([&] { return test.engine.snapshot().playlistIndex == index; }, 30s);
    };
    /// The dropouts in the two seconds after a jump.
    const auto dropoutsAfterJump = [&](std::int64_t index) {
        const std::int64_t before = test.engine.audioEngine().dropoutCount();
        EXPECT_TRUE(jump(index)) << "no jump to " << index;
        playFor(2s);
        return test.engine.audioEngine().dropoutCount() - before;
    };
    const std::size_t unmappedBefore = testing::UnmapCounter::processBytes();

    std::int64_t leavingLong = 0;
    std::int64_t betweenShort = 0;
    test.engine.submit(TransportCommand::Play{});
    ASSERT_TRUE(tick([&] { return test.engine.snapshot().state == TransportState::playing; }, 10s));
    playFor(1s);
    leavingLong += dropoutsAfterJump(1);
    betweenShort += dropoutsAfterJump(2);
    ASSERT_TRUE(jump(3)) << "the second long song was not prepared";
    playFor(1s);
    leavingLong += dropoutsAfterJump(1);
    betweenShort += dropoutsAfterJump(2);
    test.engine.stopAudio();

    // A busy machine may make the server skip a period now and then, whatever
    // the song; leaving a long song must not add to that.
    EXPECT_LE(leavingLong, betweenShort + 2) << betweenShort << " dropouts after the jumps between short songs";
    EXPECT_TRUE(noDropoutOfTheEngine(test));
    EXPECT_EQ(test.counting.allocations.load(), 0u) << "the render thread allocated";
    EXPECT_EQ(test.counting.frees.load(), 0u) << "the render thread freed memory";
    EXPECT_EQ(heartbeatUnmapped, 0u) << "the heartbeat gave the long songs' samples back to the system";
    EXPECT_GE(testing::UnmapCounter::processBytes() - unmappedBefore,
              static_cast<std::size_t>(2 * longSeconds * 48000 * 2 * sizeof(float)))
        << "the long songs left are still in memory";
}

} // namespace
} // namespace cadenzio
