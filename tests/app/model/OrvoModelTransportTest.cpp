// The transport operations, navigation and the heartbeat with the real engine
// and no sound card, so that every heartbeat moves the transport by exactly
// 0.05 s: previous and next, the chosen next song, play and pause at a song's
// end, the fade-out, stop-after, the header's choice of a row, the song-end
// advance, pending requests and the remembered position.
#include "app/model/OrvoModel.hpp"
#include "app/model/OrvoSettingsKeys.hpp"
#include "app/model/OrvoWaveformCache.hpp"
#include "app/model/support/ModelRig.hpp"
#include "core/json/JsonCoding.hpp"
#include "core/showfiles/ShowBundleIO.hpp"
#include "support/ScratchFolder.hpp"
#include "support/WaitFor.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace cadenzio {
namespace {

namespace Keys = OrvoSettingsKeys;
using testing::ModelRig;

/// A model without a sound card over a library of songs of the given lengths.
class Offline {
public:
    // The edit works on the document just written, which is saved again before the model starts,
    // so the model reads the edited version from disk. Edits made later to the document member do
    // not reach the model.
    explicit Offline(const std::vector<double>& seconds, PlaylistAdvanceMode mode = PlaylistAdvanceMode::manual,
                     const std::function<void(ShowDocument&)>& edit = {}) {
        document = rig.writeLibrary(seconds, mode);
        if (edit) {
            edit(document);
            ShowBundleIO::save(document, rig.untitledFolder());
        }
        rig.start();
        // The counter is installed after the start, so it counts the preloads reported from here
        // on. The callback keeps this object's address, so an Offline has to stay where it was
        // constructed.
        rig.model->engine().setOnNextSongDidPreload([this](const Song&, const auto&) { ++preloads; });
        rig.awaitDecodes();
    }
    OrvoModel& model() { return *rig.model; }
    const Playlist& playlist() { return *OrvoLibrary::playlist(model().document()); }
    // Reads the model's live document, so the index means the present order of the items, also
    // after a move.
    Uuid itemID(std::size_t index) { return playlist().items[index].id; }
    /// Makes the item current (stopped) and waits for it.
    void load(std::int64_t index) {
        // The jump is only a request: the decode has to be handed over first, and the tick after
        // it brings the engine's new state into the model's snapshot.
        model().requestJump(index, false);
        rig.awaitDecodes();
        rig.tick();
    }
    /// Moves the playhead to seconds on the current song's timeline.
    void seek(double seconds) {
        // Positions are samples at 48 kHz counted from the start of the media, not from the trim
        // start: 3 s becomes 144000. The tick lets the command take effect before a test reads the
        // snapshot.
        model().engine().submit(TransportCommand::SeekSamplePosition{static_cast<std::int64_t>(seconds * 48000)});
        rig.tick();
    }
    // This toggles, so it starts playback only from stopped or paused. The tick is part of the
    // playing time: afterwards the playhead stands 0.05 s further on.
    void play() {
        model().togglePlayPause();
        rig.tick();
    }
    /// Waits, without heartbeats, until the next song is decoded for a crossfade.
    void awaitPreload() {
        // Only a preload reported after this call ends the wait, so call it right after the load
        // that brings the preload about. A failed ASSERT here leaves this helper, not the test
        // that called it.
        const int before = preloads;
        ASSERT_TRUE(rig.serviceUntil([&] { return preloads > before; }));
    }

    // Public, so that a test can drive the heartbeats and decodes itself where the helpers above
    // do too much at once.
    ModelRig rig;
    // The document as it was written before the start, for ids that do not change. It does not
    // follow the model; use playlist() for the present state.
    ShowDocument document;
    int preloads = 0;
};

TEST(OrvoModelTransport, PreviousGoesBackWithinTwoSecondsAndRestartsLater) {
    struct Case {
        double at;
        std::int64_t index;
        bool restarts;
    };
    // The two seconds count from the trim start. Item 1 starts at 1 s, so the first case seeks to
    // 3 s and still goes back, and the second seeks to 3.1 s and restarts. The third is early
    // enough to go back but has no item before it, so it restarts.
    for (const Case c : {Case{2.0, 1, false}, Case{2.1, 1, true}, Case{0.5, 0, true}}) {
        SCOPED_TRACE(c.at);
        Offline test({5, 5}, PlaylistAdvanceMode::manual, [](ShowDocument& document) {
            document.songs[1].trimStartSeconds = 1; // the restart goes to the trim start
        });
        // Item 0 is current from the start, so only item 1 has to be loaded.
        if (c.index == 1) test.load(1);
        const double start = c.index == 1 ? 1 : 0;
        test.seek(start + c.at);
        test.model().previous();
        test.rig.awaitDecodes();
        test.rig.tick();
        if (c.restarts) {
            EXPECT_EQ(test.model().snapshot().playlistIndex, c.index);
            // The transport is stopped, so the ticks do not move the playhead and the position can
            // be compared exactly: sample 48000 for item 1, sample 0 for item 0.
            EXPECT_EQ(test.model().snapshot().samplePosition, static_cast<std::int64_t>(start * 48000));
        } else {
            EXPECT_EQ(test.model().snapshot().playlistIndex, 0);
        }
    }
}

TEST(OrvoModelTransport, NextGoesToTheChosenSongElseTheFollowingPlayableOne) {
    Offline test({3, 3, 3, 3}, PlaylistAdvanceMode::manual,
                 [](ShowDocument& document) { document.playlists[0].items[1].isSkipped = true; });
    // No heartbeat has run when the index is checked below, so it comes from the pending jump and
    // not from the engine.
    test.model().next();
    EXPECT_EQ(test.model().currentIndex(), 2) << "skipped items are passed over";
    test.rig.awaitDecodes();
    // The choice lies before the current item 2, while the following playable item is 3, so
    // landing on 0 can only come from the choice.
    test.model().requestNextSong(0);
    test.rig.tick();
    test.model().next();
    EXPECT_EQ(test.model().currentIndex(), 0);
    // A pending request that holds no index means "clear the choice" and is not the same as no
    // pending request. After the ticks below the request itself is gone too.
    EXPECT_EQ(test.model().pendingNextSong()->index, std::nullopt) << "the choice is cleared at once";
    test.rig.awaitDecodes();
    test.rig.tick(2);
    EXPECT_EQ(test.model().snapshot().playlistIndex, 0);
    EXPECT_EQ(test.model().preselectedIndex(), std::nullopt);
    EXPECT_FALSE(test.model().pendingNextSong());
}

TEST(OrvoModelTransport, MovingTheChosenSongSkipsSkippedItemsAndClearsOnTheCurrentOne) {
    Offline test({3, 3, 3, 3, 3, 3}, PlaylistAdvanceMode::manual, [](ShowDocument& document) {
        // With 2 current and 3 and 4 skipped, a step forward lands on 5, and a step back from 5
        // passes both again and lands on the current item.
        document.playlists[0].items[3].isSkipped = true;
        document.playlists[0].items[4].isSkipped = true;
    });
    OrvoModel& model = test.model();
    test.load(2);
    model.movePreselection(1);
    EXPECT_EQ(model.preselectedIndex(), 5);
    test.rig.tick();
    EXPECT_EQ(model.snapshot().nextSongIndex, 5) << "the engine takes the choice";
    model.movePreselection(1);
    EXPECT_EQ(model.preselectedIndex(), 5) << "nothing after the last playable item";
    model.movePreselection(-1);
    EXPECT_EQ(model.pendingNextSong()->index, std::nullopt) << "back onto the current item clears the choice";
    test.rig.tick();
    EXPECT_EQ(model.snapshot().nextSongIndex, std::nullopt);
    EXPECT_FALSE(model.pendingNextSong()) << "a cleared choice settles once the engine has none";
    // With nothing chosen the step counts from the current item, so one back from 2 gives 1.
    model.movePreselection(-1);
    EXPECT_EQ(model.preselectedIndex(), 1);
}

TEST(OrvoModelTransport, PlayPauseAtTheEndOfTheLastSongPlaysItAgainAndResumesFromPause) {
    Offline test({1, 1});
    OrvoModel& model = test.model();
    test.load(1);
    test.play();
    // With the tick in play() this makes 26 heartbeats, 1.3 s, which is past the end of a 1 s
    // song.
    test.rig.tick(25);
    ASSERT_EQ(model.snapshot().state, TransportState::stopped);
    ASSERT_TRUE(model.isAtSongEnd());
    EXPECT_FALSE(model.pendingCurrentIndex()) << "nothing follows the last song";

    // Playing on from the end would give nothing to hear, so the same item starts over: one
    // heartbeat of 0.05 s at 48 kHz is 2400 samples.
    test.play();
    EXPECT_EQ(model.snapshot().state, TransportState::playing);
    EXPECT_EQ(model.snapshot().playlistIndex, 1);
    EXPECT_EQ(model.snapshot().samplePosition, 2400) << "from the start, one heartbeat in";

    // Toggled directly, because the helper play() reads as a start. Pausing here and calling it
    // next shows that the same toggle resumes.
    model.togglePlayPause();
    test.rig.tick();
    ASSERT_EQ(model.snapshot().state, TransportState::paused);
    test.play();
    EXPECT_EQ(model.snapshot().state, TransportState::playing) << "paused resumes, it does not pause again";
}

TEST(OrvoModelTransport, AtASongEndTheHeartbeatCuesTheNextTarget) {
    struct Case {
        const char* name;
        std::optional<std::int64_t> chosen;
        bool stopEarly;
        std::int64_t index;
    };
    // Item 2 is current and item 3 is skipped, so the following playable item is 4. The chosen
    // item 1 lies before the current one, which the plain advance would not reach.
    const Case cases[] = {
        {"the next playable item", std::nullopt, false, 4},
        {"the chosen item", 1, false, 1},
        {"a stop before the end cues nothing", std::nullopt, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Offline test({1, 1, 1, 1, 1}, PlaylistAdvanceMode::manual,
                     [](ShowDocument& document) { document.playlists[0].items[3].isSkipped = true; });
        OrvoModel& model = test.model();
        test.load(2);
        if (c.chosen) model.requestNextSong(c.chosen);
        test.play();
        // Counting the tick in play(), 26 heartbeats run 1.3 s and pass the end of the 1 s song,
        // while 6 heartbeats stop at 0.3 s.
        test.rig.tick(c.stopEarly ? 5 : 25);
        if (c.stopEarly) {
            // Sent straight to the engine, so the model learns of the stop only from the snapshot
            // and has to tell it from a song that ran out.
            model.engine().submit(TransportCommand::Stop{});
            test.rig.tick(2);
        }
        test.rig.awaitDecodes();
        test.rig.tick();
        EXPECT_EQ(model.snapshot().playlistIndex, c.index);
        // In manual mode the next item is made current but does not start.
        EXPECT_EQ(model.snapshot().state, TransportState::stopped);
    }
}

TEST(OrvoModelTransport, FadeOutOnlyWhilePlayingOverFourSecondsToTheSongStart) {
    // Ten seconds are long enough that the stop comes from the fade: the playhead gets to about
    // 4.6 s, far from the song's end.
    Offline test({10});
    OrvoModel& model = test.model();
    model.fadeOut();
    test.rig.tick();
    EXPECT_FALSE(model.snapshot().isFadingOut) << "nothing while stopped";
    test.play();
    test.rig.tick(10);
    model.fadeOut();
    test.rig.tick();
    EXPECT_TRUE(model.snapshot().isFadingOut);
    // One heartbeat of the fade has run already, so these make 79, or 3.95 s. The two after them
    // make 81, or 4.05 s, just past the four seconds.
    test.rig.tick(78);
    EXPECT_EQ(model.snapshot().state, TransportState::playing) << "still fading after 3.95 s";
    test.rig.tick(2);
    EXPECT_EQ(model.snapshot().state, TransportState::stopped);
    // The end of the fade puts the playhead back to the start instead of leaving it where the
    // sound died away.
    EXPECT_EQ(model.snapshot().samplePosition, 0);
}

TEST(OrvoModelTransport, StopAfterMarksTheChosenSongElseTheCurrentAndClearsWhereverItIs) {
    Offline test({3, 3, 3});
    OrvoModel& model = test.model();
    model.requestNextSong(2);
    // The mark is kept as an item id and the index is worked out from it. The engine has the mark
    // without a heartbeat in between.
    model.toggleStopAfterCurrent();
    EXPECT_EQ(model.stopAfterItemID(), test.itemID(2));
    EXPECT_EQ(model.engine().stopsAfterItemID(), test.itemID(2));
    EXPECT_EQ(model.stopAfterIndex(), 2);
    model.requestNextSong(std::nullopt);
    test.rig.tick();
    // The mark sits on item 2 while item 0 is current. Toggling removes it there and does not move
    // it to the current item, so a second toggle is needed to mark item 0.
    model.toggleStopAfterCurrent();
    EXPECT_EQ(model.stopAfterItemID(), std::nullopt);
    model.toggleStopAfterCurrent();
    EXPECT_EQ(model.stopAfterItemID(), test.itemID(0));
}

TEST(OrvoModelTransport, TheHeadersChoiceOfARowDependsOnTheModeAndTheTransport) {
    struct Case {
        PlaylistAdvanceMode mode;
        bool playing;
        std::int64_t index;
        std::optional<std::int64_t> chosen;
        TransportState state;
    };
    // Automatic mode goes to the row and plays it, whether or not something was playing. Manual
    // mode while playing only chooses the row as the next song, and while stopped it makes the row
    // current without starting it.
    const Case cases[] = {
        {PlaylistAdvanceMode::automatic, true, 2, std::nullopt, TransportState::playing},
        {PlaylistAdvanceMode::automatic, false, 2, std::nullopt, TransportState::playing},
        {PlaylistAdvanceMode::manual, true, 0, 2, TransportState::playing},
        {PlaylistAdvanceMode::manual, false, 2, std::nullopt, TransportState::stopped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode == PlaylistAdvanceMode::automatic ? "Full" : "Single") +
                     (c.playing ? " playing" : " stopped"));
        Offline test({5, 5, 5}, c.mode);
        OrvoModel& model = test.model();
        if (c.playing) test.play();
        model.selectFromHeader(2);
        // Checked before a heartbeat, so the expected index has to hold both here, from the
        // request, and below, from the engine's snapshot.
        EXPECT_EQ(model.currentIndex(), c.index) << "shown at once";
        test.rig.awaitDecodes();
        test.rig.tick(2);
        EXPECT_EQ(model.snapshot().playlistIndex, c.index);
        EXPECT_EQ(model.snapshot().nextSongIndex, c.chosen);
        EXPECT_EQ(model.snapshot().state, c.state);
    }
}

TEST(OrvoModelTransport, PendingJumpsSettleOnConfirmationOrAfterThreeSeconds) {
    Offline test({3, 3, 3}, PlaylistAdvanceMode::manual,
                 [](ShowDocument& document) { document.songs[2].trimStartSeconds = 0.5; });
    OrvoModel& model = test.model();
    model.requestJump(2, false);
    EXPECT_EQ(model.currentIndex(), 2);
    // The playhead shown belongs to the requested song. The engine's position still refers to the
    // old song at this point.
    EXPECT_EQ(model.playheadSeconds(), 0.5) << "the requested song's trim start, before the engine confirms";
    test.rig.awaitDecodes();
    test.rig.tick();
    EXPECT_FALSE(model.pendingCurrentIndex()) << "confirmed";

    model.requestNextSong(0);
    // The playlist has three items, so the engine can never report index 99 and only the time
    // limit can end this jump.
    model.requestJump(99, false); // never confirmed
    // 59 heartbeats are 2.95 s, just short of the limit, and the requested index is still shown
    // although no such item exists. With the 62 below it is 121 heartbeats, well past the limit.
    test.rig.tick(59);
    EXPECT_TRUE(model.pendingCurrentIndex());
    EXPECT_EQ(model.currentIndex(), 99);
    test.rig.tick(62);
    EXPECT_FALSE(model.pendingCurrentIndex());
    EXPECT_FALSE(model.pendingNextSong()) << "an old choice settles with the jump";
    // Once the request is dropped, the index falls back to the one the engine holds.
    EXPECT_EQ(model.currentIndex(), 2);
}

TEST(OrvoModelTransport, AJumpToASongBeingPreparedStaysAndSaysSoUntilTheSongIsInstalled) {
    // The heartbeats take in no decode that ends meanwhile, however fast the
    // machine decodes; they run in virtual time, more than three seconds of it.
    Offline test({3, 3, 30});
    OrvoModel& model = test.model();
    const Uuid target = test.document.songs[2].id;
    EXPECT_FALSE(model.preparingSongID());
    model.requestJump(2, false);
    // 64 heartbeats are 3.2 s, so the three-second limit alone would already have dropped the
    // jump. It stays because its song is still being prepared.
    test.rig.tickHoldingHandOvers(64);
    EXPECT_EQ(model.preparingSongID(), target);
    EXPECT_EQ(model.preparingIndex(), 2);
    ASSERT_NE(model.preparingSong(), nullptr);
    EXPECT_EQ(model.preparingSong()->id, target);
    EXPECT_TRUE(model.pendingCurrentIndex()) << "the jump stays while its song is being prepared";
    EXPECT_EQ(model.currentIndex(), 2);
    EXPECT_EQ(model.snapshot().playlistIndex, 0) << "the engine still holds the first song";

    test.rig.awaitDecodes();
    // The hand-over installs the song, and this heartbeat lets the model see the new index, which
    // ends both the preparing state and the pending jump.
    test.rig.tick();
    EXPECT_FALSE(model.preparingSongID());
    EXPECT_EQ(model.preparingIndex(), std::nullopt);
    EXPECT_EQ(model.snapshot().playlistIndex, 2);
    EXPECT_FALSE(model.pendingCurrentIndex()) << "confirmed";
}

TEST(OrvoModelTransport, ASongThatEndsWhileTheChosenOneIsPreparedGoesOnToTheChosenOne) {
    // Single mode. The third song is chosen while the first plays; its decode is
    // held back from the model while the first song runs to its end.
    Offline test({3, 3, 30, 30});
    OrvoModel& model = test.model();
    test.play();
    ASSERT_EQ(model.snapshot().state, TransportState::playing);
    model.play(2);
    // 80 heartbeats are 4 s, longer than the 3 s song, so its end falls while the decode of the
    // chosen song is held back.
    test.rig.tickHoldingHandOvers(80);
    ASSERT_EQ(model.snapshot().playlistIndex, 0);
    ASSERT_GE(model.elapsedSeconds(), 3) << "the first song ended";
    EXPECT_EQ(model.snapshot().state, TransportState::playing) << "the transport waits for the chosen song";
    EXPECT_EQ(model.currentIndex(), 2) << "the choice stays chosen";
    EXPECT_EQ(model.preparingIndex(), 2);

    test.rig.awaitDecodes();
    test.rig.tick();
    EXPECT_EQ(model.snapshot().playlistIndex, 2) << "not the song after the chosen one";
    EXPECT_FALSE(model.pendingCurrentIndex());
}

TEST(OrvoModelTransport, EndOfSongAndElapsedTimeOnTheTrimmedPlayRegion) {
    ModelRig rig;
    rig.environment.isTestHost = true;
    ShowDocument document = rig.writeLibrary({10, 1});
    // The play region of the first song runs from 4 s to 8 s, so elapsed time is the position
    // minus 4, kept between 0 and 4.
    document.songs[0].trimStartSeconds = 4;
    document.songs[0].trimEndSeconds = 8;
    document.songs[1].tracks.clear(); // a song without media plays for 0 s
    ShowBundleIO::save(document, rig.untitledFolder());
    OrvoModel& model = rig.start();
    struct Case {
        const char* name;
        TransportState state;
        std::int64_t index;
        double position;
        double elapsed;
        bool atEnd;
    };
    // A stopped transport counts as at the end from about 0.05 s before it, so 7.96 s is in and
    // 7.94 s is not. Paused or playing never counts. A position of 2 s gives 0 elapsed and 9.5 s
    // gives 4, and a song of length 0 is at its end at once.
    const Case cases[] = {
        {"stopped 0.04 s before the end", TransportState::stopped, 0, 7.96, 3.96, true},
        {"stopped 0.06 s before the end", TransportState::stopped, 0, 7.94, 3.94, false},
        {"paused at the end", TransportState::paused, 0, 8, 4, false},
        {"playing at the end", TransportState::playing, 0, 8, 4, false},
        {"before the trim start", TransportState::stopped, 0, 2, 0, false},
        {"past the trim end", TransportState::stopped, 0, 9.5, 4, true},
        {"a song without media at 0 s", TransportState::stopped, 1, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TransportSnapshot snapshot;
        snapshot.state = c.state;
        snapshot.playlistIndex = c.index;
        snapshot.currentSongID = model.song(c.index)->id;
        snapshot.samplePosition = static_cast<std::int64_t>(c.position * 48000);
        // The snapshot is put in by hand, so the cases need no playback. The tick makes the model
        // take it over, so the order of the two lines matters.
        model.engine().setSnapshot(snapshot);
        model.tick();
        EXPECT_NEAR(model.elapsedSeconds(), c.elapsed, 1e-9);
        EXPECT_EQ(model.isAtSongEnd(), c.atEnd);
    }
    EXPECT_EQ(model.totalSeconds(), 4) << "the trimmed region of the first song and nothing for the second";
}

TEST(OrvoModelTransport, TheTotalAndTheTimeLeftFollowEveryChangeOfTheDocument) {
    ModelRig rig;
    rig.writeLibrary({10, 20, 30});
    OrvoModel& model = rig.start();
    rig.awaitDecodes();
    // What the clocks show against what the document gives when worked out afresh.
    const auto expectTimes = [&](double total) {
        // The model's total and its stored lengths have to match what the document gives after
        // each edit, for each item as the current one. An edit that left the stored lengths behind
        // would show here.
        EXPECT_NEAR(model.totalSeconds(), total, 1e-9);
        for (std::int64_t current = 0; current < 3; ++current)
            EXPECT_EQ(model.playlistLengths().remainingSeconds(current, 1, 4, std::nullopt, std::nullopt),
                      OrvoLibrary::remainingSeconds(model.document(), current, 1, 4))
                << current;
    };
    expectTimes(60);
    // The 10 s song keeps 6 s, so 60 becomes 56.
    model.setTrim(model.document().songs[0].id, 2, 8);
    expectTimes(56);
    // A skipped song still counts towards the total, and moving an item does not change it either.
    // The time left is compared again after both, as it depends on the order and on what is
    // skipped.
    model.toggleSkipped(1);
    expectTimes(56);
    model.moveItem(2, 0);
    expectTimes(56);
    // The move changed the order of the items, not of the songs: songs[2] is still the 30 s song.
    // Cutting it to 10 s takes 20 off, so 56 becomes 36.
    model.setTrim(model.document().songs[2].id, 0, 10);
    expectTimes(36);
}

TEST(OrvoModelTransport, AHeartbeatServicesTheRateTimesAFiftiethOfASecond) {
    for (const int rate : {44100, 48000, 96000}) {
        SCOPED_TRACE(rate);
        ModelRig rig;
        // Built by hand because the document's sample rate has to be set before it is saved and
        // read by the model. The song is added with the same rate.
        ShowDocument document = OrvoLibrary::newDocument("Playlist");
        document.manifest.sampleRate = rate;
        ModelRig::addSong(document, rig.untitledFolder(), "Song", 5, 0.25f, rate);
        ShowBundleIO::save(document, rig.untitledFolder());
        OrvoModel& model = rig.start();
        rig.awaitDecodes();
        model.togglePlayPause();
        rig.tick(4);
        // A heartbeat moves the transport by a twentieth of a second at the document's rate, which
        // is 2205, 2400 or 4800 samples. Four of them give 8820, 9600 and 19200.
        EXPECT_EQ(model.snapshot().samplePosition, 4 * rate / 20);
    }
}

TEST(OrvoModelTransport, TheResumePositionIsStoredEveryTwentyTicksToATenthAndOnlyWhenItChanged) {
    // Declared before the rig so that it is destroyed after it: the folder has to exist as long as
    // the settings may still be written to it.
    testing::ScratchFolder scratch;
    ModelRig rig;
    rig.settings = SettingsStore::file(scratch / "settings.json");
    rig.writeLibrary({20, 20});
    OrvoModel& model = rig.start();
    rig.awaitDecodes();
    model.requestJump(1, false);
    rig.awaitDecodes();
    // The position is rounded to the nearest tenth with halves going up. 12.34 and 12.25 both give
    // 12.3, so the second seek leaves the stored value as it is, and 12.35 gives 12.4.
    for (const auto& [seconds, stored] : {std::pair{12.34, 12.3}, std::pair{12.25, 12.3}, std::pair{12.35, 12.4}}) {
        SCOPED_TRACE(seconds);
        model.engine().submit(TransportCommand::SeekSamplePosition{static_cast<std::int64_t>(seconds * 48000)});
        // Runs up to the next multiple of 20 on the counter, where the position is stored: a
        // counter of 7 needs 13 ticks, and a counter already on a multiple needs a full 20.
        rig.tick(20 - static_cast<int>(model.devicePollCounter() % 20));
        // The settings writer stores the three on its own thread, one after another.
        const std::string item = OrvoLibrary::playlist(model.document())->items[1].id.string();
        // The three values can arrive at different moments, so the wait ends only when all of them
        // fit together.
        EXPECT_TRUE(testing::waitFor([&] {
            return rig.settings->number(Keys::resumeSeconds) == stored &&
                   rig.settings->string(Keys::resumeItemID) == item &&
                   rig.settings->string(Keys::resumePlaylistPath) == rig.untitledFolder().string();
        })) << "written by the settings writer";
    }
    struct ::stat before {};
    ASSERT_EQ(::stat((scratch / "settings.json").c_str(), &before), 0);
    const std::string bytes = testing::readFile(scratch / "settings.json");
    // 60 heartbeats pass the storing point three times with the position unchanged.
    rig.tick(60);
    struct ::stat after {};
    ASSERT_EQ(::stat((scratch / "settings.json").c_str(), &after), 0);
    // Equal bytes alone would not show a rewrite with the same content. Writing in place would
    // change the modification time, and replacing the file with a new one would normally change
    // the inode.
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec) << "an idle model does not rewrite the settings";
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(testing::readFile(scratch / "settings.json"), bytes);
}

TEST(OrvoModelTransport, FullModeCrossfadeShowsTheOutgoingItemNearestBeforeTheCurrentOne) {
    // Items 1 and 4 hold the same song.
    Offline test({2, 2, 2, 2, 2}, PlaylistAdvanceMode::automatic, [](ShowDocument& document) {
        Playlist& playlist = document.playlists[0];
        playlist.crossfadeMilliseconds = 1000;
        // A new item with its own id but the song of item 1, so the song id of the outgoing sound
        // does not tell which item it belongs to.
        playlist.items.push_back({Uuid::random(), playlist.items[1].songID, std::nullopt, false});
        std::swap(playlist.items[4], playlist.items[5]); // A X B C X D
    });
    OrvoModel& model = test.model();
    // Starting from 4, the current item becomes 5 and the same song stands at 1 and 4, so the
    // nearer 4 is right. Starting from 1, the current item becomes 2, and the 4 behind it must not
    // be taken.
    for (const auto& [from, outgoing] : {std::pair{4, 4}, std::pair{1, 1}}) {
        SCOPED_TRACE(from);
        // The second round begins while the first is still playing, and load() expects a stopped
        // transport.
        model.engine().submit(TransportCommand::Stop{});
        test.load(from);
        // Heartbeats would move the transport on, so the wait comes before play(): the next song
        // is then ready when the overlap begins.
        test.awaitPreload();
        test.play();
        // A 2 s song with a 1 s crossfade begins to overlap after about 20 heartbeats, so 60 leave
        // ample room.
        ASSERT_TRUE(test.rig.tickUntil([&] { return model.crossfadeOutgoing().has_value(); }, 60));
        EXPECT_EQ(model.crossfadeOutgoing()->songID, test.document.songs[1].id);
        // The incoming item is already the current one while the outgoing song still sounds.
        EXPECT_EQ(model.snapshot().playlistIndex, from + 1);
        EXPECT_EQ(model.crossfadeOutgoingIndex(), outgoing);
        const double seconds = model.crossfadeOutgoing()->seconds;
        test.rig.tick();
        ASSERT_TRUE(model.crossfadeOutgoing());
        EXPECT_GT(model.crossfadeOutgoing()->seconds, seconds) << "it moves every tick";
        // Twenty heartbeats are 1 s, the whole length of the crossfade, and it had already begun
        // before them.
        test.rig.tick(20);
        EXPECT_FALSE(model.crossfadeOutgoing()) << "gone when the crossfade ends";
    }
}

TEST(OrvoModelTransport, WaveformsComeFromTheWorkingFoldersCache) {
    ModelRig rig;
    rig.environment.isTestHost = true;
    ShowDocument document = rig.writeLibrary({1, 1});
    // Written before the start, because the model reads the cache when it opens the folder.
    // Entries are keyed by the media's relative path, and the second key belongs to no song.
    testing::writeFile(rig.untitledFolder() / "waveforms-v2.json",
                       R"({")" + *document.songs[0].tracks[0].mediaRelativePath +
                           R"(":{"peaks":[0.5,1],"rms":[0.25,0.5]},"unused.wav":{"peaks":[],"rms":[]}})");
    OrvoModel& model = rig.start();
    // Read in the background; the main thread takes it in.
    ASSERT_TRUE(rig.serviceUntil([&] { return !model.isReadingWaveforms(); }));
    EXPECT_EQ(model.waveform(*model.song(0)), (OrvoWaveform{{0.5f, 1.f}, {0.25f, 0.5f}}));
    // A song without an entry gives an empty waveform. The entry no song uses is still kept, which
    // makes the size below 2.
    EXPECT_TRUE(model.waveform(*model.song(1)).isEmpty());
    EXPECT_EQ(model.waveforms().size(), 2u);

    // A wrong top level, an entry without its rms list and text that is not JSON each give an
    // empty cache and not an error, so a damaged file costs only the stored waveforms.
    for (const char* broken : {R"([1,2])", R"({"a.wav":{"peaks":[1]}})", "not json"}) {
        testing::writeFile(rig.untitledFolder() / "waveforms-v2.json", broken);
        EXPECT_TRUE(OrvoWaveformCache::load(rig.untitledFolder()).empty()) << broken;
    }
}

} // namespace
} // namespace cadenzio
