// The end of a song: Single and Full mode, the equal-power crossfade, the
// stop-after marker, the next-song preload and where the song-change callbacks
// arrive.
#include "audio/support/EngineRig.hpp"
#include "audio/support/OpenerIntoALongSong.hpp"
#include "audio/support/WavFile.hpp"
#include "support/PacedLoop.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <future>
#include <mutex>
#include <thread>

namespace cadenzio {
namespace {

using testing::constantSamples;
using testing::EngineRig;

/// A playlist of songs of constant, distinct levels, loaded, with its first
/// next-song preload done.
struct Playlist3 {
    // Songs 0, 1 and 2 hold 0.5, 0.25 and 0.125, so a rendered sample tells which song sounds. The
    // callback is set before load() so that the first preload is counted, and it captures this, so
    // the object has to stay where it was built.
    Playlist3(PlaylistAdvanceMode mode, double crossfadeMilliseconds, double seconds = 5) {
        const float levels[3] = {0.5f, 0.25f, 0.125f};
        for (int i = 0; i < 3; ++i) {
            const std::string media =
                rig.addMedia("level" + std::to_string(i) + ".wav", constantSamples(seconds, 48000, 2, levels[i]));
            songs.push_back(EngineRig::audioSong("Song " + std::to_string(i), media, seconds));
        }
        document = EngineRig::document(songs, mode, crossfadeMilliseconds);
        rig.engine.setOnNextSongDidPreload([this](const Song&, const auto&) { ++preloads; });
        rig.load(document);
        waitForPreload();
    }
    // Waits for a preload that arrives after the call; earlier ones don't count. It is a method of
    // its own because ASSERT macros can't be used in a constructor.
    void waitForPreload() {
        const int before = preloads;
        ASSERT_TRUE(rig.pumpUntil([&] { return preloads > before; }));
    }
    TransportSnapshot snapshot() const { return rig.engine.snapshot(); }

    EngineRig rig;
    std::vector<Song> songs;
    ShowDocument document;
    int preloads = 0;
};

// 25 ticks of 2400 frames are 60000, past the song's 48000, so the test also shows that the
// playhead holds at the end. One second of stereo floats is 48000 × 2 × 4 = 384000 bytes.
TEST(PlaybackEngineAdvanceTest, SingleModeStopsAtTheSongsEndAndDropsThePreload) {
    Playlist3 show(PlaylistAdvanceMode::manual, 0, 1);
    int cleared = 0;
    show.rig.engine.setOnNextSongPreloadDidClear([&] { ++cleared; });
    show.rig.engine.submit(TransportCommand::Play{});
    for (int tick = 0; tick < 25; ++tick) show.rig.engine.serviceTransport(2400);
    EXPECT_EQ(show.snapshot().state, TransportState::stopped);
    EXPECT_EQ(show.snapshot().samplePosition, 48000) << "the playhead stands at the song's end";
    EXPECT_EQ(show.snapshot().playlistIndex, 0);
    EXPECT_GE(cleared, 1);
    EXPECT_EQ(show.rig.engine.loadedSongMemory().bytes, 48000 * 2 * 4) << "only the current song is held";
}

// A preloaded song must not outlive its document: two songs of 384000 bytes are held before the
// load and none after it. The clear callback is set after the first load, so its count of 1
// belongs to the empty document.
TEST(PlaybackEngineAdvanceTest, ADocumentWithoutItemsLetsGoOfTheOldDocumentsPreloadedSong) {
    Playlist3 show(PlaylistAdvanceMode::automatic, 0, 1);
    ASSERT_EQ(show.rig.engine.loadedSongMemory().bytes, 2 * 48000 * 2 * 4) << "the current and the preloaded song";
    int cleared = 0;
    show.rig.engine.setOnNextSongPreloadDidClear([&] { ++cleared; });
    show.rig.load(EngineRig::document({}));
    EXPECT_EQ(show.rig.engine.loadedSongMemory().bytes, 0);
    EXPECT_EQ(cleared, 1);
}

// 20 ticks of 2400 frames land exactly on the end at 48000. The tick that gets there already
// changes the song and leaves the new one at its start.
TEST(PlaybackEngineAdvanceTest, FullModeWithoutACrossfadeStartsTheNextSongAtOnce) {
    Playlist3 show(PlaylistAdvanceMode::automatic, 0, 1);
    show.rig.engine.submit(TransportCommand::Play{});
    for (int tick = 0; tick < 20; ++tick) show.rig.engine.serviceTransport(2400);
    EXPECT_EQ(show.snapshot().playlistIndex, 1);
    EXPECT_EQ(show.snapshot().currentSongID, show.songs[1].id);
    EXPECT_EQ(show.snapshot().state, TransportState::playing);
    EXPECT_EQ(show.snapshot().samplePosition, 0) << "from its play region's start";
}

// The overlap is half the setting: 4000 ms gives 2 s, or 96000 frames. 500 cycles of 512 render
// 256000 frames, past the first song's end at 240000.
TEST(PlaybackEngineAdvanceTest, AFourSecondCrossfadeOverlapsTwoSecondsWithEqualPowerWeights) {
    Playlist3 show(PlaylistAdvanceMode::automatic, 4000);
    show.rig.start();
    show.rig.engine.submit(TransportCommand::Play{});
    std::vector<float> rendered;
    std::optional<std::int64_t> firstCrossfadedFrame;
    for (int cycle = 0; cycle < 500; ++cycle) {
        // The status before and after a cycle shows which cycle set up the crossfade. Its sound
        // starts with the next cycle, so the frames rendered so far give its first frame; the size
        // is halved because the output is interleaved stereo.
        const bool before = show.rig.engine.crossfadeOutgoingStatus().has_value();
        const auto output = show.rig.cycle(512);
        rendered.insert(rendered.end(), output.begin(), output.end());
        const bool during = show.rig.engine.crossfadeOutgoingStatus().has_value();
        if (during && !before && !firstCrossfadedFrame)
            firstCrossfadedFrame = static_cast<std::int64_t>(rendered.size() / 2); // the next cycle's first frame
    }
    ASSERT_TRUE(firstCrossfadedFrame);
    EXPECT_EQ(show.snapshot().playlistIndex, 1);
    // The crossfade starts in the first buffer after which at most 96000 frames of
    // the first song are left: 240000 − 96000 = 144000 frames into it.
    const std::int64_t start = *firstCrossfadedFrame;
    // 282 buffers of 512 are 144384, while 281 end at 143872, short of 144000. The overlap is then
    // 240000 − 144384 = 95616 frames.
    EXPECT_EQ(start, 144384) << "the first buffer boundary at or after 144000";
    const std::int64_t length = 240000 - start;
    auto sample = [&](std::int64_t frame) { return rendered[static_cast<std::size_t>(2 * frame)]; };
    EXPECT_FLOAT_EQ(sample(start), 0.5f) << "the incoming song starts at weight 0";
    const std::int64_t middle = start + length / 2;
    // Half way, theta is π/4 and both weights are about 0.707, so the sample is near 0.707 × 0.25
    // + 0.707 × 0.5 = 0.530. Linear weights would give 0.375.
    const float theta = static_cast<float>(length / 2) / static_cast<float>(length) * 3.1415925f / 2;
    EXPECT_NEAR(sample(middle), std::sin(theta) * 0.25f + std::cos(theta) * 0.5f, 1e-5);
    EXPECT_FLOAT_EQ(sample(240000), 0.25f) << "after the outgoing song's end only the new one sounds";
    // By the weights the mix stays at 0.25 or above here, so 0.2 allows for rounding and still
    // catches a dropped buffer.
    for (std::int64_t frame = 140000; frame < 250000; ++frame)
        ASSERT_GT(sample(frame), 0.2f) << "no gap at frame " << frame;
}

// Half of 10000 ms would be 5 s, longer than the 3 s song, so half the song's region is the limit:
// 72000 of 144000 frames.
TEST(PlaybackEngineAdvanceTest, AShortSongOverlapsAtMostHalfItsRegion) {
    Playlist3 show(PlaylistAdvanceMode::automatic, 10000, 3);
    show.rig.start();
    show.rig.engine.submit(TransportCommand::Play{});
    std::int64_t longest = 0;
    for (int cycle = 0; cycle < 400; ++cycle) {
        show.rig.cycle(512);
        // What is left of the outgoing song is the overlap still to come, so the largest value
        // seen stands for the crossfade's length.
        if (const auto status = show.rig.engine.crossfadeOutgoingStatus())
            longest = std::max<std::int64_t>(longest, 144000 - status->samplePosition);
        if (show.snapshot().playlistIndex == 1 && !show.rig.engine.crossfadeOutgoingStatus()) break;
    }
    EXPECT_GT(longest, 0);
    EXPECT_LE(longest, 72000) << "1.5 s of a 3 s song";
}

// Without the marker, a 1 s song in this setting would crossfade from about half way. The status
// is read after each tick, because the final state alone would not show a crossfade that had come
// and gone.
TEST(PlaybackEngineAdvanceTest, TheStopAfterMarkerPlaysItsSongToTheEndWithoutACrossfade) {
    Playlist3 show(PlaylistAdvanceMode::automatic, 4000, 1);
    show.rig.engine.setStopsAfterItemID(show.document.playlists[0].items[0].id);
    show.rig.engine.submit(TransportCommand::Play{});
    bool crossfaded = false;
    for (int tick = 0; tick < 25; ++tick) {
        show.rig.engine.serviceTransport(2400);
        crossfaded = crossfaded || show.rig.engine.crossfadeOutgoingStatus().has_value();
    }
    EXPECT_FALSE(crossfaded);
    EXPECT_EQ(show.snapshot().state, TransportState::stopped);
    EXPECT_EQ(show.snapshot().playlistIndex, 0);
    EXPECT_EQ(show.snapshot().samplePosition, 48000);
    EXPECT_EQ(show.rig.engine.stopsAfterItemID(), std::nullopt) << "the marker is used up";
}

// 19 ticks put the playhead at 45600, 2400 frames before the end, while the fade needs 10 s. The
// song's end cuts the fade short and carries out playlistStart, where Full mode alone would go on
// to index 1.
TEST(PlaybackEngineAdvanceTest, AFadeOutRunningAtTheEndFinishesWithItsOwnEnd) {
    Playlist3 show(PlaylistAdvanceMode::automatic, 0, 1);
    show.rig.engine.submit(TransportCommand::Play{});
    for (int tick = 0; tick < 19; ++tick) show.rig.engine.serviceTransport(2400);
    show.rig.engine.submit(TransportCommand::FadeOut{10, FadeOutEnd::playlistStart});
    for (int tick = 0; tick < 3; ++tick) show.rig.engine.serviceTransport(2400);
    EXPECT_EQ(show.snapshot().state, TransportState::stopped);
    EXPECT_EQ(show.snapshot().playlistIndex, 0) << "back to the playlist's start, not on to the next song";
    EXPECT_FALSE(show.snapshot().isFadingOut);
}

TEST(PlaybackEngineAdvanceTest, TheNextSongIsPreloadedItsLeadTimeBeforeTheEnd) {
    struct Case {
        PlaylistAdvanceMode mode;
        double crossfadeMilliseconds;
        std::optional<double> itemLead;
        double expectedLead;
    };
    // A crossfade of 8000 ms moves the lead from 10 s to 13 s. An item's own lead replaces that
    // value, whether longer or shorter, and applies in Single mode too.
    const Case cases[] = {{PlaylistAdvanceMode::automatic, 4000, std::nullopt, 10},
                          {PlaylistAdvanceMode::automatic, 8000, std::nullopt, 13},
                          {PlaylistAdvanceMode::automatic, 4000, 20.0, 20},
                          {PlaylistAdvanceMode::manual, 4000, 3.0, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expectedLead);
        EngineRig rig;
        const std::string media = rig.addMedia("quiet.wav", constantSamples(30, 48000, 2, 0.1f));
        std::vector<Song> songs = {EngineRig::audioSong("Long", media, 30), EngineRig::audioSong("Next", media, 30)};
        ShowDocument document = EngineRig::document(songs, c.mode, c.crossfadeMilliseconds);
        document.playlists[0].items[0].preloadLeadSeconds = c.itemLead;
        int preloads = 0;
        rig.engine.setOnNextSongDidPreload([&](const Song&, const auto&) { ++preloads; });
        rig.load(document);
        ASSERT_TRUE(rig.pumpUntil([&] { return preloads == 1; }));
        // Loading has already preloaded the next song. Dropping it forces a second preload, the
        // one whose time the lead decides.
        rig.engine.invalidateNextSongPreload();
        rig.engine.submit(TransportCommand::Play{});
        double leadSeen = -1;
        for (int tick = 0; tick < 300 && leadSeen < 0; ++tick) {
            // Read before the tick, so it is the time left when the tick starts. With a lead of 10
            // s, the tick starting at 10.0 asks for the song and the next, 4800 frames or 0.1 s
            // later, hands it over at 9.9, within 9.75 to 10.
            const double remaining = 30 - static_cast<double>(rig.engine.snapshot().samplePosition) / 48000;
            rig.engine.serviceTransport(4800);
            if (rig.queue.runPending() > 0) leadSeen = remaining;
        }
        // Asked for in the tick that starts within the lead, handed to the main
        // thread at the start of the next one.
        EXPECT_GT(leadSeen, c.expectedLead - 0.25);
        EXPECT_LE(leadSeen, c.expectedLead);
    }
}

TEST(PlaybackEngineAdvanceTest, SongChangeCallbacksArriveOnTheirThreadsWithNoEngineLockHeld) {
    Playlist3 show(PlaylistAdvanceMode::automatic, 2000, 1);
    auto& engine = show.rig.engine;
    const auto mainThread = std::this_thread::get_id();
    std::vector<std::thread::id> activeThreads;
    std::vector<std::thread::id> preloadThreads;
    std::atomic<bool> locksFree{true};
    // Another thread must get through the engine's locks while a callback runs.
    auto checkLocks = [&] {
        // If the callback's thread held one of the engine's locks, the probe would get stuck on it
        // and the 2 s would run out. launch::async gives it a thread of its own; a deferred task
        // would never report ready.
        auto probe = std::async(std::launch::async, [&] {
            engine.loadedSongMemory();
            engine.recentOutputPeaks(2);
            engine.crossfadeOutgoingStatus();
            return engine.snapshot().playlistIndex;
        });
        if (probe.wait_for(std::chrono::seconds(2)) != std::future_status::ready) locksFree = false;
    };
    std::mutex threadsLock;
    engine.setOnActiveSongDidChange([&](const Song&, const auto&) {
        {
            // The guard covers the list alone and is released before the probe, so this mutex
            // isn't held while the callback waits.
            std::lock_guard guard(threadsLock);
            activeThreads.push_back(std::this_thread::get_id());
        }
        checkLocks();
    });
    // Takes the place of the callback Playlist3 installed, so it has to count the preloads itself
    // for the wait below.
    engine.setOnNextSongDidPreload([&](const Song&, const auto&) {
        preloadThreads.push_back(std::this_thread::get_id());
        checkLocks();
        ++show.preloads;
    });
    show.rig.start();
    engine.submit(TransportCommand::Play{});
    std::atomic<bool> done{false};
    std::thread render([&] {
        while (!done) {
            show.rig.cycle(512);
            std::this_thread::sleep_for(std::chrono::milliseconds(10)); // about real time
        }
    });
    // Playlist3 has already counted one preload, so 2 means that another arrived during play.
    const bool advanced =
        show.rig.pumpUntil([&] { return engine.snapshot().playlistIndex == 2 && show.preloads >= 2; });
    // Stopped and joined before the assertions, since an early return would destroy a joinable
    // thread and end the process. After the join the ids can be read without the mutex.
    done = true;
    render.join();
    ASSERT_TRUE(advanced);
    ASSERT_GE(activeThreads.size(), 2u);
    for (const auto& id : activeThreads) EXPECT_NE(id, mainThread) << "crossfades change the song on the render thread";
    ASSERT_FALSE(preloadThreads.empty());
    for (const auto& id : preloadThreads) EXPECT_EQ(id, mainThread) << "preloads arrive on the main thread";
    EXPECT_TRUE(locksFree);
}

// 40 ticks of 2400 frames are 96000, the first song's full 2 s, so the loop runs from before the
// crossfade to the song's end. The outgoing position must not run backwards on the way.
TEST(PlaybackEngineAdvanceTest, TheCrossfadeStatusReportsTheOutgoingSongOnlyDuringTheCrossfade) {
    Playlist3 show(PlaylistAdvanceMode::automatic, 2000, 2);
    show.rig.engine.submit(TransportCommand::Play{});
    EXPECT_EQ(show.rig.engine.crossfadeOutgoingStatus(), std::nullopt);
    std::vector<std::int64_t> positions;
    for (int tick = 0; tick < 40; ++tick) {
        show.rig.engine.serviceTransport(2400);
        if (const auto status = show.rig.engine.crossfadeOutgoingStatus()) {
            EXPECT_EQ(status->songID, show.songs[0].id);
            positions.push_back(status->samplePosition);
        }
    }
    ASSERT_GE(positions.size(), 2u);
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
    EXPECT_EQ(show.rig.engine.crossfadeOutgoingStatus(), std::nullopt) << "gone after the crossfade";
}

TEST(PlaybackEngineAdvanceTest, AnEditJustBeforeTheCrossfadeKeepsTheLongNextSongAndTheCrossfadeOnTime) {
    using testing::OpenerIntoALongSong;
    constexpr std::int64_t start = 168000; // 3.5 s into the opener
    // Decoding two minutes of sound under AddressSanitizer with every core busy.
    constexpr auto limit = std::chrono::seconds(180);
    // A fresh show for each edit starts the preload count again, so a second preparation set off
    // by the edit shows as 2.
    for (const testing::EditBeforeACrossfade& edit : testing::editsBeforeACrossfade()) {
        SCOPED_TRACE(edit.name);
        // Played from 3.5 s into the opener on a device at a real device's pace.
        OpenerIntoALongSong show(120);
        ASSERT_TRUE(show.rig.pumpUntil([&] { return show.longSongPreloads == 1; }, limit)) << "the long song prepared";
        // The edit comes four buffers before the earlier of the crossfades with the
        // old and the new setting.
        const std::int64_t due = OpenerIntoALongSong::crossfadeDue(start, edit.crossfadeMilliseconds);
        // An edit may move the crossfade either way. Taking the earlier time less 2048 frames puts
        // the edit ahead of both.
        const std::int64_t editAt = std::min(due, OpenerIntoALongSong::crossfadeDue(start, 4000)) - 4 * 512;
        show.rig.start();
        show.rig.engine.submit(TransportCommand::SeekSamplePosition{start});
        show.rig.engine.submit(TransportCommand::Play{});
        std::optional<std::int64_t> crossfadeFrom;
        float quietest = 1;
        std::int64_t cycles = 0;
        std::atomic<bool> edited = false;
        testing::PacedLoop device(std::chrono::microseconds(512 * 1'000'000 / 48000), [&] {
            // The device waits there for the test's thread to make the edit, however
            // busy the machine keeps it; what the edit sets off has the device's pace.
            if (!edited && show.rig.engine.snapshot().samplePosition >= editAt) return;
            const auto output = show.rig.cycle();
            // Past the start of play's short fade-in, every frame sounds.
            if (++cycles > 1)
                for (const float sample : output) quietest = std::min(quietest, std::abs(sample));
            // Keeps the first outgoing position reported, where the crossfade began. If none
            // starts it stays empty, and the comparison with due fails.
            if (!crossfadeFrom)
                if (const auto status = show.rig.engine.crossfadeOutgoingStatus())
                    crossfadeFrom = status->samplePosition;
        });
        const auto position = [&] { return device.between([&] { return show.rig.engine.snapshot().samplePosition; }); };
        ASSERT_TRUE(show.rig.pumpUntil([&] { return position() >= editAt; }, limit));
        // The flag is set after the edit and in the same step, so the device can't render on
        // before the edit is in place.
        device.between([&] {
            edit.apply(show);
            edited = true;
        });
        // To the opener's end.
        const std::int64_t toTheEnd = (OpenerIntoALongSong::openerFrames - start) / 512 + 20;
        ASSERT_TRUE(show.rig.pumpUntil([&] { return device.between([&] { return cycles; }) > toTheEnd; }, limit));
        // The loop writes crossfadeFrom and quietest, so it is stopped before they are read
        // directly; while it ran, cycles was read through between().
        device.stop();
        EXPECT_EQ(crossfadeFrom, due);
        EXPECT_EQ(show.rig.engine.snapshot().currentSongID, show.song(1).id);
        EXPECT_GT(quietest, 0.1f) << "silence";
        EXPECT_EQ(show.longSongPreloads, 1) << "the long song prepared again";
    }
}

} // namespace
} // namespace cadenzio
