// Changes of the application's document reaching a playing engine: what keeps
// the decoded song, what decodes it again in place, and edits of trims, fades
// and definitions heard without a gap.
#include "audio/support/EngineRig.hpp"
#include "audio/support/SharedPlaybackLog.hpp"
#include "audio/support/WavFile.hpp"
#include "core/model/FirstWithID.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace cadenzio {
namespace {

using testing::constantSamples;
using testing::EngineRig;
using testing::sharedLogLines;

/// Two ten-second songs of distinct titles, the first playing 2 s in on a running device.
struct PlayingShow {
    PlayingShow() {
        const std::string prefix = Uuid::random().string().substr(0, 8);
        const std::string media = rig.addMedia("level.wav", constantSamples(10, 48000, 2, 0.5f));
        for (int i = 0; i < 2; ++i) songs.push_back(EngineRig::audioSong(prefix + std::to_string(i), media, 10));
        document = EngineRig::document(songs);
        rig.load(document);
        document = *rig.engine.document(); // with the groups and lengths the engine settled
        rig.start();
        rig.engine.submit(TransportCommand::Play{});
        rig.cycles(188); // about 2 s
    }
    std::size_t loadsOfCurrent() const { return sharedLogLines("LOAD «" + songs[0].title).size(); }
    Song& current() { return *firstWithID(document.songs, songs[0].id); }

    EngineRig rig;
    std::vector<Song> songs;
    ShowDocument document;
};

TEST(PlaybackEngineDocumentSyncTest, ATitleChangeKeepsTheDecodedSongWhileAFadeChangeDecodesItAgainInPlace) {
    PlayingShow show;
    const TransportSnapshot before = show.rig.engine.snapshot();
    show.current().title += " (live)";
    show.rig.engine.syncDocumentPreservingTransport(show.document, show.rig.show.path(), std::nullopt);
    EXPECT_EQ(show.loadsOfCurrent(), 1u) << "nothing that plays changed";
    EXPECT_EQ(show.rig.engine.snapshot(), before);

    show.current().fadeOutSeconds = 2;
    show.rig.engine.syncDocumentPreservingTransport(show.document, show.rig.show.path(), std::nullopt);
    EXPECT_EQ(show.loadsOfCurrent(), 2u) << "the fade-out is part of playback";
    const TransportSnapshot after = show.rig.engine.snapshot();
    EXPECT_EQ(after.samplePosition, before.samplePosition);
    EXPECT_EQ(after.state, TransportState::playing);
    EXPECT_EQ(after.currentSongID, before.currentSongID);
    EXPECT_FLOAT_EQ(show.rig.cycle()[0], 0.5f) << "it plays on at once";
}

TEST(PlaybackEngineDocumentSyncTest, ASongMissingFromTheNewDocumentPlaysOn) {
    PlayingShow show;
    const TransportSnapshot before = show.rig.engine.snapshot();
    ShowDocument without = show.document;
    without.songs.erase(without.songs.begin());
    show.rig.engine.syncDocumentPreservingTransport(without, show.rig.show.path(), std::nullopt);
    EXPECT_EQ(show.rig.engine.snapshot().currentSongID, before.currentSongID);
    EXPECT_EQ(show.rig.engine.snapshot().playlistIndex, before.playlistIndex);
    EXPECT_FLOAT_EQ(show.rig.cycle()[0], 0.5f);
}

TEST(PlaybackEngineDocumentSyncTest, AnotherShowFolderAlwaysDecodesAgain) {
    PlayingShow show;
    testing::ScratchFolder other;
    std::filesystem::create_directories(other / "media");
    std::filesystem::copy_file(show.rig.show / "media" / "level.wav", other / "media" / "level.wav");
    show.rig.engine.syncDocumentPreservingTransport(show.document, other.path(), std::nullopt);
    EXPECT_EQ(show.loadsOfCurrent(), 2u);
}

TEST(PlaybackEngineDocumentSyncTest, EditingTrimsAndFadesOfThePlayingSongLeavesNoGap) {
    PlayingShow show;
    Song trimmed = show.current();
    trimmed.fadeOutSeconds = 1;
    trimmed.trimEndSeconds = 8;
    show.rig.engine.applySongTrimFromUI(trimmed);
    show.rig.engine.syncSongDefinitionFromUI(trimmed);
    show.rig.engine.invalidateNextSongPreload();
    const auto output = show.rig.cycles(4);
    EXPECT_TRUE(std::none_of(output.begin(), output.end(), [](float sample) { return sample == 0; }));
    EXPECT_EQ(show.loadsOfCurrent(), 1u) << "no decode for a trim";
    EXPECT_EQ(show.rig.engine.document()->song(show.songs[0].id)->trimEndSeconds, 8.0);

    Song cut = trimmed;
    cut.trimEndSeconds = 1;
    show.rig.engine.applySongTrimFromUI(cut);
    EXPECT_EQ(show.rig.engine.snapshot().samplePosition, 48000) << "the playhead is pulled back to the new end";

    Song other = show.songs[1];
    other.trimStartSeconds = 3;
    show.rig.engine.applySongTrimFromUI(other);
    EXPECT_EQ(show.rig.engine.document()->song(other.id)->trimStartSeconds, 0.0) << "not the current song";
}

TEST(PlaybackEngineDocumentSyncTest, AChangedLoudnessGainIsHeardInTheNextBuffer) {
    PlayingShow show;
    Song louder = show.current();
    louder.loudnessGainDecibels = -6.0205999132796239; // half the level
    show.rig.engine.syncSongDefinitionFromUI(louder);
    show.rig.cycle();
    EXPECT_NEAR(show.rig.cycle()[0], 0.25f, 1e-6);

    Song stranger = louder;
    stranger.id = Uuid::random();
    stranger.loudnessGainDecibels = 0;
    show.rig.engine.syncSongDefinitionFromUI(stranger);
    EXPECT_NEAR(show.rig.cycle()[0], 0.25f, 1e-6) << "a song the engine does not hold changes nothing";
}

TEST(PlaybackEngineDocumentSyncTest, ReplacingThePlaylistKeepsTheNextSongChoiceUnlessItsItemIsSkipped) {
    PlayingShow show;
    show.rig.engine.submit(TransportCommand::SetNextSong{1});
    show.rig.cycle();
    ASSERT_EQ(show.rig.engine.snapshot().nextSongIndex, 1);
    Playlist playlist = show.document.playlists[0];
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
    show.rig.engine.applyAutomationFromUI(track, AutomatableParameter::volume, -3, 0.5);
    const auto& lanes = show.rig.engine.document()->song(show.songs[0].id)->tracks[0].automation;
    ASSERT_EQ(lanes.size(), 1u);
    EXPECT_EQ(lanes[0].points()[0].timeSeconds, 0.0);

    const TrackGroup group = show.rig.engine.document()->groups[0];
    show.rig.engine.renameShowGroup(group.id, "Band");
    TrackGroup renamed = show.rig.engine.document()->groups[0];
    EXPECT_EQ(renamed.name, "Band");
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
            track.id = Uuid::random();
            std::vector<AutomationPoint> points;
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
        rig.engine.takeLongestRenderLockHold();
        const auto start = std::chrono::steady_clock::now();
        edit();
        const auto took = std::chrono::steady_clock::now() - start;
        // Copying the document is most of an edit's work; a render cycle must never wait for it.
        EXPECT_LT(rig.engine.takeLongestRenderLockHold() * 4, took);
        rig.engine.serviceTransport(1);
    }
}

} // namespace
} // namespace cadenzio
