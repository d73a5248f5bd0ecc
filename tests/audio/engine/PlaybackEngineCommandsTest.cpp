// What each transport command does to the engine's state, driven through the
// offline service: transport, next-song choice, fade-outs, edits of automation,
// groups and routing, and the playlist operations of the application.
#include "audio/support/EngineRig.hpp"
#include "audio/support/WavFile.hpp"
#include "core/model/FirstWithID.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace cadenzio {
namespace {

using testing::constantSamples;
using testing::EngineRig;

/// A loaded playlist of `count` five-second songs, driven offline.
struct Show {
    // The songs share one media file but keep their own ids. `songs` holds them as they were
    // built, so the tests compare the engine's state with these copies.
    explicit Show(int count = 4, PlaylistAdvanceMode mode = PlaylistAdvanceMode::manual) {
        const std::string media = rig.addMedia("level.wav", constantSamples(5, 48000, 2, 0.5f));
        for (int i = 0; i < count; ++i) songs.push_back(EngineRig::audioSong("Song " + std::to_string(i), media, 5));
        document = EngineRig::document(songs, mode);
        rig.load(document);
    }
    /// Submits the command and, once its song is decoded, applies it with one offline tick.
    void run(TransportCommand command) {
        // The pump comes first because a command that names a song stays pending until that song
        // is decoded; a tick before that would find nothing to apply. A failed assertion here
        // leaves only this helper, and the test body goes on.
        rig.engine.submit(std::move(command));
        ASSERT_TRUE(rig.pumpUntil([&] { return !rig.engine.hasPendingSubmissions(); }));
        rig.engine.serviceTransport(1);
    }
    TransportSnapshot snapshot() const { return rig.engine.snapshot(); }
    // Looks the song up by id, so `index` is its place in `songs` and stays right when the
    // playlist is reordered. The song must still be in the engine's document, since the result is
    // dereferenced unchecked.
    const Song& engineSong(std::size_t index) const { return *rig.engine.document()->song(songs[index].id); }

    // Declared first because the constructor adds media through it; it is also destroyed last,
    // after the songs and the document.
    EngineRig rig;
    std::vector<Song> songs;
    ShowDocument document;
};

TEST(PlaybackEngineCommandsTest, PanicResetsPositionAndVolumeWhileStopKeepsTheVolume) {
    Show show;
    show.run(TransportCommand::SetMasterVolume{0.3});
    show.run(TransportCommand::Play{});
    // Moves the playhead well away from 0; without this the later check for position 0 would prove
    // little about Stop.
    show.rig.engine.serviceTransport(4800);
    show.run(TransportCommand::Stop{});
    EXPECT_EQ(show.snapshot().state, TransportState::stopped);
    EXPECT_EQ(show.snapshot().samplePosition, 0) << "back to the play region's start";
    // Compared exactly: the volume has to stay a double all the way, as a float would come back as
    // about 0.30000001.
    EXPECT_EQ(show.snapshot().masterVolume, 0.3);
    show.run(TransportCommand::Play{});
    show.rig.engine.serviceTransport(4800);
    show.run(TransportCommand::Panic{});
    EXPECT_EQ(show.snapshot().samplePosition, 0);
    // The 0.3 set at the start was still in force after Stop, so this 1.0 is the work of Panic
    // alone.
    EXPECT_EQ(show.snapshot().masterVolume, 1.0);
    EXPECT_EQ(show.snapshot().state, TransportState::stopped);
}

TEST(PlaybackEngineCommandsTest, CuesAndLoadsWhileStoppedActAtOnce) {
    Show show;
    show.run(TransportCommand::LoadPlaylistIndex{2});
    EXPECT_EQ(show.snapshot().playlistIndex, 2);
    EXPECT_EQ(show.snapshot().state, TransportState::stopped) << "a load keeps the state";
    show.run(TransportCommand::CueIndex{1});
    EXPECT_EQ(show.snapshot().playlistIndex, 1);
    EXPECT_EQ(show.snapshot().state, TransportState::playing) << "a cue plays at once";

    // This cue comes while a song plays, unlike the one before it. It also brings the show to
    // index 3, the last of four, for the step that follows.
    show.run(TransportCommand::CueIndex{3});
    EXPECT_EQ(show.snapshot().playlistIndex, 3);
    show.run(TransportCommand::CueNext{});
    EXPECT_EQ(show.snapshot().playlistIndex, 3) << "nothing follows the last item of a playlist that does not loop";
}

TEST(PlaybackEngineCommandsTest, TheNextSongChoiceFollowsTheModeAndTheCurrentIndex) {
    Show show;
    show.run(TransportCommand::SetNextSong{0});
    EXPECT_EQ(show.snapshot().nextSongIndex, std::nullopt) << "the current item is no next song";
    // Four songs give the indices 0 to 3, so 9 names no item and is not stored.
    show.run(TransportCommand::SetNextSong{9});
    EXPECT_EQ(show.snapshot().nextSongIndex, std::nullopt);
    show.run(TransportCommand::SetNextSong{3});
    EXPECT_EQ(show.snapshot().nextSongIndex, 3);
    show.run(TransportCommand::SetPlaylistAdvanceMode{PlaylistAdvanceMode::automatic});
    EXPECT_EQ(show.snapshot().nextSongIndex, std::nullopt) << "Full mode drops the choice";
    EXPECT_EQ(show.rig.engine.document()->playlists[0].advanceMode, PlaylistAdvanceMode::automatic);

    // The mode is still automatic from the step above. The choice is therefore made in Full mode,
    // and sending the same mode again must not clear it.
    show.rig.engine.setFollowsNextSongInFullMode(true);
    show.run(TransportCommand::SetNextSong{3});
    show.run(TransportCommand::SetPlaylistAdvanceMode{PlaylistAdvanceMode::automatic});
    EXPECT_EQ(show.snapshot().nextSongIndex, 3) << "unless the choice is followed in Full mode";
}

TEST(PlaybackEngineCommandsTest, AFadeOutOutsidePlaybackOrASecondOneEndsAtOnce) {
    Show show;
    show.run(TransportCommand::Play{});
    show.rig.engine.serviceTransport(4800);
    show.run(TransportCommand::Pause{});
    // The two seconds are not waited for: one tick after the command the song is already stopped
    // at its start.
    show.run(TransportCommand::FadeOut{2, FadeOutEnd::songStart});
    EXPECT_EQ(show.snapshot().state, TransportState::stopped) << "paused: finished at once";
    EXPECT_EQ(show.snapshot().samplePosition, 0);

    show.run(TransportCommand::Play{});
    show.run(TransportCommand::FadeOut{2, FadeOutEnd::stayHere});
    EXPECT_TRUE(show.snapshot().isFadingOut);
    // The two fade-outs ask for different ends so that the result tells them apart: `stayHere`
    // leaves the transport paused, while `songStart` would have stopped it at 0.
    show.run(TransportCommand::FadeOut{5, FadeOutEnd::songStart});
    EXPECT_FALSE(show.snapshot().isFadingOut);
    EXPECT_EQ(show.snapshot().state, TransportState::paused) << "the first fade-out's own end";
}

TEST(PlaybackEngineCommandsTest, AutomationPointsAreSetMovedAndRemovedOnTheCurrentSong) {
    Show show;
    const Uuid track = show.songs[0].tracks[0].id;
    // The value 5.0 lies above the highest volume, about 3.1623 (the square root of 10, or +10
    // dB), and is stored as that limit. The time is kept although the song lasts only 5 s: points
    // are not limited to its length.
    show.run(TransportCommand::SetAutomationPoint{track, AutomatableParameter::volume, 10.0, 5.0});
    ASSERT_EQ(show.engineSong(0).tracks[0].automation.size(), 1u) << "a new lane";
    // A reference into the engine's document, so it is used only before the next command edits
    // that document.
    const AutomationLane& created = show.engineSong(0).tracks[0].automation[0];
    EXPECT_EQ(created.interpolation, AutomationInterpolation::linear);
    ASSERT_EQ(created.points().size(), 1u);
    EXPECT_EQ(created.points()[0].value, 3.1622776601683795);

    show.run(TransportCommand::SetAutomationPoint{track, AutomatableParameter::volume, 10.02, 0.5});
    auto points = show.engineSong(0).tracks[0].automation[0].points();
    ASSERT_EQ(points.size(), 1u) << "within 0.05 s the point moves";
    EXPECT_EQ(points[0].timeSeconds, 10.02);
    // The point now at 10.02 is 0.05 s away, which is far enough for a point of its own. Together
    // with the one stored at 0 that makes three.
    show.run(TransportCommand::SetAutomationPoint{track, AutomatableParameter::volume, 10.07, 0.25});
    show.run(TransportCommand::SetAutomationPoint{track, AutomatableParameter::volume, -3, 1});
    points = show.engineSong(0).tracks[0].automation[0].points();
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0].timeSeconds, 0.0) << "a negative time is stored as 0";

    // `points` is a copy, so `points[0].id` goes on naming the point that was at 0. The times go
    // from 0, 10.02, 10.07 to 10.02, 10.07, 20, and the removal below uses the same id to take out
    // what is now the last point.
    show.run(TransportCommand::MoveAutomationPoint{track, AutomatableParameter::volume, points[0].id, 20, 1});
    EXPECT_EQ(show.engineSong(0).tracks[0].automation[0].points().back().timeSeconds, 20.0) << "kept in time order";
    show.run(TransportCommand::RemoveAutomationPoint{track, AutomatableParameter::volume, points[0].id});
    EXPECT_EQ(show.engineSong(0).tracks[0].automation[0].points().size(), 2u);
    // Pan gets a lane of its own behind the volume lane, hence index 1, and -3 is held to the
    // lowest pan, -1.
    show.run(TransportCommand::SetAutomationPoint{track, AutomatableParameter::pan, 1, -3});
    EXPECT_EQ(show.engineSong(0).tracks[0].automation[1].points()[0].value, -1.0);
}

TEST(PlaybackEngineCommandsTest, GroupEditsChangeOnlyWhatTheyName) {
    Show show;
    const TrackGroup group = show.rig.engine.document()->groups[0];
    // An empty optional means that the field stays as it is, so only the pan may differ from the
    // copy taken above.
    show.run(TransportCommand::UpdateGroupMix{group.id, std::nullopt, 0.5, std::nullopt});
    TrackGroup edited = show.rig.engine.document()->groups[0];
    EXPECT_EQ(edited.mix.pan, 0.5);
    EXPECT_EQ(edited.mix.volume, group.mix.volume);

    show.run(TransportCommand::SetGroupOutputs{group.id, {4, 5}, GroupOutputLayout::stereo});
    EXPECT_EQ(show.rig.engine.document()->groups[0].outputChannels, std::optional(std::vector<int>{4, 5}));
    // A negative start channel becomes 0. The explicit channels 4 and 5 were set just before so
    // that there is a patch to drop.
    show.run(TransportCommand::UpdateGroupRouting{group.id, -2, GroupOutputLayout::mono});
    edited = show.rig.engine.document()->groups[0];
    EXPECT_EQ(edited.routing.outputChannelStart, 0);
    EXPECT_EQ(edited.outputLayout, GroupOutputLayout::mono);
    EXPECT_EQ(edited.outputChannels, std::nullopt) << "the explicit patch is dropped";

    const auto before = show.engineSong(0).tracks[0].groupID;
    show.run(TransportCommand::AssignTrackGroup{show.songs[0].tracks[0].id, Uuid::random()});
    EXPECT_EQ(show.engineSong(0).tracks[0].groupID, before) << "a group that is not in the document";
    const Uuid second = show.rig.engine.document()->groups[1].id;
    show.run(TransportCommand::AssignTrackGroup{show.songs[0].tracks[0].id, second});
    EXPECT_EQ(show.engineSong(0).tracks[0].groupID, second);
}

TEST(PlaybackEngineCommandsTest, ATrackMixEditReachesTheSongThatHoldsTheTrack) {
    Show show;
    const Uuid other = show.songs[2].tracks[0].id;
    // Called directly, with neither a submission nor a tick, so the edit must be in the document
    // on return. The track belongs to the third song while the first is current: it is found by
    // its id.
    show.rig.engine.applyTrackMixFromUI(other, std::nullopt, -0.5, std::nullopt);
    EXPECT_EQ(show.engineSong(2).tracks[0].mix.pan, -0.5);
    EXPECT_EQ(show.engineSong(2).tracks[0].mix.volume, 1.0);
    EXPECT_EQ(show.engineSong(0).tracks[0].mix.pan, 0.0);
}

TEST(PlaybackEngineCommandsTest, MixCommandsKeepVolumeAndPanWithinTheirRanges) {
    Show show;
    const Uuid track = show.songs[0].tracks[0].id;
    const Uuid group = show.rig.engine.document()->groups[0].id;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double volume, pan;
        TrackMixState kept;
    } cases[] = {
        {3e38, 1e308, {3.1622776601683795, 1, false}},
        {-2, -7, {0, -1, false}},
        {nan, inf, {1, 0, false}},
        {0.5, -0.25, {0.5, -0.25, false}},
    };
    // Each row starts from what the row before left. NaN and infinity come after 0 and -1 and must
    // give 1 and 0, which shows that they turn into the neutral values and neither keep the old
    // ones nor go to a limit.
    for (const auto& c : cases) {
        show.run(TransportCommand::UpdateTrackMix{track, c.volume, c.pan, std::nullopt});
        show.run(TransportCommand::UpdateGroupMix{group, c.volume, c.pan, std::nullopt});
        EXPECT_EQ(show.engineSong(0).tracks[0].mix, c.kept) << c.volume << " " << c.pan;
        EXPECT_EQ(show.rig.engine.document()->groups[0].mix, c.kept) << c.volume << " " << c.pan;
    }
}

TEST(PlaybackEngineCommandsTest, ReplacingThePlaylistFollowsTheCurrentSong) {
    Show show;
    show.run(TransportCommand::LoadPlaylistIndex{2});
    show.run(TransportCommand::Play{});
    ASSERT_EQ(show.snapshot().playlistIndex, 2);

    Playlist moved = show.document.playlists[0];
    // The current song sits at index 2, so the swap takes it to index 0 while the song itself
    // stays the same.
    std::swap(moved.items[0], moved.items[2]);
    show.rig.engine.replaceActivePlaylist(moved);
    EXPECT_EQ(show.snapshot().playlistIndex, 0) << "the current song's new place";

    Playlist shorter = moved;
    // After the swap the order is 2, 1, 0, 3. Erasing the first item removes the current song, and
    // the resize leaves only song 1, which has to be loaded at index 0.
    shorter.items.erase(shorter.items.begin());
    shorter.items.resize(1);
    show.rig.engine.replaceActivePlaylist(shorter);
    EXPECT_EQ(show.snapshot().playlistIndex, 0) << "the old index, clamped";
    EXPECT_EQ(show.snapshot().currentSongID, shorter.items[0].songID) << "loaded while playing";

    Playlist empty = shorter;
    empty.items.clear();
    show.rig.engine.replaceActivePlaylist(empty);
    EXPECT_EQ(show.snapshot().currentSongID, std::nullopt);
    EXPECT_EQ(show.snapshot().playlistIndex, 0);
}

TEST(PlaybackEngineCommandsTest, RenamingTheCurrentSongKeepsItsMedia) {
    Show show;
    const auto signature = show.rig.engine.loadedMediaSignature();
    // A rename to the title the song already has must be harmless too, so it runs before the real
    // one.
    show.rig.engine.renameSong(show.songs[0].id, "Song 0");
    show.rig.engine.renameSong(show.songs[0].id, "Renamed");
    EXPECT_EQ(show.engineSong(0).title, "Renamed");
    EXPECT_EQ(show.rig.engine.loadedMediaSignature(), signature);
}

} // namespace
} // namespace cadenzio
