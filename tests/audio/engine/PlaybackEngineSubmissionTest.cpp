// The way of commands into the engine: songs decoded before the command that
// needs them, commands kept in order, pause, stop and panic overtaking what
// waits, and the render thread never decoding a song itself.
#include "audio/support/EngineRig.hpp"
#include "audio/support/SharedPlaybackLog.hpp"
#include "audio/support/WavFile.hpp"
#include "support/HeapUsage.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <thread>

namespace cadenzio {
namespace {

using testing::constantSamples;
using testing::EngineRig;
using testing::sharedLogLines;

/// How many times a song of this (unique) title was decoded and assembled.
std::size_t decodesOf(const std::string& title) {
    // The log is shared between tests, so a title must be unique for the count to mean anything.
    // FourSongs sees to that with a random prefix.
    const auto lines = sharedLogLines("LOAD «" + title + "»");
    return lines.size();
}

/// A rig with a playlist of four one-second songs of distinct levels, loaded.
struct FourSongs {
    explicit FourSongs(PlaylistAdvanceMode mode = PlaylistAdvanceMode::manual, double seconds = 1) {
        const std::string prefix = Uuid::random().string().substr(0, 8);
        // levels is declared last but already has its values here, as default member initialisers
        // run before the constructor's body. The songs are kept in the same order as the playlist,
        // so songs[i], titles[i] and levels[i] belong to playlist index i.
        for (int i = 0; i < 4; ++i) {
            titles.push_back(prefix + "-" + std::to_string(i));
            const std::string media =
                rig.addMedia(titles.back() + ".wav", constantSamples(seconds, 48000, 2, levels[i]));
            songs.push_back(EngineRig::audioSong(titles.back(), media, seconds));
        }
        rig.load(EngineRig::document(songs, mode));
    }
    TransportSnapshot snapshot() const { return rig.engine.snapshot(); }
    /// Pumps until no submission waits for a decode any more.
    bool settle() {
        // The main queue has to be empty as well, because a posted task may itself submit a
        // command. The order matters: the tasks run first, and only then is the engine asked.
        // Settling brings the commands as far as the engine's queue; a render cycle or
        // serviceTransport() must still apply them.
        return rig.pumpUntil([&] { return rig.queue.runPending() == 0 && !rig.engine.hasPendingSubmissions(); });
    }

    EngineRig rig;
    std::vector<std::string> titles;
    std::vector<Song> songs;
    // Distinct levels let a single output sample tell which song is playing.
    const float levels[4] = {0.1f, 0.2f, 0.3f, 0.4f};
};

// Nothing pumps the main queue between the two calls. If play took a detour through it, this
// one-frame service would find no command and the state would not be playing.
TEST(PlaybackEngineSubmissionTest, CommandsThatNeedNoSongReachTheRenderCycleAtOnce) {
    FourSongs show;
    show.rig.engine.submit(TransportCommand::Play{});
    show.rig.engine.serviceTransport(1);
    EXPECT_EQ(show.snapshot().state, TransportState::playing) << "play was queued within submit";
}

TEST(PlaybackEngineSubmissionTest, ACueWaitsForItsSongAndTheCommandsBehindItKeepTheirOrder) {
    FourSongs show;
    auto& engine = show.rig.engine;
    engine.submit(TransportCommand::CueIndex{3});
    engine.submit(TransportCommand::SetMasterVolume{0.5});
    // The decode cannot be handed over yet, as the main queue has not been pumped. A volume that
    // took effect now would have overtaken the cue submitted before it.
    engine.serviceTransport(1);
    EXPECT_EQ(show.snapshot().masterVolume, 1.0) << "the volume waits behind the cue";
    EXPECT_EQ(show.snapshot().playlistIndex, 0);

    ASSERT_TRUE(show.settle());
    // A single service applies both commands, the cue first and the volume behind it. The cue also
    // starts playback, without a play command.
    engine.serviceTransport(1);
    EXPECT_EQ(show.snapshot().playlistIndex, 3);
    EXPECT_EQ(show.snapshot().currentSongID, show.songs[3].id);
    EXPECT_EQ(show.snapshot().state, TransportState::playing);
    EXPECT_EQ(show.snapshot().masterVolume, 0.5);
    EXPECT_EQ(decodesOf(show.titles[3]), 1u);
}

TEST(PlaybackEngineSubmissionTest, ABurstFromSeveralThreadsEndsOnTheLatestChoiceWithNoSongDecodedTwice) {
    FourSongs show;
    auto& engine = show.rig.engine;
    show.rig.start();
    std::vector<Uuid> madeCurrent;
    engine.setOnActiveSongDidChange([&](const Song& song, const auto&) { madeCurrent.push_back(song.id); });
    // The interface and the phone connection hand their commands to the main
    // thread, which submits them in the order they arrive.
    std::thread interface([&] {
        // The index is captured by value because the task runs later, when the loop variable is
        // gone. The engine can be captured by reference, as it outlives the queue's work in this
        // test.
        for (std::int64_t index : {1, 2, 1})
            show.rig.queue.post([&engine, index] { engine.submit(TransportCommand::CueIndex{index}); });
    });
    std::thread phone([&] {
        for (double volume : {0.25, 0.75})
            show.rig.queue.post([&engine, volume] { engine.submit(TransportCommand::SetMasterVolume{volume}); });
    });
    // Both threads are joined before the queue is pumped, so all five commands are posted by then
    // and settle() cannot finish between two of them.
    interface.join();
    phone.join();
    ASSERT_TRUE(show.settle());
    show.rig.cycles(4);

    EXPECT_EQ(show.snapshot().playlistIndex, 1) << "the interface's last cue wins";
    EXPECT_EQ(show.snapshot().masterVolume, 0.75) << "the phone's last volume wins";
    EXPECT_EQ(show.snapshot().state, TransportState::playing);
    // Song 1 is asked for twice, before and after song 2, and still decoded once. Song 2 is
    // replaced by the next cue before its decode has begun.
    EXPECT_EQ(decodesOf(show.titles[1]), 1u);
    EXPECT_EQ(decodesOf(show.titles[2]), 0u) << "a choice given up at once is not decoded";
    EXPECT_EQ(madeCurrent, std::vector<Uuid>{show.songs[1].id}) << "only the latest choice became current";
}

TEST(PlaybackEngineSubmissionTest, StopOvertakesAPreparationWhoseSongServesALaterCue) {
    FourSongs show;
    auto& engine = show.rig.engine;
    engine.submit(TransportCommand::CueIndex{3});
    engine.submit(TransportCommand::SetMasterVolume{0.5});
    // The stop does not line up behind the cue: it drops the cue and the volume waiting behind it.
    // The decode already begun is not broken off, and its result is kept for the second half of
    // the test.
    engine.submit(TransportCommand::Stop{});
    ASSERT_TRUE(show.rig.pumpUntil([&] { return decodesOf(show.titles[3]) == 1; }))
        << "the decode finishes all the same";
    engine.serviceTransport(1);
    EXPECT_EQ(show.snapshot().playlistIndex, 0) << "the overtaken cue is dropped";
    EXPECT_EQ(show.snapshot().state, TransportState::stopped);
    EXPECT_EQ(show.snapshot().masterVolume, 1.0) << "what waited behind it is dropped too";

    engine.submit(TransportCommand::CueIndex{3});
    // With the song at hand, the cue goes to the engine's queue within submit(), so one service is
    // enough to apply it. The decode count stays at 1 to the end.
    EXPECT_FALSE(engine.hasPendingSubmissions()) << "the prepared song needs no new decode";
    engine.serviceTransport(1);
    EXPECT_EQ(show.snapshot().playlistIndex, 3);
    EXPECT_EQ(decodesOf(show.titles[3]), 1u);
}

TEST(PlaybackEngineSubmissionTest, CommandsWithoutASongToPrepareAreQueuedAsTheyAre) {
    FourSongs show;
    auto& engine = show.rig.engine;
    // The playlist has the indices 0 to 3, so 4 and -1 name no song. Waiting for a decode that
    // cannot come would hold up everything submitted later, which is why such commands must pass
    // straight through.
    const std::vector<TransportCommand> commands = {TransportCommand::CueIndex{4}, TransportCommand::CueIndex{-1},
                                                    TransportCommand::LoadPlaylistIndex{0},
                                                    TransportCommand::FadeOut{1, FadeOutEnd::stayHere}};
    for (const auto& command : commands) {
        engine.submit(command);
        EXPECT_FALSE(engine.hasPendingSubmissions()) << command.caseName();
    }
}

TEST(PlaybackEngineSubmissionTest, TheRenderThreadPlaysSilenceWhileTheMainThreadDecodesASongItMustLoad) {
    FourSongs show;
    auto& engine = show.rig.engine;
    std::vector<std::thread::id> songChanges;
    // The callback notes the thread it runs on, so that the test can tell at the end where the
    // cued song was installed.
    engine.setOnActiveSongDidChange([&](const Song&, const std::optional<std::filesystem::path>&) {
        songChanges.push_back(std::this_thread::get_id());
    });
    show.rig.start();
    engine.submit(TransportCommand::Play{});
    // Sample 1000 is the left channel of frame 500. That lies beyond the short ramp of a jump, so
    // the song's full level can be read there.
    EXPECT_FLOAT_EQ(show.rig.cycle()[1000], 0.1f);

    // Straight into the queue, past the preparation: nothing has the song ready.
    engine.commandQueue().enqueue(TransportCommand::CueIndex{2});
    show.rig.cycle(); // the jump's fade-out
    const auto waiting = show.rig.cycle();
    EXPECT_TRUE(std::all_of(waiting.begin(), waiting.end(), [](float sample) { return sample == 0; }));
    // The main queue has not been pumped since the cue, so the song stays undecoded however many
    // cycles run. The output is silence meanwhile, and the cycle does not wait.
    EXPECT_EQ(decodesOf(show.titles[2]), 0u) << "the render thread decoded nothing";

    // Pumping alone brings the new index into the snapshot; no cycle is rendered here. The thread
    // running the test plays the part of the main thread, which is why its own id is expected
    // below.
    ASSERT_TRUE(show.rig.pumpUntil([&] { return engine.snapshot().playlistIndex == 2; }));
    EXPECT_EQ(decodesOf(show.titles[2]), 1u);
    EXPECT_EQ(show.snapshot().state, TransportState::playing);
    ASSERT_FALSE(songChanges.empty());
    EXPECT_EQ(songChanges.back(), std::this_thread::get_id()) << "installed on the main thread";
    show.rig.cycle();
    EXPECT_FLOAT_EQ(show.rig.cycle()[1000], 0.3f) << "the cued song plays";
}

// Each command is tried against both ways into a deferred load, a cue put straight into the queue
// and the automatic advance at a song's end. The song is installed in each case, but the state the
// operator asked for must stand. If the load restored the earlier playing state, the song would
// start after a stop.
TEST(PlaybackEngineSubmissionTest, APauseStopOrPanicDuringADeferredLoadWinsOverTheLoad) {
    struct Case {
        TransportCommand command;
        TransportState expected;
    };
    const Case cases[] = {{TransportCommand::Pause{}, TransportState::paused},
                          {TransportCommand::Stop{}, TransportState::stopped},
                          {TransportCommand::Panic{}, TransportState::stopped}};
    for (const bool advance : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(advance ? "advance, " : "cue, ") + std::string(c.command.caseName()));
            FourSongs show(advance ? PlaylistAdvanceMode::automatic : PlaylistAdvanceMode::manual);
            auto& engine = show.rig.engine;
            show.rig.start();
            engine.submit(TransportCommand::Play{});
            std::int64_t target = 1;
            // A one-second song has 48000 frames and 96 cycles render 49152, so the song has ended
            // and the advance to index 1 is due.
            if (advance) {
                // The main thread does nothing meanwhile, so the next song's preload
                // never starts and the automatic advance has to wait for a decode.
                show.rig.cycles(96);
            } else {
                target = 2;
                show.rig.cycle();
                engine.commandQueue().enqueue(TransportCommand::CueIndex{target});
                show.rig.cycles(2); // the jump's fade-out, then the load handed to the main thread
            }
            // During the wait the transport still reports playing, with the old song as the
            // current one. Both are asserted first, as a load that was already finished would
            // leave the command nothing to win over.
            ASSERT_EQ(show.snapshot().state, TransportState::playing) << "the load waits";
            ASSERT_NE(show.snapshot().currentSongID, show.songs[static_cast<std::size_t>(target)].id);

            engine.submit(c.command);
            // This cycle takes up the command while the load is still open. The pump below then
            // installs the song after the pause, stop or panic, which is the order under test.
            show.rig.cycle();
            ASSERT_TRUE(show.rig.pumpUntil([&] {
                return show.snapshot().currentSongID == show.songs[static_cast<std::size_t>(target)].id;
            })) << "the song is installed all the same";
            // Several cycles are rendered after the installation, so that a late start would be
            // heard too. The index has moved to the target all the same: the load completes, only
            // its playback is held back.
            const auto after = show.rig.cycles(4);
            EXPECT_EQ(show.snapshot().state, c.expected);
            EXPECT_EQ(show.snapshot().playlistIndex, target);
            EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](float sample) { return sample == 0; }))
                << "nothing plays by itself";
        }
    }
}

TEST(PlaybackEngineSubmissionTest, TheSongTheTransportWaitsForIsKnownUntilItIsInstalled) {
    // A cue that waits for its decode, and a load the render thread hands to the
    // main thread; the decodes are handed over when the test pumps the main queue.
    for (const bool deferred : {false, true}) {
        SCOPED_TRACE(deferred ? "deferred load" : "waiting cue");
        FourSongs show;
        auto& engine = show.rig.engine;
        show.rig.start();
        engine.submit(TransportCommand::Play{});
        show.rig.cycle();
        EXPECT_EQ(engine.songBeingPrepared(), std::nullopt);
        if (deferred) {
            engine.commandQueue().enqueue(TransportCommand::CueIndex{2});
            show.rig.cycles(2); // the jump's fade-out, then the load handed to the main thread
        } else {
            engine.submit(TransportCommand::CueIndex{2});
        }
        EXPECT_EQ(engine.songBeingPrepared(), show.songs[2].id);
        // Each pass of the pump also renders a cycle. The waiting cue needs it: once its decode is
        // handed over, the command sits in the engine's queue until a cycle applies it.
        ASSERT_TRUE(show.rig.pumpUntil([&] {
            show.rig.cycle();
            return show.snapshot().currentSongID == show.songs[2].id;
        }));
        EXPECT_EQ(engine.songBeingPrepared(), std::nullopt);
    }
    // A stop drops the waiting cue: nothing waits any more.
    FourSongs show;
    // The rig is not started here, and no cycle or service runs. The song being prepared is known
    // from submit() alone, and the stop clears it just as directly.
    show.rig.engine.submit(TransportCommand::CueIndex{3});
    EXPECT_EQ(show.rig.engine.songBeingPrepared(), show.songs[3].id);
    show.rig.engine.submit(TransportCommand::Stop{});
    EXPECT_EQ(show.rig.engine.songBeingPrepared(), std::nullopt);
}

/// Bytes of decoded stereo audio at 48 kHz.
std::int64_t stereoBytes(double seconds) { return static_cast<std::int64_t>(seconds * 48000) * 2 * 4; }

TEST(PlaybackEngineSubmissionTest, EditsMadeWhileASongIsDecodedSurviveItsHandOver) {
    FourSongs show;
    auto& engine = show.rig.engine;
    engine.submit(TransportCommand::CueIndex{2});
    // The measurement of its loudness and the operator's edits arrive while it decodes.
    Song edited = show.songs[2];
    edited.loudnessGainDecibels = 6;
    edited.tracks[0].mix.volume = 0.25;
    edited.title = "Renamed";
    // The edits arrive after the decode was ordered with the older definition. If the hand-over
    // put that definition back as a whole, the title, gain and volume set here would be lost.
    engine.syncSongDefinitionFromUI(edited);

    ASSERT_TRUE(show.settle());
    engine.serviceTransport(1);
    ASSERT_EQ(show.snapshot().currentSongID, edited.id);
    const Song* stored = engine.document()->song(edited.id);
    EXPECT_EQ(stored->loudnessGainDecibels, 6);
    EXPECT_EQ(stored->title, "Renamed");
    EXPECT_EQ(stored->durationSeconds, 1) << "the length the decode found";
    show.rig.start();
    show.rig.cycle();
    // Song 2 has the level 0.3. The track volume makes it 0.075, and 6 dB is a factor of about
    // 1.995, which gives roughly 0.150.
    EXPECT_NEAR(show.rig.cycle()[1000], 0.3 * 0.25 * std::pow(10.0, 6.0 / 20), 1e-4) << "it plays with the edits";
}

TEST(PlaybackEngineSubmissionTest, PreparedSongsAreReleasedOnceTakenAndWhenTheDocumentChanges) {
    // Three-second songs make each decoded song 1152000 bytes, large enough to stand out from the
    // other memory the engine and the test use.
    FourSongs show(PlaylistAdvanceMode::manual, 3);
    auto& engine = show.rig.engine;
    show.rig.start();
    const std::string media = show.rig.addMedia("other.wav", constantSamples(0.1, 48000, 2, 0.5f));
    const ShowDocument other = EngineRig::document({EngineRig::audioSong("Other", media, 0.1)});
    // The baseline is taken with the small document loaded, the same state in which the heap is
    // measured again at the end. What differs between the two readings is then what the four songs
    // left behind.
    show.rig.load(other);
    ASSERT_TRUE(show.settle());
    const std::size_t baseline = testing::liveHeapBytes();

    show.rig.load(EngineRig::document(show.songs));
    for (std::int64_t index : {1, 2, 3}) engine.submit(TransportCommand::CueIndex{index});
    ASSERT_TRUE(show.settle());
    show.rig.cycles(4);
    ASSERT_EQ(show.snapshot().playlistIndex, 3);
    // Only the current song is held. It is the last of the playlist, so there is no next song
    // whose preload would add to the sum.
    EXPECT_EQ(engine.loadedSongMemory().bytes, stereoBytes(3)) << "the cued songs went once taken";

    // A cue that a stop overtakes leaves its song prepared for a while.
    engine.submit(TransportCommand::CueIndex{1});
    engine.submit(TransportCommand::Stop{});
    // Two songs are held now: song 3, which is still current, and song 1, whose cue was dropped
    // but whose decode was finished.
    ASSERT_TRUE(show.rig.pumpUntil([&] { return engine.loadedSongMemory().bytes == 2 * stereoBytes(3); }))
        << "the prepared song is counted";

    show.rig.load(other);
    ASSERT_TRUE(show.settle());
    engine.serviceTransport(1); // the application's tick frees what the engine let go of
    EXPECT_EQ(engine.loadedSongMemory().bytes, stereoBytes(0.1));
    // Both sizes are made signed before the subtraction, as the heap may have shrunk and an
    // unsigned difference would wrap to a huge number.
    const auto grown = static_cast<std::int64_t>(testing::liveHeapBytes()) - static_cast<std::int64_t>(baseline);
    // The limit is 576000 bytes, half a song. Small differences pass, while a single song left
    // behind would exceed it twofold.
    EXPECT_LT(grown, stereoBytes(3) / 2) << "the old document's songs are freed";
}

TEST(PlaybackEngineSubmissionTest, APreparedSongThatNoCommandTakesIsReleasedWhenItsTimeIsUp) {
    FourSongs show;
    auto& engine = show.rig.engine;
    bool preloaded = false;
    engine.setOnNextSongDidPreload([&](const Song&, const auto&) { preloaded = true; });
    // The preload of song 1 has to be finished first. Otherwise it could arrive later and be
    // mistaken for the prepared song in the sums below.
    ASSERT_TRUE(show.rig.pumpUntil([&] { return preloaded; }));
    const std::int64_t held = engine.loadedSongMemory().bytes;
    ASSERT_EQ(held, 2 * stereoBytes(1)) << "the current and the preloaded song";
    // Song 2 is neither the current song nor the preloaded one, so its decode adds a third second
    // of audio, 384000 bytes, to what is held.
    engine.submit(TransportCommand::CueIndex{2});
    engine.submit(TransportCommand::Stop{});
    ASSERT_TRUE(show.rig.pumpUntil([&] { return engine.loadedSongMemory().bytes == held + stereoBytes(1); }));
    const auto prepared = std::chrono::steady_clock::now();
    // The release depends on elapsed time, so the pump gets a limit of ten seconds, well above the
    // four the song must be kept at the least.
    ASSERT_TRUE(show.rig.pumpUntil([&] { return engine.loadedSongMemory().bytes == held; }, std::chrono::seconds(10)))
        << "the application's tick lets it go";
    // The clock was started when the song was first seen in memory, so the time measured is no
    // longer than the time it was really held. A release after less than four seconds would take
    // the song from a cue that follows soon after a stop.
    EXPECT_GE(std::chrono::steady_clock::now() - prepared, std::chrono::seconds(4));
}

} // namespace
} // namespace cadenzio
