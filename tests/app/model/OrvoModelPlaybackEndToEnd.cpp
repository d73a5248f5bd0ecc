// Playback through the model with the real engine on a JACK server with the
// dummy driver (JACK_DEFAULT_SERVER), the heartbeat fired by hand in real time:
// Single mode stops at each song's end and cues the next, Full mode crossfades,
// stop-after is honoured, previous goes back or restarts, and requested jumps
// settle or expire.
#include "app/model/OrvoModel.hpp"
#include "app/model/support/ModelRig.hpp"
#include "audio/support/JackTestServer.hpp"
#include "audio/support/TestJackSystem.hpp"
#include "core/showfiles/ShowBundleIO.hpp"

#include <gtest/gtest.h>

namespace cadenzio {
namespace {

using namespace std::chrono_literals;
using testing::ModelRig;

/// A model playing through the shared JACK server.
class OnJack {
public:
    // The JACK devices are handed to the rig before the model starts, since the model opens its
    // sound card while starting. The wait for a current song lets a test press play straight away.
    explicit OnJack(const std::vector<double>& seconds, PlaylistAdvanceMode mode = PlaylistAdvanceMode::manual,
                    double crossfadeMs = 0) {
        rig.devices = &jack;
        document = rig.writeLibrary(seconds, mode, crossfadeMs);
        rig.start();
        EXPECT_TRUE(model().engine().isAudioRunning()) << model().status();
        EXPECT_TRUE(until([&] { return model().snapshot().currentSongID.has_value(); }));
    }
    OrvoModel& model() { return *rig.model; }
    /// Heartbeats every 0.05 s, as the window's timer gives them, until the condition holds.
    bool until(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
        // The limit becomes a number of heartbeats: 10 s / 50 ms = 200. The result is false when
        // the condition did not come true within them.
        return rig.tickUntil(done, static_cast<int>(limit / 50ms), 50ms);
    }
    // Reads the model's present document, not the copy written at the start, so it follows changes
    // to the list.
    Uuid itemID(std::size_t index) { return OrvoLibrary::playlist(model().document())->items[index].id; }

    /// Before the rig: the model reads its devices until it goes.
    testing::TestJackSystem jack;
    ModelRig rig;
    ShowDocument document;
};

TEST(OrvoModelPlaybackEndToEnd, SingleModeStopsAtEachSongEndAndTheNextSongBecomesCurrent) {
    CADENZIO_REQUIRE_JACK_SERVER();
    OnJack test({0.6, 0.6, 0.6});
    OrvoModel& model = test.model();
    for (std::int64_t song = 0; song < 3; ++song) {
        SCOPED_TRACE(song);
        model.togglePlayPause();
        ASSERT_TRUE(test.until([&] { return model.snapshot().state == TransportState::playing; }));
        ASSERT_TRUE(test.until([&] { return model.snapshot().state == TransportState::stopped; }));
        // After songs 0 and 1 the next index is 1 and 2; after song 2 the minimum keeps it at 2,
        // because nothing follows.
        const std::int64_t next = std::min<std::int64_t>(song + 1, 2);
        // The engine stops first and the model cues the next song afterwards, so the stop alone is
        // too early to look at the index. The cue is complete when the snapshot has the new index
        // and no request is pending.
        ASSERT_TRUE(test.until([&] { return model.snapshot().playlistIndex == next && !model.pendingCurrentIndex(); }));
        EXPECT_EQ(model.snapshot().currentSongID, test.document.songs[static_cast<std::size_t>(next)].id);
        EXPECT_EQ(model.snapshot().state, TransportState::stopped) << "the next song waits";
        if (song < 2) {
            EXPECT_EQ(model.snapshot().samplePosition, 0) << "at its start";
        } else {
            EXPECT_TRUE(model.isAtSongEnd()) << "the last song stays at its end";
        }
    }
}

TEST(OrvoModelPlaybackEndToEnd, FullModeCrossfadesIntoTheNextSong) {
    CADENZIO_REQUIRE_JACK_SERVER();
    OnJack test({2, 2}, PlaylistAdvanceMode::automatic, 1000);
    OrvoModel& model = test.model();
    model.togglePlayPause();
    // An outgoing song exists only while a crossfade runs. During it the snapshot already speaks
    // of the incoming song, which is why the index below is 1 and the outgoing index 0.
    ASSERT_TRUE(test.until([&] { return model.crossfadeOutgoing().has_value(); }));
    EXPECT_EQ(model.crossfadeOutgoing()->songID, test.document.songs[0].id);
    EXPECT_EQ(model.snapshot().playlistIndex, 1);
    EXPECT_EQ(model.crossfadeOutgoingIndex(), 0);
    EXPECT_EQ(model.snapshot().state, TransportState::playing);
    EXPECT_GT(model.crossfadeOutgoing()->seconds, 1.3) << "the outgoing song is in its last half second";
    ASSERT_TRUE(test.until([&] { return !model.crossfadeOutgoing(); }));
    EXPECT_EQ(model.snapshot().state, TransportState::playing) << "no stop between the songs";
    // The second song is the last, so even Full mode stops here and the index stays at 1.
    ASSERT_TRUE(test.until([&] { return model.snapshot().state == TransportState::stopped; }));
    EXPECT_EQ(model.snapshot().playlistIndex, 1);
}

TEST(OrvoModelPlaybackEndToEnd, StopAfterIsHonouredInFullMode) {
    CADENZIO_REQUIRE_JACK_SERVER();
    OnJack test({0.6, 0.6, 0.6}, PlaylistAdvanceMode::automatic);
    OrvoModel& model = test.model();
    model.requestNextSong(1);
    // With a next song requested, the mark goes to that song, item 1, and not to the current item
    // 0.
    model.toggleStopAfterCurrent();
    EXPECT_EQ(model.stopAfterItemID(), test.itemID(1));
    // The songs last 0.6 s. Playing before the engine knows the next song could let the first one
    // end without it.
    ASSERT_TRUE(test.until([&] { return model.snapshot().nextSongIndex == 1; }));
    model.togglePlayPause();
    ASSERT_TRUE(test.until([&] { return model.snapshot().playlistIndex == 1; }));
    EXPECT_EQ(model.snapshot().state, TransportState::playing) << "Full mode goes on to the marked song";
    ASSERT_TRUE(test.until([&] { return model.snapshot().state == TransportState::stopped; }));
    EXPECT_FALSE(model.stopAfterItemID()) << "the engine clears the mark where it stopped";
    ASSERT_TRUE(test.until([&] { return !model.pendingCurrentIndex(); }));
    // The condition never holds, so this simply runs the heartbeat for one second: 20 beats in
    // which nothing may start the third song.
    test.until([] { return false; }, 1s);
    EXPECT_EQ(model.snapshot().state, TransportState::stopped) << "the third song does not play";
    EXPECT_EQ(model.snapshot().playlistIndex, 2) << "it waits at its start";
}

TEST(OrvoModelPlaybackEndToEnd, PreviousRestartsAfterTwoSecondsAndGoesBackWithinThem) {
    CADENZIO_REQUIRE_JACK_SERVER();
    OnJack test({5, 5});
    OrvoModel& model = test.model();
    model.play(1);
    // 2.2 s is just past the two-second limit, so the first call restarts the song. The second
    // call comes with less than 0.5 s played and goes back to index 0.
    ASSERT_TRUE(test.until([&] { return model.snapshot().playlistIndex == 1 && model.elapsedSeconds() > 2.2; }));
    model.previous();
    ASSERT_TRUE(test.until([&] { return model.elapsedSeconds() < 0.5; }));
    EXPECT_EQ(model.snapshot().playlistIndex, 1) << "later than 2 s: the song starts again";
    EXPECT_EQ(model.snapshot().state, TransportState::playing);

    model.previous();
    EXPECT_EQ(model.currentIndex(), 0) << "within 2 s: the song before";
    ASSERT_TRUE(test.until([&] { return model.snapshot().playlistIndex == 0 && !model.pendingCurrentIndex(); }));
    EXPECT_EQ(model.snapshot().state, TransportState::playing) << "cued while playing";
}

TEST(OrvoModelPlaybackEndToEnd, RequestedJumpsSettleWhenConfirmedOrAfterThreeSeconds) {
    CADENZIO_REQUIRE_JACK_SERVER();
    OnJack test({3, 3, 3});
    OrvoModel& model = test.model();
    model.requestJump(2, false);
    // The model reports the requested index until the engine confirms it or the request expires.
    EXPECT_EQ(model.currentIndex(), 2);
    ASSERT_TRUE(test.until([&] { return !model.pendingCurrentIndex(); }));
    EXPECT_EQ(model.snapshot().playlistIndex, 2);

    model.requestJump(7, true); // the engine never confirms it
    // 59 heartbeats of 0.05 s make 2.95 s, so the request still stands. Two more make 3.05 s, past
    // the three seconds, and the model falls back to index 2, the last one the engine confirmed.
    // The playlist has indexes 0 to 2, so 7 can never be confirmed.
    test.rig.tick(59);
    EXPECT_EQ(model.currentIndex(), 7);
    test.rig.tick(2);
    EXPECT_FALSE(model.pendingCurrentIndex());
    EXPECT_EQ(model.currentIndex(), 2);
}

} // namespace
} // namespace cadenzio
