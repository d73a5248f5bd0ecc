// Commands from a phone as the model carries them out, with the real engine and
// no sound card: the seek window, what is ignored, and edits of the playlist
// that follow the chosen song; the playlist edits they share with the window;
// and pairing stopped by too many wrong PINs until a new PIN is made.
#include "app/model/OrvoModel.hpp"
#include "app/model/support/ModelRig.hpp"
#include "core/showfiles/ShowBundleIO.hpp"

#include <gtest/gtest.h>

namespace cadenzio {
namespace {

using testing::ModelRig;
using C = TransportCommand;

// Writes a library with two trimmed songs, starts the real model on it and waits for the decodes,
// so each test begins with item 0 current and the transport stopped. Tests drive the model through
// send() or handleRemote() and read the result from its snapshot, its document or the engine. The
// default six songs make 0 to 5 the valid playlist indices. A custom list needs at least two
// songs, because the constructor trims the first two.
struct RemoteRig {
    explicit RemoteRig(const std::vector<double>& seconds = {10, 10, 10, 10, 10, 10}) {
        document = rig.writeLibrary(seconds);
        // The trims are saved before start(), so the model comes up with them. Song 0 then plays 6
        // of its 10 s, and song 1 plays half a second, which is shorter than the 1 s kept free
        // before the end of the play region.
        document.songs[0].trimStartSeconds = 2;
        document.songs[0].trimEndSeconds = 8;
        document.songs[1].trimEndSeconds = 0.5;
        ShowBundleIO::save(document, rig.untitledFolder());
        rig.start();
        rig.awaitDecodes();
    }
    OrvoModel& model() { return *rig.model; }
    // Carries a command through to a settled state: the model handles it, decodes it may have
    // started are awaited, and one heartbeat brings the snapshot up to date. Tests that check what
    // holds before the heartbeat call handleRemote() directly.
    void send(const TransportCommand& command) {
        model().handleRemote(command);
        rig.awaitDecodes();
        rig.tick();
    }
    const Playlist& playlist() { return *OrvoLibrary::playlist(model().document()); }

    ModelRig rig;
    ShowDocument document;
};

TEST(OrvoModelRemote, ASeekStaysInsideThePlayRegionOfTheCurrentSong) {
    struct Case {
        std::int64_t item;
        double to;
        double lands;
    };
    // Song 1 plays 2 … 8 s: seeks land within 2 … 7 s. Song 2 plays 0 … 0.5 s: on its start.
    for (const Case c : {Case{0, 1, 2}, Case{0, 5, 5}, Case{0, 9, 7}, Case{1, 0.3, 0}}) {
        SCOPED_TRACE(c.to);
        RemoteRig test;
        // Each case has its own rig, so a position left by an earlier seek cannot pass for the
        // expected one. Item 0 is current from the start and needs no load.
        if (c.item != 0) test.send(C::LoadPlaylistIndex{c.item});
        // Positions are counted at 48000 samples per second. Asking for 9 s sends 432000, and the
        // limit of 8 - 1 = 7 s gives 336000. For song 2 the limit would be 0.5 - 1, which lies
        // before its start, so the seek lands on 0.
        test.send(C::SeekSamplePosition{static_cast<std::int64_t>(c.to * 48000)});
        EXPECT_EQ(test.model().snapshot().samplePosition, static_cast<std::int64_t>(c.lands * 48000));
    }

    RemoteRig test;
    test.model().requestJump(2, false);
    // No decode wait or heartbeat separates the jump from the seek, so the jump is still pending
    // here. A seek that was carried out would leave the position at 240000 instead of 0, the start
    // of the untrimmed item 2.
    test.model().handleRemote(C::SeekSamplePosition{5 * 48000});
    test.rig.awaitDecodes();
    test.rig.tick();
    EXPECT_EQ(test.model().snapshot().playlistIndex, 2);
    EXPECT_EQ(test.model().snapshot().samplePosition, 0) << "ignored while a jump is pending";
}

TEST(OrvoModelRemote, PlayPauseAndFadeOutBehaveLikeTheWindowsButtons) {
    RemoteRig test;
    OrvoModel& model = test.model();
    test.send(C::Pause{});
    EXPECT_EQ(model.snapshot().state, TransportState::stopped) << "pause while stopped does nothing";
    test.send(C::Play{});
    EXPECT_EQ(model.snapshot().state, TransportState::playing);
    test.send(C::Play{});
    EXPECT_EQ(model.snapshot().state, TransportState::playing) << "play while playing does not pause";
    // The phone's own length and ending are both replaced: it asks for 10 s and the next song, and
    // gets the 4 s fade that returns to the song's start.
    test.send(C::FadeOut{10, FadeOutEnd::nextSong});
    EXPECT_TRUE(model.snapshot().isFadingOut);
    // Enough heartbeats for a 4 s fade but too few for 10 s, so a transport that has stopped by
    // now proves which length was used.
    test.rig.tick(81);
    EXPECT_EQ(model.snapshot().state, TransportState::stopped) << "over 4 s, not 10";
    EXPECT_EQ(model.snapshot().playlistIndex, 0) << "at the song's start, not the next song";
    // The song's start means the start of its play region: 96000 samples for the 2 s trim, not 0.
    EXPECT_EQ(model.snapshot().samplePosition, 2 * 48000);
}

TEST(OrvoModelRemote, CommandsFollowTheEngineStateThePhoneSawBeforeTheHeartbeatDoes) {
    // The engine moved (from the window, a stop-after, the render thread) and the
    // phones were shown it, but the model's heartbeat has not run since.
    struct Case {
        const char* name;
        TransportCommand engineMove;
        TransportCommand phone;
        TransportState expected;
        bool fading = false;
    };
    // In each row the model's old snapshot would lead to the wrong decision. In the first it still
    // says playing while the engine is paused; judged by that, Play would be dropped as needless
    // and the music would stay paused.
    const Case cases[] = {
        {"play on seeing paused", C::Pause{}, C::Play{}, TransportState::playing},
        {"play on seeing stopped", C::Stop{}, C::Play{}, TransportState::playing},
        {"pause on seeing playing again", C::Play{}, C::Pause{}, TransportState::paused},
        {"fade out on seeing playing again", C::Play{}, C::FadeOut{4, FadeOutEnd::songStart}, TransportState::playing,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RemoteRig test;
        OrvoModel& model = test.model();
        test.send(C::Play{});
        // A row whose engine move is Play has to begin paused, otherwise the move would change
        // nothing and the snapshot would not be out of date.
        if (std::holds_alternative<C::Play>(c.engineMove.value())) test.send(C::Pause{});
        const TransportState before = model.snapshot().state;
        // Goes past the model: the engine takes the command and carries it out in
        // serviceTransport(), while the model's snapshot keeps the earlier state until the next
        // tick.
        model.engine().submit(c.engineMove);
        model.engine().serviceTransport(1);
        // Both conditions are asserted because the case only means something while engine and
        // model disagree. If they agreed, the phone's command would pass even when judged by the
        // old snapshot.
        ASSERT_NE(model.engine().snapshot().state, before);
        ASSERT_EQ(model.snapshot().state, before) << "the heartbeat has not run";

        model.handleRemote(c.phone);
        test.rig.awaitDecodes();
        test.rig.tick();
        EXPECT_EQ(model.snapshot().state, c.expected);
        EXPECT_EQ(model.snapshot().isFadingOut, c.fading);
    }
}

TEST(OrvoModelRemote, JumpsStayInsideThePlaylist) {
    RemoteRig test;
    OrvoModel& model = test.model();
    test.send(C::LoadPlaylistIndex{6});
    EXPECT_FALSE(model.pendingCurrentIndex()) << "an index equal to the item count is ignored";
    // Loading an item leaves the transport stopped, while cueing one below also starts it.
    test.send(C::LoadPlaylistIndex{3});
    EXPECT_EQ(model.snapshot().playlistIndex, 3);
    EXPECT_EQ(model.snapshot().state, TransportState::stopped);
    test.send(C::CueIndex{4});
    EXPECT_EQ(model.snapshot().playlistIndex, 4);
    EXPECT_EQ(model.snapshot().state, TransportState::playing);
    // The choice goes backwards on purpose: from item 4 the playlist order would lead to 5, so
    // landing on 1 shows that CueNext follows the chosen song.
    test.send(C::SetNextSong{1});
    EXPECT_EQ(model.snapshot().nextSongIndex, 1);
    test.send(C::CueNext{});
    EXPECT_EQ(model.snapshot().playlistIndex, 1);
    test.send(C::Stop{});
    EXPECT_EQ(model.snapshot().state, TransportState::stopped);
}

TEST(OrvoModelRemote, SkippingLeavesTheCurrentItemAndClearsASkippedChoice) {
    RemoteRig test;
    OrvoModel& model = test.model();
    test.send(C::SetNextSong{2});
    // One command mixes the current item, an id that is not in the playlist and the chosen song.
    // The first two have no effect and must not keep the third from being skipped.
    test.send(C::SetItemsSkipped{{test.playlist().items[0].id, Uuid::random(), test.playlist().items[2].id}, true});
    EXPECT_FALSE(test.playlist().items[0].isSkipped) << "the current item is never skipped";
    EXPECT_TRUE(test.playlist().items[2].isSkipped);
    EXPECT_EQ(model.preselectedIndex(), std::nullopt) << "the chosen song became skipped";
    EXPECT_TRUE(model.isDirty());
    // The edit has to reach the document the engine holds too, not just the model's own.
    EXPECT_TRUE(OrvoLibrary::playlist(*model.engine().document())->items[2].isSkipped);

    test.send(C::SetNextSong{3});
    test.send(C::SetItemsSkipped{{test.playlist().items[2].id}, false});
    EXPECT_FALSE(test.playlist().items[2].isSkipped);
    EXPECT_EQ(model.preselectedIndex(), 3) << "unskipping keeps the choice";
}

TEST(OrvoModelRemote, MovingAnItemTakesTheChosenSongAlongButNeverMovesTheCurrentOne) {
    RemoteRig test;
    OrvoModel& model = test.model();
    const Uuid current = test.playlist().items[0].id;
    // Item 0 is current, so the whole move is refused: the order stays and the document does not
    // become dirty.
    test.send(C::MovePlaylistItem{0, 3});
    EXPECT_EQ(test.playlist().items[0].id, current);
    EXPECT_FALSE(model.isDirty());

    test.send(C::SetNextSong{4});
    const Uuid chosen = test.playlist().items[4].id;
    const Uuid moved = test.playlist().items[2].id;
    // The target is the index after the item has been taken out. Removing item 2 shifts 3, 4 and 5
    // down by one, and the moved item then lands on 5. The song chosen at 4 is now at 3, so the
    // stored index must follow it.
    test.send(C::MovePlaylistItem{2, 5});
    EXPECT_EQ(test.playlist().items[5].id, moved);
    EXPECT_EQ(model.preselectedIndex(), 3);
    EXPECT_EQ(test.playlist().items[3].id, chosen);
    EXPECT_EQ(model.snapshot().nextSongIndex, 3);

    // Moving from 3 to 1 pushes items 1 and 2 up by one and leaves the current item at 0.
    test.send(C::MovePlaylistItem{3, 1}); // the chosen song itself
    EXPECT_EQ(model.preselectedIndex(), 1);
    EXPECT_EQ(test.playlist().items[1].id, chosen);
}

TEST(OrvoModelRemote, StopAfterFromThePhoneShowsAtOnceAndOtherCommandsAreNotThePhones) {
    RemoteRig test;
    OrvoModel& model = test.model();
    const Uuid item = test.playlist().items[2].id;
    // Called without a heartbeat, so the checks below prove that the model and the engine both
    // hold the new item as soon as the call returns.
    model.handleRemote(C::SetStopAfterItem{item});
    EXPECT_EQ(model.stopAfterItemID(), item);
    EXPECT_EQ(model.engine().stopsAfterItemID(), item);
    model.handleRemote(C::SetStopAfterItem{std::nullopt});
    EXPECT_FALSE(model.stopAfterItemID());

    // The values differ from the state checked below, so a command that got through would show:
    // volume 0.2 against 1, outputs 4 and 5 against 0 and 1.
    const TransportCommand ignored[] = {
        C::SetMasterVolume{0.2},
        C::SetPlaylistAdvanceMode{PlaylistAdvanceMode::automatic},
        C::SetPlaylistLoops{true},
        C::SetClickEnabled{false},
        C::Panic{},
        C::SetGroupOutputs{OrvoLibrary::outputGroupID, {4, 5}, GroupOutputLayout::stereo},
        C::SelectPlaylist{Uuid::random()},
    };
    // The music plays first, so an ignored command that stopped it after all would be noticed.
    test.send(C::Play{});
    for (const TransportCommand& command : ignored) test.send(command);
    test.rig.tick();
    EXPECT_EQ(model.snapshot().state, TransportState::playing);
    EXPECT_EQ(model.snapshot().masterVolume, 1);
    EXPECT_TRUE(model.snapshot().isClickEnabled);
    EXPECT_FALSE(model.isFullMode());
    EXPECT_EQ(OrvoLibrary::outputs(*model.engine().document()), (OrvoLibrary::OutputPair{0, 1}));
    EXPECT_FALSE(model.isDirty());
}

TEST(OrvoModelRemote, PairingStoppedByWrongPINsShowsUntilANewPINIsMade) {
    RemoteRig test;
    OrvoModel& model = test.model();
    const std::string guessed = model.remotePIN();
    // Wrong attempts are recorded against the PIN in force at the time, and the limit is reached
    // exactly.
    for (std::int64_t i = 0; i < SyncServerSecurity::maxWrongPINs; ++i) model.syncSecurity()->recordWrongPIN(guessed);
    // The server reports on its own queue; the model takes the report on the main thread.
    model.syncServer().onPairingStopped();
    // The report has only been queued so far; the flag changes when the next tick takes it on the
    // main thread.
    EXPECT_FALSE(model.remotePairingStopped());
    test.rig.tick();
    EXPECT_TRUE(model.remotePairingStopped());

    model.makeNewRemotePIN();
    // A new PIN clears the flag at once, with no tick in between, and the security object counts
    // it as open for pairing.
    EXPECT_FALSE(model.remotePairingStopped());
    EXPECT_FALSE(model.syncSecurity()->isPairingStopped(model.remotePIN()));
    model.syncServer().onPairingStopped(); // a report about the old PIN, late
    // Taking the late report must not bring the flag back, because the PIN now in force has no
    // wrong attempts against it.
    test.rig.tick();
    EXPECT_FALSE(model.remotePairingStopped());
}

} // namespace
} // namespace cadenzio
