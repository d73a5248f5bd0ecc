// Changes of the application's document reaching a playing engine: what keeps
// the decoded song, what decodes it again in place, and edits of trims, fades
// and definitions heard without a gap.
#include "audio/support/EngineRig.hpp"
#include "audio/support/LevelShow.hpp"
#include "audio/support/SharedPlaybackLog.hpp"
#include "audio/support/WavFile.hpp"
#include "core/model/FirstWithID.hpp"
#include "core/showfiles/ShowBundleIO.hpp"
#include "support/PacedLoop.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>

namespace cadenzio {
namespace {

using testing::constantSamples;
using testing::EngineRig;
using testing::sharedLogLines;

/// Two ten-second songs of distinct titles, the first playing 2 s in on a running device.
struct PlayingShow {
    PlayingShow() {
        // The playback log is shared, so lines of other tests are in it as well. A random start of
        // the title lets each show count only its own loads.
        const std::string prefix = Uuid::random().string().substr(0, 8);
        const std::string media = rig.addMedia("level.wav", constantSamples(10, 48000, 2, 0.5f));
        for (int i = 0; i < 2; ++i) songs.push_back(EngineRig::audioSong(prefix + std::to_string(i), media, 10));
        document = EngineRig::document(songs);
        rig.load(document);
        document = *rig.engine.document(); // with the groups and lengths the engine settled
        rig.start();
        rig.engine.submit(TransportCommand::Play{});
        // 188 buffers of 512 frames are 96256 frames, or 2.005 s at 48 kHz.
        rig.cycles(188); // about 2 s
    }
    // The search text has no closing quote, so it matches titles that begin this way: a song
    // renamed to the same title plus " (live)" is still counted. `songs` keeps the title first
    // given, whatever is edited in `document`.
    std::size_t loadsOfCurrent() const { return sharedLogLines("LOAD «" + songs[0].title).size(); }
    // The first song in the test's own document. Changing it does nothing to the engine until the
    // document or the song is handed over.
    Song& current() { return *firstWithID(document.songs, songs[0].id); }

    EngineRig rig;
    std::vector<Song> songs;
    ShowDocument document;
};

TEST(PlaybackEngineDocumentSyncTest, EditsOfWhatTheDecodeDoesNotReadKeepTheDecodedSong) {
    const std::vector<std::pair<std::string, std::function<void(Song&)>>> edits = {
        {"title", [](Song& song) { song.title += " (live)"; }},
        {"fade-out", [](Song& song) { song.fadeOutSeconds = 2; }},
        {"trims", [](Song& song) { song.trimEndSeconds = 9; }},
        {"loudness gain", [](Song& song) { song.loudnessGainDecibels = -3; }},
        {"volume", [](Song& song) { song.tracks[0].mix.volume = 0.5; }},
    };
    for (const auto& [name, edit] : edits) {
        SCOPED_TRACE(name);
        // A new show for each edit, so that one edit cannot hide the effect of another and the
        // load count starts at one each time.
        PlayingShow show;
        const TransportSnapshot before = show.rig.engine.snapshot();
        edit(show.current());
        show.rig.engine.syncDocumentPreservingTransport(show.document, show.rig.show.path(), std::nullopt);
        // The tick and the queue run give a decode wrongly asked for by the edit its chance to
        // begin before the loads are counted.
        show.rig.engine.serviceTransport(1);
        show.rig.queue.runPending();
        EXPECT_EQ(show.loadsOfCurrent(), 1u) << "the media stay as they were decoded";
        // No buffer is rendered between the two snapshots, so even the sample position has to be
        // equal.
        EXPECT_EQ(show.rig.engine.snapshot(), before);
        // The bound leaves room for the edits that lower the level: volume 0.5 gives 0.25, and -3
        // dB gives about 0.35. Silence would still fail.
        EXPECT_GT(show.rig.cycle()[0], 0.2f) << "it plays on at once";
    }
}

TEST(PlaybackEngineDocumentSyncTest, ASongMissingFromTheNewDocumentPlaysOn) {
    PlayingShow show;
    const TransportSnapshot before = show.rig.engine.snapshot();
    ShowDocument without = show.document;
    // Removes the playing song from the list of songs only; the playlists in this copy are left as
    // they were.
    without.songs.erase(without.songs.begin());
    show.rig.engine.syncDocumentPreservingTransport(without, show.rig.show.path(), std::nullopt);
    EXPECT_EQ(show.rig.engine.snapshot().currentSongID, before.currentSongID);
    EXPECT_EQ(show.rig.engine.snapshot().playlistIndex, before.playlistIndex);
    EXPECT_FLOAT_EQ(show.rig.cycle()[0], 0.5f);
}

TEST(PlaybackEngineDocumentSyncTest, AnotherShowFolderDecodesAgainOffTheCallingThread) {
    PlayingShow show;
    testing::ScratchFolder other;
    std::filesystem::create_directories(other / "media");
    // The same relative path has to lead to a file in the other folder too, since the song itself
    // is not changed.
    std::filesystem::copy_file(show.rig.show / "media" / "level.wav", other / "media" / "level.wav");
    show.rig.engine.syncDocumentPreservingTransport(show.document, other.path(), std::nullopt);
    // Checked straight after the call returns: a decode made inside it would already have logged a
    // second load.
    EXPECT_EQ(show.loadsOfCurrent(), 1u) << "not on the calling thread";
    EXPECT_TRUE(show.rig.pumpUntil([&] { return show.loadsOfCurrent() == 2; }));
    EXPECT_FLOAT_EQ(show.rig.cycle()[0], 0.5f);
}

/// The shared playback log's LOAD lines of songs whose title begins with `prefix`.
std::size_t loadsOf(const std::string& prefix) { return sharedLogLines("LOAD «" + prefix).size(); }

/// One buffer of the fake device, at 48 kHz.
constexpr auto kBufferTime = std::chrono::microseconds(512 * 1'000'000 / 48000);

TEST(PlaybackEngineDocumentSyncTest, AShowFolderMovedWhileItPlaysKeepsItsSongsDecodedAndThePositionRunsOn) {
    EngineRig rig;
    const std::string prefix = Uuid::random().string().substr(0, 8);
    const std::string media = rig.addMedia("long.wav", constantSamples(120, 48000, 2, 0.5f));
    ShowDocument document = EngineRig::document(
        {EngineRig::audioSong(prefix + " now", media, 120), EngineRig::audioSong(prefix + " next", media, 120)},
        PlaylistAdvanceMode::automatic, 4000);
    int preloads = 0;
    int cleared = 0;
    rig.engine.setOnNextSongDidPreload([&](const Song&, const auto&) { ++preloads; });
    rig.load(document);
    // The next song must be in memory before the baselines are taken, or its first decode would be
    // counted against the move.
    ASSERT_TRUE(rig.pumpUntil([&] { return preloads == 1; }));
    document = *rig.engine.document();
    // Set only after the first preload, so that whatever the load itself cleared is not counted.
    rig.engine.setOnNextSongPreloadDidClear([&] { ++cleared; });
    const std::int64_t memory = rig.engine.loadedSongMemory().bytes;
    rig.start();
    rig.engine.submit(TransportCommand::Play{});
    std::int64_t frames = 0;
    testing::PacedLoop device(kBufferTime, [&] {
        rig.cycle();
        frames += 512;
    });
    rig.pumpUntil([&] { return device.steps() > 20; });
    // Both songs are decoded by now, so one further line for this prefix means that the move made
    // the engine decode again.
    const std::size_t loads = loadsOf(prefix);
    const auto played = [&] {
        // Position and frame count are read within one call: a buffer rendered between the two
        // reads would set them 512 frames apart.
        return device.between([&] { return std::pair(rig.engine.snapshot().samplePosition, frames); });
    };
    const auto before = played();

    // Save As: the working folder moves to its new name, the audio unchanged.
    testing::ScratchFolder elsewhere;
    const std::filesystem::path moved = elsewhere / "Moved.cadenzio";
    std::filesystem::rename(rig.show.path(), moved);
    // The engine learns of the move before it gets the document with the new path. A sync that
    // names another folder without this step decodes the songs again.
    rig.engine.relocateBundle(moved);
    rig.engine.syncDocumentPreservingTransport(document, moved, std::nullopt);
    EXPECT_EQ(loadsOf(prefix), loads) << "decoded on the calling thread";
    // 24000 frames are half a second of playing after the move, long enough for a gap or a late
    // decode to show.
    rig.pumpUntil([&] { return played().second > before.second + 24000; });
    const auto after = played();
    device.stop();
    // Back to the path that `rig.show` still holds.
    std::filesystem::rename(moved, rig.show.path());

    // Compares how far the position moved with how many frames were rendered. The songs last 120
    // s, so neither the end nor the crossfade comes into it.
    EXPECT_EQ(after.first - before.first, after.second - before.second) << "frames played twice or left out";
    EXPECT_EQ(loadsOf(prefix), loads) << "a song decoded again";
    EXPECT_EQ(cleared, 0) << "the next song was dropped";
    EXPECT_EQ(rig.engine.loadedSongMemory().bytes, memory);
    EXPECT_EQ(rig.engine.snapshot().state, TransportState::playing);
}

TEST(PlaybackEngineDocumentSyncTest, ASongDecodedFromTheOldPlaceOfAMovedFolderIsReadAgainAtTheNewOne) {
    EngineRig rig;
    const std::string prefix = Uuid::random().string().substr(0, 8);
    const std::string shortMedia = rig.addMedia("short.wav", constantSamples(2, 48000, 2, 0.5f));
    const std::string longMedia = rig.addMedia("long.wav", constantSamples(20, 48000, 2, 0.25f));
    ShowDocument document = EngineRig::document({EngineRig::audioSong(prefix + " first", shortMedia, 2),
                                                 EngineRig::audioSong(prefix + " long", longMedia, 20),
                                                 EngineRig::audioSong(prefix + " chosen", shortMedia, 2)});
    std::vector<std::string> preloaded;
    rig.engine.setOnNextSongDidPreload([&](const Song& song, const auto&) { preloaded.push_back(song.title); });
    rig.load(document);
    // The long song's preload takes the one thread of preloads; the chosen song's
    // decode, its reading place fixed now, waits behind it while the folder moves.
    rig.engine.serviceTransport(1);
    rig.queue.runPending();
    // The choice makes the third song the next one while the second is still being prepared.
    rig.engine.submit(TransportCommand::SetNextSong{2});
    rig.engine.serviceTransport(1);
    rig.engine.serviceTransport(1);
    rig.queue.runPending();
    testing::ScratchFolder elsewhere;
    const std::filesystem::path moved = elsewhere / "Moved.cadenzio";
    std::filesystem::rename(rig.show.path(), moved);
    rig.engine.relocateBundle(moved);
    ASSERT_TRUE(rig.pumpUntil([&] { return !preloaded.empty(); }));
    // Only the chosen song may report: the long one was overtaken and must not be announced as
    // prepared, not even before it.
    EXPECT_EQ(preloaded, std::vector<std::string>{prefix + " chosen"});
    rig.engine.submit(TransportCommand::CueIndex{2});
    // One tick without pumping is enough only because the chosen song is already prepared; a new
    // decode would not be ready yet.
    rig.engine.serviceTransport(1);
    EXPECT_EQ(rig.engine.snapshot().playlistIndex, 2);
    EXPECT_TRUE(rig.engine.currentSongLoadIssues().empty()) << "a file of the old place taken for missing";
    std::filesystem::rename(moved, rig.show.path());
}

TEST(PlaybackEngineDocumentSyncTest, ANextSongPreparedWhileItsFileWasMissingIsPreparedAgainOnceTheFileIsBack) {
    // The engine hears of the file's return through an edit that leaves what the
    // decode reads as it was, or when it is asked to look at the media folder
    // again (a save took the audio back from the playlist file).
    const std::vector<std::pair<std::string, std::function<void(EngineRig&, ShowDocument&)>>> news = {
        {"a fade edit",
         [](EngineRig& rig, ShowDocument& document) {
             document.songs[1].fadeOutSeconds = 1;
             rig.engine.syncDocumentPreservingTransport(document, rig.show.path(), std::nullopt);
         }},
        {"a look at the folder", [](EngineRig& rig, ShowDocument&) { rig.engine.lookAgainAtMedia(); }},
    };
    for (const auto& [name, tell] : news) {
        SCOPED_TRACE(name);
        EngineRig rig;
        const std::string prefix = Uuid::random().string().substr(0, 8);
        const std::string first = rig.addMedia("one.wav", constantSamples(2, 48000, 2, 0.5f));
        // No file named three.wav exists yet, so the second song is prepared without its audio.
        ShowDocument document = EngineRig::document(
            {EngineRig::audioSong(prefix + " one", first, 2), EngineRig::audioSong(prefix + " three", "three.wav", 2)});
        int preloads = 0;
        rig.engine.setOnNextSongDidPreload([&](const Song&, const auto&) { ++preloads; });
        rig.load(document);
        // The preload is reported even though the file is missing. Waiting for it makes sure that
        // the file added below arrives too late for that preparation.
        ASSERT_TRUE(rig.pumpUntil([&] { return preloads == 1; }));
        document = *rig.engine.document();
        rig.addMedia("three.wav", constantSamples(2, 48000, 2, 0.25f));

        tell(rig, document);
        rig.engine.submit(TransportCommand::LoadPlaylistIndex{1});
        ASSERT_TRUE(rig.pumpUntil([&] { return rig.engine.snapshot().playlistIndex == 1; }));
        EXPECT_TRUE(rig.engine.currentSongLoadIssues().empty()) << "loaded as its file was missing";
        // Two seconds is the length of the file that came back, so the audio now held was read
        // after its return.
        EXPECT_EQ(rig.engine.maxPCMSeconds(document.songs[1].id), 2.0) << "silence where its audio is";
    }
}

TEST(PlaybackEngineDocumentSyncTest, ThePlayingAndTheNextSongWhoseFilesWentAwayPlayOnFromMemoryAfterALookAtTheFolder) {
    // Full mode: both songs are decoded when their files leave the media folder,
    // and a save then has the engine look at the folder again.
    testing::LevelShow show({{"Playing", 0.5f, 2}, {"Next", 0.25f}}, PlaylistAdvanceMode::automatic);
    show.load();
    ASSERT_TRUE(show.rig.pumpUntil([&] { return !show.preloaded.empty(); }, testing::levelShowDecodeLimit));
    show.rig.start();
    show.rig.engine.submit(TransportCommand::Play{});
    show.rig.cycles(10);
    for (const char* name : {"Playing.wav", "Next.wav"})
        std::filesystem::remove(ShowBundleIO::mediaDirectory(show.rig.show.path()) / name);

    // The files are gone at this point, so a new decode could only yield silence; the audio in
    // memory has to be kept.
    show.rig.engine.lookAgainAtMedia();
    std::vector<float> heard;
    ASSERT_TRUE(show.rig.pumpUntil([&] {
        // Every check of the condition renders one buffer, so the output is recorded without a
        // break while the queue is worked on.
        const auto output = show.rig.cycle();
        heard.insert(heard.end(), output.begin(), output.end());
        return heard.size() >= std::size_t{48000 * 5 / 2} * 2; // 2.5 s: into the next song's second half
    }));
    // Where the playing song ends, past the next song's short fade-in, and half of the next song.
    const auto playingEnd = heard.begin() + (2 * 48000 - 10 * 512) * 2;
    // Ten buffers, 5120 frames, were played before the recording began, so 96000 - 5120 = 90880
    // frames of this song are left at its start.
    EXPECT_TRUE(testing::allAt({heard.begin(), playingEnd}, 0.5f)) << "the playing song fell silent";
    // Offsets count samples, two to a frame: the check runs from 1024 to 24000 frames into the
    // next song and ends within the 2.5 s recorded.
    EXPECT_TRUE(testing::allAt({playingEnd + 2048, playingEnd + 48000}, 0.25f)) << "the next song sounds as silence";
    EXPECT_TRUE(show.rig.engine.currentSongLoadIssues().empty());
}

TEST(PlaybackEngineDocumentSyncTest, ThePlayingAndTheNextSongWhoseFilesAreDamagedSinceTheirDecodePlayOnAndSaySo) {
    // The working folder's copies of the playing song and of the next one are cut
    // short, or written over with zeros at the same size, while the music plays
    // from memory; a save then has the engine look at its media again. Both are
    // decoded again, and neither decode takes audio away: the playing song goes
    // on where it is, both keep their length, and each tells its fault.
    enum class Damage { cutShort, zeroed };
    for (const Damage damage : {Damage::cutShort, Damage::zeroed}) {
        SCOPED_TRACE(damage == Damage::cutShort ? "cut short" : "written over with zeros");
        EngineRig rig;
        const std::string prefix = Uuid::random().string().substr(0, 8);
        // Each frame of this file tells its own position, so a jump, a repeat or a dropout can be
        // found in the output; a constant level would show only silence.
        rig.addMedia("long.wav", testing::positionSamples(10, 48000));
        rig.addMedia("next.wav", constantSamples(4, 48000, 2, 0.25f));
        ShowDocument document = EngineRig::document({EngineRig::audioSong(prefix + " long", "long.wav", 10),
                                                     EngineRig::audioSong(prefix + " next", "next.wav", 4)});
        int preloads = 0;
        rig.engine.setOnNextSongDidPreload([&](const Song&, const auto&) { ++preloads; });
        rig.load(document);
        ASSERT_TRUE(rig.pumpUntil([&] { return preloads == 1; }));
        document = *rig.engine.document();
        const Uuid playing = document.songs[0].id;
        const Uuid next = document.songs[1].id;
        rig.start();
        rig.engine.submit(TransportCommand::Play{});
        // 282 buffers are 144384 frames, a little over 3 s. A tenth of the ten-second file is
        // about 1 s, so the cut file has nothing left at the playhead.
        rig.cycles(282); // 3 s in, past what is left of the file cut short

        const std::filesystem::path media = ShowBundleIO::mediaDirectory(rig.show.path());
        for (const char* name : {"long.wav", "next.wav"}) {
            const std::filesystem::path file = media / name;
            const auto size = std::filesystem::file_size(file);
            if (damage == Damage::cutShort) {
                std::filesystem::resize_file(file, size / 10);
            } else {
                // Opened for reading as well as writing, because opening for output alone would
                // empty the file first. The zeros also cover the header, so the size is the only
                // thing left of the old file.
                std::ofstream over(file, std::ios::in | std::ios::out | std::ios::binary);
                const std::vector<char> zeros(size, 0);
                over.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
            }
        }
        // Counted after the damage and just before the look, so that a rise can only come from the
        // decodes it starts.
        const std::size_t loads = loadsOf(prefix + " long");
        const std::size_t nextLoads = loadsOf(prefix + " next");
        rig.engine.lookAgainAtMedia();
        std::vector<float> heard;
        ASSERT_TRUE(rig.pumpUntil([&] {
            const auto output = rig.cycle();
            heard.insert(heard.end(), output.begin(), output.end());
            return loadsOf(prefix + " long") > loads && loadsOf(prefix + " next") > nextLoads;
        }));
        heard.reserve(heard.size() + 30 * 512 * 2);
        // A load is logged before its result need have reached the output; thirty more buffers,
        // about 0.32 s, take in the hand-over.
        for (int i = 0; i < 30; ++i) {
            const auto output = rig.cycle();
            heard.insert(heard.end(), output.begin(), output.end());
        }

        // Every frame tells the position after the one before; the short de-click
        // ramp of the hand-over may blur a few.
        const std::size_t count = heard.size() / 2;
        std::optional<std::int64_t> last;
        std::size_t lastAt = 0, untrusted = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const auto told = testing::framePosition(heard[2 * i], heard[2 * i + 1]);
            if (!told) {
                // An unreadable frame is skipped and counted, not failed at once. The next
                // readable one is measured against the last one that was readable.
                ++untrusted;
                continue;
            }
            if (last) {
                // The position must have moved exactly as far as the output. With position 150000
                // at frame 5000 and ten blurred frames after it, frame 5011 has to tell 150011.
                ASSERT_EQ(told->index - *last, static_cast<std::int64_t>(i - lastAt)) << "at frame " << i;
            }
            last = told->index;
            lastAt = i;
        }
        // At most 384 unreadable frames, or 8 ms, whereas the thirty buffers after the decodes
        // alone hold 15360.
        EXPECT_LE(untrusted, 2u * 192) << "the playing song fell silent";
        // Without one readable frame the loop would have compared nothing.
        ASSERT_TRUE(last);
        // The very last frame must be readable, so the song still sounds at the end of the
        // recording.
        EXPECT_EQ(lastAt, count - 1) << "the playing song fell silent";
        EXPECT_EQ(rig.engine.snapshot().state, TransportState::playing);
        EXPECT_EQ(rig.engine.maxPCMSeconds(playing), 10.0);
        EXPECT_EQ(rig.engine.document()->song(playing)->durationSeconds, 10.0) << "the song lost its length";
        EXPECT_EQ(rig.engine.currentSongLoadIssues().size(), 1u) << "the fault is not told";

        // Its file put back (as a save takes it back from the playlist file): the
        // decode of it takes over, and the fault is gone.
        rig.addMedia("long.wav", testing::positionSamples(10, 48000));
        // Taken before the second look, so the wait below ends with the decode of the restored
        // file and not with the damaged one's.
        const std::size_t damagedLoads = loadsOf(prefix + " long");
        rig.engine.lookAgainAtMedia();
        ASSERT_TRUE(rig.pumpUntil([&] {
            rig.cycle();
            return loadsOf(prefix + " long") > damagedLoads;
        }));
        rig.cycles(2);
        EXPECT_TRUE(rig.engine.currentSongLoadIssues().empty()) << "the file put back is not taken";
        EXPECT_EQ(rig.engine.snapshot().state, TransportState::playing);

        // The next song, still as it was prepared: near its end it sounds.
        rig.engine.submit(TransportCommand::LoadPlaylistIndex{1});
        ASSERT_TRUE(rig.pumpUntil([&] {
            rig.cycle();
            return rig.engine.snapshot().currentSongID == next;
        }));
        // Three seconds lie far beyond the 0.4 s left of this file when it was cut, so sound here
        // can only come from the earlier decode.
        rig.engine.submit(TransportCommand::SeekSamplePosition{3 * 48000});
        rig.cycles(2);
        EXPECT_TRUE(testing::allAt(rig.cycles(4), 0.25f)) << "the next song lost its audio";
        EXPECT_EQ(rig.engine.maxPCMSeconds(next), 4.0);
        // Only long.wav was put back. next.wav is still damaged, so its fault has to stay.
        EXPECT_EQ(rig.engine.currentSongLoadIssues().size(), 1u) << "the fault is not told";
    }
}

TEST(PlaybackEngineDocumentSyncTest, ThePlayingSongWhoseFileChangedIsDecodedAgainAsItPlaysAndTakesOverWhereTheMusicIs) {
    EngineRig rig;
    const std::string prefix = Uuid::random().string().substr(0, 8);
    rig.addMedia("take1.wav", testing::positionSamples(60, 48000));
    // The second take tells the same positions but is marked as negative, so the output shows both
    // where the music is and which take is heard.
    rig.addMedia("take2.wav", testing::positionSamples(60, 48000, true));
    ShowDocument document = EngineRig::document({EngineRig::audioSong(prefix, "take1.wav", 60)});
    rig.load(document);
    document = *rig.engine.document();
    rig.start();
    rig.engine.submit(TransportCommand::Play{});
    std::vector<float> heard;
    // Room for ten seconds of stereo, so that the paced loop need not stop to reallocate while it
    // records.
    heard.reserve(2 * 48000 * 10);
    testing::PacedLoop device(kBufferTime, [&] {
        const auto output = rig.cycle();
        heard.insert(heard.end(), output.begin(), output.end());
    });
    rig.pumpUntil([&] { return device.steps() > 30; });
    const std::size_t loads = loadsOf(prefix);

    document.songs[0].tracks[0].mediaRelativePath = "take2.wav";
    rig.engine.syncDocumentPreservingTransport(document, rig.show.path(), std::nullopt);
    // As the call returns, the log must be unchanged: the new take is decoded while the old one
    // plays on.
    EXPECT_EQ(loadsOf(prefix), loads) << "decoded on the calling thread";
    ASSERT_TRUE(rig.pumpUntil([&] { return loadsOf(prefix) > loads; }));
    const std::int64_t handedOver = device.steps();
    rig.pumpUntil([&] { return device.steps() > handedOver + 30; });
    device.stop();
    // A last tick with the device stopped, before the memory is measured, so that the engine can
    // let go of the old take.
    rig.engine.serviceTransport(1);
    // One take is 60 s at 48000 frames of two four-byte samples, 23040000 bytes. Twice that would
    // mean that the old take is still held.
    EXPECT_EQ(rig.engine.loadedSongMemory().bytes, 60 * 48000 * 2 * 4) << "only the new media are held";

    // A frame is trusted when it and the eight after it tell consecutive positions
    // of one take: the short de-click ramp mixes the two takes.
    const std::size_t count = heard.size() / 2;
    std::vector<std::optional<testing::FramePosition>> told(count);
    for (std::size_t i = 0; i < count; ++i) told[i] = testing::framePosition(heard[2 * i], heard[2 * i + 1]);
    const auto trusted = [&](std::size_t i) {
        // The last eight frames have no full run after them and so are never trusted; the loop
        // below ends before them.
        if (!told[i] || i + 8 >= count) return false;
        for (std::size_t k = 1; k <= 8; ++k)
            if (told[i + k] != testing::FramePosition{told[i]->index + static_cast<std::int64_t>(k), told[i]->negative})
                return false;
        return true;
    };
    std::optional<std::size_t> last;
    std::size_t firstTake = 0, secondTake = 0, untrusted = 0;
    for (std::size_t i = 0; i + 8 < count; ++i) {
        if (!trusted(i)) {
            // Counted only after the first trusted frame, so a silent start does not matter. The
            // eight frames before each blur count as well, as their runs reach into it.
            if (last) ++untrusted;
            continue;
        }
        if (last) {
            // Holds across the change of take too: the new take must enter at the very position
            // that the old one would have reached.
            ASSERT_EQ(told[i]->index - told[*last]->index, static_cast<std::int64_t>(i - *last))
                << "at frame " << i << ": a jump from position " << told[*last]->index << " to " << told[i]->index;
            // Allows the step from the first take to the second, once and in that direction only.
            ASSERT_TRUE(told[i]->negative || !told[*last]->negative) << "back to the old take at frame " << i;
        }
        (told[i]->negative ? secondTake : firstTake) += 1;
        last = i;
    }
    // At least a quarter of a second of each take; the thirty buffers waited for on either side of
    // the hand-over are 15360 frames.
    EXPECT_GT(firstTake, 12000u);
    EXPECT_GT(secondTake, 12000u) << "the new take took over";
    EXPECT_LE(untrusted, 2u * 192) << "frames neither take tells: a gap";
}

TEST(PlaybackEngineDocumentSyncTest, EditingTrimsAndFadesOfThePlayingSongLeavesNoGap) {
    PlayingShow show;
    Song trimmed = show.current();
    trimmed.fadeOutSeconds = 1;
    trimmed.trimEndSeconds = 8;
    // Trim, definition and preload are changed one after the other with no buffer between them, so
    // the output below meets all three at once.
    show.rig.engine.applySongTrimFromUI(trimmed);
    show.rig.engine.syncSongDefinitionFromUI(trimmed);
    show.rig.engine.invalidateNextSongPreload();
    const auto output = show.rig.cycles(4);
    // The media are a constant 0.5 and the new fade-out starts 7 s in, far beyond the playhead, so
    // a sample of exactly 0 can only be a gap.
    EXPECT_TRUE(std::none_of(output.begin(), output.end(), [](float sample) { return sample == 0; }));
    EXPECT_EQ(show.loadsOfCurrent(), 1u) << "no decode for a trim";
    EXPECT_EQ(show.rig.engine.document()->song(show.songs[0].id)->trimEndSeconds, 8.0);

    Song cut = trimmed;
    // The playhead is past 2 s, so an end at 1 s lies behind it and the position has to go back to
    // 1 x 48000.
    cut.trimEndSeconds = 1;
    show.rig.engine.applySongTrimFromUI(cut);
    EXPECT_EQ(show.rig.engine.snapshot().samplePosition, 48000) << "the playhead is pulled back to the new end";

    Song other = show.songs[1];
    other.trimStartSeconds = 3;
    // The second song is in the document but is not current, and this call edits the current song
    // only: its trim stays at 0.
    show.rig.engine.applySongTrimFromUI(other);
    EXPECT_EQ(show.rig.engine.document()->song(other.id)->trimStartSeconds, 0.0) << "not the current song";
}

TEST(PlaybackEngineDocumentSyncTest, AChangedLoudnessGainIsHeardInTheNextBuffer) {
    PlayingShow show;
    Song louder = show.current();
    louder.loudnessGainDecibels = -6.0205999132796239; // half the level
    show.rig.engine.syncSongDefinitionFromUI(louder);
    // The first buffer after the change is not judged, which leaves the gain one buffer to settle;
    // the second must be at 0.5 x 0.5 = 0.25.
    show.rig.cycle();
    EXPECT_NEAR(show.rig.cycle()[0], 0.25f, 1e-6);

    Song stranger = louder;
    // All else is copied from the playing song, so only the id can keep this definition out. Its
    // gain of 0 dB would bring the level back to 0.5.
    stranger.id = Uuid::random();
    stranger.loudnessGainDecibels = 0;
    show.rig.engine.syncSongDefinitionFromUI(stranger);
    EXPECT_NEAR(show.rig.cycle()[0], 0.25f, 1e-6) << "a song the engine does not hold changes nothing";
}

TEST(PlaybackEngineDocumentSyncTest, ReplacingThePlaylistKeepsTheNextSongChoiceUnlessItsItemIsSkipped) {
    PlayingShow show;
    show.rig.engine.submit(TransportCommand::SetNextSong{1});
    // The device runs here, so rendering a buffer is what applies the submitted choice.
    show.rig.cycle();
    ASSERT_EQ(show.rig.engine.snapshot().nextSongIndex, 1);
    Playlist playlist = show.document.playlists[0];
    // Item 0 is the one playing. Skipping it must neither stop the song nor touch the choice of
    // item 1.
    playlist.items[0].isSkipped = true;
    show.rig.engine.replaceActivePlaylistKeepingTransport(show.document, playlist);
    EXPECT_EQ(show.rig.engine.snapshot().nextSongIndex, 1) << "another item was skipped";
    playlist.items[1].isSkipped = true;
    show.rig.engine.replaceActivePlaylistKeepingTransport(show.document, playlist);
    EXPECT_EQ(show.rig.engine.snapshot().nextSongIndex, std::nullopt);
    EXPECT_EQ(show.rig.engine.snapshot().playlistIndex, 0);
    EXPECT_EQ(show.rig.engine.snapshot().state, TransportState::playing);
}

TEST(PlaybackEngineDocumentSyncTest, AutomationFromTheInterfaceStartsAtZeroAndRenamingAGroupTouchesNothingElse) {
    PlayingShow show;
    const Uuid track = show.songs[0].tracks[0].id;
    // Applied directly, with no command or buffer between, so the new lane must be in the document
    // when the call returns. The time of -3 is stored as 0.
    show.rig.engine.applyAutomationFromUI(track, AutomatableParameter::volume, -3, 0.5);
    const auto& lanes = show.rig.engine.document()->song(show.songs[0].id)->tracks[0].automation;
    ASSERT_EQ(lanes.size(), 1u);
    EXPECT_EQ(lanes[0].points()[0].timeSeconds, 0.0);

    const TrackGroup group = show.rig.engine.document()->groups[0];
    show.rig.engine.renameShowGroup(group.id, "Band");
    TrackGroup renamed = show.rig.engine.document()->groups[0];
    EXPECT_EQ(renamed.name, "Band");
    // With the old name put back, comparing the whole group covers all that its equality looks at,
    // so a change beside the name would show.
    renamed.name = group.name;
    EXPECT_EQ(renamed, group);
}

TEST(PlaybackEngineDocumentSyncTest, EditsOfALargeShowCopyItBeforeTheyTakeTheRenderLock) {
    EngineRig rig;
    const std::string media = rig.addMedia("short.wav", constantSamples(1, 48000, 2, 0.5f));
    std::vector<Song> songs;
    for (int i = 0; i < 1000; ++i) {
        Song song = EngineRig::audioSong("Song " + std::to_string(i), media, 1);
        for (int t = 0; t < 3; ++t) {
            TrackDefinition track = song.tracks[0];
            // The track is copied from the first one and needs an id of its own, because edits
            // find tracks by id.
            track.id = Uuid::random();
            std::vector<AutomationPoint> points;
            // With 1000 songs of three added tracks and twenty points each, the document holds
            // 60000 points, so copying it takes time that can be measured.
            for (int p = 0; p < 20; ++p) points.push_back({Uuid::random(), p * 0.05, 0.5});
            track.automation = {AutomationLane(Uuid::random(), AutomatableParameter::volume,
                                               AutomationInterpolation::linear, std::move(points))};
            song.tracks.push_back(std::move(track));
        }
        songs.push_back(std::move(song));
    }
    ShowDocument document = EngineRig::document(songs);
    rig.load(document);
    document = *rig.engine.document();
    rig.start();
    Song current = document.songs[0];

    const std::vector<std::pair<std::string, std::function<void()>>> edits = {
        {"advance mode",
         [&] { rig.engine.submit(TransportCommand::SetPlaylistAdvanceMode{PlaylistAdvanceMode::automatic}); }},
        {"loops", [&] { rig.engine.submit(TransportCommand::SetPlaylistLoops{true}); }},
        {"playlist", [&] { rig.engine.replaceActivePlaylist(document.playlists[0]); }},
        {"document", [&] { rig.engine.syncDocumentPreservingTransport(document, rig.show.path(), std::nullopt); }},
        {"song definition", [&] { rig.engine.syncSongDefinitionFromUI(current); }},
        {"song trim", [&] { rig.engine.applySongTrimFromUI(current); }},
    };
    for (const auto& [name, edit] : edits) {
        SCOPED_TRACE(name);
        // Copying the document is most of an edit's work; a render cycle must never
        // wait for it. Other work on the machine may stop the edit while it holds the
        // lock: one of a few tries shows the share the lock takes.
        std::chrono::nanoseconds held{}, took{};
        for (int attempt = 0; attempt < 5; ++attempt) {
            // Taking the value also resets it, so the reading after the edit covers that edit and
            // nothing before it.
            rig.engine.takeLongestRenderLockHold();
            const auto start = std::chrono::steady_clock::now();
            edit();
            took = std::chrono::steady_clock::now() - start;
            // Read before the tick below, so that the time the tick itself holds the lock is not
            // charged to the edit.
            held = rig.engine.takeLongestRenderLockHold();
            rig.engine.serviceTransport(1);
            // The lock may take less than a quarter of the whole edit: one of 8 ms passes if it
            // held the lock for under 2 ms.
            if (held * 4 < took) break;
        }
        // Judges the last try, which is either the one that met the bound or the fifth.
        EXPECT_LT(held * 4, took);
    }
}

} // namespace
} // namespace cadenzio
