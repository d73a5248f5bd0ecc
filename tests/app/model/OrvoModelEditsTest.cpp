// Song and playlist edits: each marks the playlist unsaved and reaches the
// engine without stopping the music — the playing song's trims, fades and
// volume at once and without a gap (checked on what a fake card plays), other
// songs and the playlist by re-syncing with the transport kept — titles
// cleaned, crossfades, modes, loudness evening, scrubbing and selection.
#include "app/model/OrvoModel.hpp"
#include "app/model/support/ModelRig.hpp"
#include "app/model/support/PlaylistFiles.hpp"
#include "core/levels/FaderLaw.hpp"
#include "core/library/OrvoLibrary.hpp"
#include "core/showfiles/ShowBundleIO.hpp"
#include "core/showfiles/ShowPackage.hpp"
#include "support/ScratchFolder.hpp"
#include "support/WaitFor.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace cadenzio {
namespace {

namespace fs = std::filesystem;
using testing::FakeDeviceState;
using testing::ModelRig;
using testing::ScratchFolder;
using Titles = std::vector<std::string>;

/// A model playing its first song on a fake two-channel card.
struct OnACard {
    // The library is written before the model starts, because the start reads it. An edit changes
    // the returned document, which is then saved over the first version; without one the four 30 s
    // songs stay as written.
    explicit OnACard(const std::function<void(ShowDocument&)>& edit = {}) {
        card = &rig.fakeDevices.add("fake:a", 2);
        ShowDocument document = rig.writeLibrary({30, 30, 30, 30});
        if (edit) {
            edit(document);
            ShowBundleIO::save(document, rig.untitledFolder());
        }
        rig.start();
        rig.awaitDecodes();
        cycle();
        // Set after the first decodes and the first cycle, so the counter leaves out whatever the
        // start itself clears. The callback holds this object's address, so the object must stay
        // where it is.
        model().engine().setOnNextSongPreloadDidClear([this] { ++preloadsCleared; });
    }
    OrvoModel& model() { return *rig.model; }
    const Song& song(std::size_t index) { return *model().song(static_cast<std::int64_t>(index)); }
    // Reads the engine's document, not the model's, which shows whether an edit has got through.
    const Song& engineSong(const Uuid& id) { return *model().engine().document()->song(id); }
    /// One buffer of the card, then a heartbeat.
    void cycle(int count = 1) {
        for (int i = 0; i < count; ++i) {
            rig.runDevice(*card, 2);
            rig.tick();
        }
    }
    // This is a toggle: call it while nothing plays, as a second call would pause.
    void play() {
        model().togglePlayPause();
        rig.awaitDecodes();
        cycle(8); // past the fade-in at the start of play
    }
    /// The smallest and largest sample of the next buffers the card plays.
    std::pair<float, float> levels(int buffers = 4) {
        // Absolute values are compared, so a steady tone gives equal low and high, and a single
        // dropped sample pulls low to 0. The starting values give way to the first sample read.
        float low = std::numeric_limits<float>::max(), high = 0;
        for (int i = 0; i < buffers; ++i) {
            cycle();
            for (const float sample : rig.lastOutput()) {
                low = std::min(low, std::abs(sample));
                high = std::max(high, std::abs(sample));
            }
        }
        return {low, high};
    }

    ModelRig rig;
    // Borrowed from the rig's fake devices, not owned.
    FakeDeviceState* card = nullptr;
    int preloadsCleared = 0;
};

TEST(OrvoModelEdits, ThePlayingSongTakesTrimsFadesAndVolumeAtOnceWithoutAGap) {
    OnACard test;
    OrvoModel& model = test.model();
    test.play();
    const auto [steadyLow, steadyHigh] = test.levels();
    // These two stop the test on failure: against silence or an uneven tone, the later comparisons
    // would prove nothing.
    ASSERT_GT(steadyLow, 0.1f);
    ASSERT_NEAR(steadyHigh, steadyLow, 1e-6);
    const Uuid playing = test.song(0).id;
    const std::int64_t before = model.engine().snapshot().samplePosition;

    // The new start lies ahead of the playhead, which has run for only a few buffers, so the
    // engine has to jump to 2 × 48000 = 96000 samples. The fade-out then covers 17 to 20 s, too
    // far ahead to lower the level measured below.
    model.setTrim(playing, 2.0, 20.0);
    model.setFade(playing, std::nullopt, 3.0);
    // Asked before any further heartbeat or wait, so a decode started by the two edits would still
    // show here.
    EXPECT_FALSE(model.engine().hasPendingSubmissions()) << "nothing is decoded again";
    const auto [low, high] = test.levels();
    EXPECT_NEAR(low, steadyLow, 1e-6) << "not a single quiet sample";
    EXPECT_NEAR(high, steadyHigh, 1e-6);
    EXPECT_EQ(model.snapshot().state, TransportState::playing);
    EXPECT_GE(model.engine().snapshot().samplePosition, 2 * 48000) << "moved into the new play region";
    EXPECT_GT(model.engine().snapshot().samplePosition, before);
    EXPECT_EQ(test.engineSong(playing).trimStartSeconds, 2.0);
    EXPECT_EQ(test.engineSong(playing).fadeOutSeconds, 3.0);
    EXPECT_EQ(test.preloadsCleared, 0) << "the playing song is not prepared again";
    EXPECT_TRUE(model.isDirty());

    model.setVolume(playing, 0.5);
    // One buffer only: its largest sample must already be halved, so a slow ramp from the old
    // volume would fail.
    const auto [quieter, quieterHigh] = test.levels(1);
    EXPECT_NEAR(quieter, steadyLow * 0.5f, 1e-3) << "heard in the next buffer";
    EXPECT_NEAR(quieterHigh, steadyHigh * 0.5f, 1e-3);
    EXPECT_EQ(model.document().song(playing)->tracks.at(0).mix.volume, 0.5);
}

TEST(OrvoModelEdits, OtherSongsAndThePlaylistAreResyncedWithTheMusicGoingOn) {
    OnACard test;
    OrvoModel& model = test.model();
    test.play();
    const auto [steadyLow, steadyHigh] = test.levels();
    const Uuid playing = test.song(0).id;
    const Uuid other = test.song(2).id;

    struct Edit {
        const char* name;
        std::function<void()> edit;
        bool preparesTheNextSongAgain;
    };
    // The rows run in order on one model, each on the playlist the last one left. Moving item 3 to
    // 1 gives Song 1, Song 4, Song 2, Encore, so Song 4 becomes the next song; skipping item 3
    // touches Encore, which is not next; removing item 1 takes Song 4 out and makes Song 2 next.
    // Only the move and the removal change what follows the playing song.
    const Edit edits[] = {
        // The next song stays prepared unless another song becomes the next one.
        {"trim another song", [&] { model.setTrim(other, 4.0, std::nullopt); }, false},
        {"fade every song", [&] { model.setFadeOnAllSongs(std::nullopt, 1.5); }, false},
        {"rename", [&] { model.rename(other, "Encore"); }, false},
        {"move", [&] { model.moveItem(3, 1); }, true},
        {"skip", [&] { model.toggleSkipped(3); }, false},
        {"crossfade", [&] { model.setCrossfade(4); }, false},
        {"remove",
         [&] {
             // Removing asks the operator first, so the answer has to be in place before the call.
             test.rig.questions->answer = "Remove";
             model.removeItem(1);
         },
         true},
    };
    // The playing song and the next one, decoded.
    const auto nextPrepared = [&] { return model.engine().loadedSongMemory().bytes == 2 * 30 * 48000 * 2 * 4; };
    for (const auto& [name, edit, preparesAgain] : edits) {
        SCOPED_TRACE(name);
        // Waits for two songs of 30 s at 48000 frames, two channels and 4 bytes a sample,
        // 23,040,000 bytes in all. Without it, a preload left over from the row before could blur
        // the count of this one.
        ASSERT_TRUE(test.rig.serviceUntil(nextPrepared));
        // The counter runs on through all rows, so each row is judged by its growth alone.
        const int cleared = test.preloadsCleared;
        edit();
        test.rig.awaitDecodes();
        const auto [low, high] = test.levels(2);
        EXPECT_NEAR(low, steadyLow, 1e-6) << "the music goes on";
        EXPECT_NEAR(high, steadyHigh, 1e-6);
        EXPECT_EQ(model.snapshot().state, TransportState::playing);
        EXPECT_EQ(model.snapshot().currentSongID, playing);
        EXPECT_EQ(test.preloadsCleared > cleared, preparesAgain);
    }
    // Read after the last row, so these also show that later edits did not undo earlier ones.
    EXPECT_EQ(test.engineSong(other).trimStartSeconds, 4.0);
    EXPECT_EQ(test.engineSong(other).title, "Encore");
    EXPECT_EQ(test.engineSong(other).fadeOutSeconds, 1.5);
    EXPECT_EQ(OrvoLibrary::playlist(*model.engine().document())->crossfadeMilliseconds, 4000);
    EXPECT_EQ(testing::playlistTitles(*model.engine().document()), testing::playlistTitles(model.document()));
    EXPECT_EQ(testing::playlistTitles(model.document()), (Titles{"Song 1", "Song 2", "Encore"}));
}

TEST(OrvoModelEdits, TitlesAreCleanedAndABlankOneChangesNothing) {
    testing::FileModel test({"Old title"});
    OrvoModel& model = test.model();
    const Uuid id = model.document().songs.at(0).id;
    // Must come before the other renames: the trailing space is removed before comparing, and once
    // a rename has marked the playlist unsaved this could no longer be seen.
    model.rename(id, "Old title ");
    EXPECT_FALSE(model.isDirty()) << "the title it has already: nothing renamed";
    // All rows rename the same song, so the blank one has to come first to find "Old title" still
    // there. The third joins e and a combining accent into one character; the last strips a
    // no-break space and a line separator from the ends.
    const std::pair<const char*, const char*> cases[] = {
        {" \t\n ", "Old title"},
        {"  Intro \n", "Intro"},
        {"Cafe\u0301 noir", "Caf\u00e9 noir"},
        {"\u00a0Finale\u2028", "Finale"},
    };
    for (const auto& [typed, stored] : cases) {
        SCOPED_TRACE(typed);
        model.rename(id, typed);
        EXPECT_EQ(model.document().songs.at(0).title, stored);
    }
    EXPECT_TRUE(model.isDirty());

    testing::FileModel empty(Titles{});
    empty.model().setFadeOnAllSongs(1.0, 1.0);
    EXPECT_TRUE(empty.model().isDirty()) << "marked unsaved even without songs";
    for (const double bad : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        // A fresh model for each value, so the unsaved mark can come only from this call.
        testing::FileModel other({"Song"});
        other.model().setVolume(other.model().document().songs.at(0).id, bad);
        EXPECT_EQ(other.model().document().songs.at(0).tracks.at(0).mix.volume, 1.0) << "a gain that is not a number";
        EXPECT_FALSE(other.model().isDirty());
    }
    // What is stored is what a reading of the playlist gives back.
    testing::FileModel loud({"Song"});
    // A finite gain that is too large is limited to the maximum, unlike the values above, which
    // are ignored.
    loud.model().setVolume(loud.model().document().songs.at(0).id, 1e30);
    EXPECT_EQ(loud.model().document().songs.at(0).tracks.at(0).mix.volume, FaderLaw::maximumLinearGain);
}

TEST(OrvoModelEdits, CrossfadeModeAndLoopingReachThePlaylistAndTheEngine) {
    ModelRig rig;
    rig.writeLibrary({1, 1});
    OrvoModel& model = rig.start();
    // Returns a copy of the playlist as it is at the call, so each check sees the latest edit.
    const auto playlist = [&] { return *OrvoLibrary::playlist(model.document()); };
    // Seconds in, milliseconds stored: 2.5 becomes 2500. NaN follows 2500 on purpose in this
    // order, which shows that it sets 0 and does not keep the old value.
    const std::pair<double, double> crossfades[] = {{-1, 0}, {2.5, 2500}, {std::nan(""), 0}, {10, 10000}};
    for (const auto& [seconds, milliseconds] : crossfades) {
        model.setCrossfade(seconds);
        EXPECT_EQ(playlist().crossfadeMilliseconds, milliseconds) << seconds;
        EXPECT_EQ(OrvoLibrary::playlist(*model.engine().document())->crossfadeMilliseconds, milliseconds);
    }
    model.setFullMode(true);
    model.setLoops(true);
    EXPECT_EQ(playlist().advanceMode, PlaylistAdvanceMode::automatic);
    EXPECT_TRUE(playlist().loops);
    rig.awaitDecodes();
    // Points into the engine's present document, so it is read only before the next edit, which
    // may replace that document.
    const Playlist* inEngine = OrvoLibrary::playlist(*model.engine().document());
    EXPECT_EQ(inEngine->advanceMode, PlaylistAdvanceMode::automatic);
    EXPECT_TRUE(inEngine->loops);
    model.setFullMode(false);
    EXPECT_EQ(playlist().advanceMode, PlaylistAdvanceMode::manual);
    EXPECT_TRUE(model.isDirty());
}

TEST(OrvoModelEdits, LoudnessEveningSetsTheGainsTowardTheTarget) {
    ScratchFolder shows;
    const fs::path file = testing::packPlaylist(shows / "Tour.cadenzioorvo", {"Loud", "Quiet", "Unmeasured"});
    testing::FileModel test;
    OrvoModel& model = test.model();
    test.open(file);
    // Measured loudness as the analysis leaves it, with evening on.
    ShowDocument measured = model.document();
    // The values go into a copy and from there straight to the bundle on disk; the open model
    // knows nothing of them until it switches to that bundle again.
    for (Song& song : measured.songs) {
        if (song.title == "Loud") song.measuredLoudnessLUFS = -10, song.measuredPeakDBFS = -1.5;
        if (song.title == "Quiet") song.measuredLoudnessLUFS = -30; // no peak measured: 0 dBFS is assumed
    }
    measured.playlists.at(0).evensLoudness = true;
    ShowBundleIO::save(measured, model.bundleURL());
    const auto gains = [&](const ShowDocument& document) {
        // Keyed by title, so the songs of this test need different titles.
        std::map<std::string, double> byTitle;
        for (const Song& song : document.songs) byTitle[song.title] = song.loudnessGainDecibels;
        return byTitle;
    };

    // Made current, the gains follow; with nothing else unsaved they are saved at once.
    model.switchTo(model.bundleURL(), file, ShowPackage::identity(file), OrvoModel::driveOf(file), false, false);
    // "Quiet" would need +14 dB, but a peak of 0 dBFS leaves no headroom.
    const std::map<std::string, double> evened{{"Loud", -6}, {"Quiet", 0}, {"Unmeasured", 0}};
    // No target has been set in this test. From it, "Loud" gets -16 - (-10) = -6 dB, while
    // "Unmeasured" stays at 0 for want of a loudness.
    EXPECT_EQ(model.loudnessTarget(), -16);
    EXPECT_EQ(gains(model.document()), evened);
    EXPECT_EQ(gains(*model.engine().document()), evened);
    EXPECT_FALSE(model.isDirty());
    // Reads the playlist file itself, not the working folder, so the gains must have been packed
    // into it.
    EXPECT_EQ(gains(testing::readPlaylist(file)), evened);

    // The target and the evening already have these values, and NaN is ignored. All three calls
    // come before the first real change, since that one leaves the playlist unsaved.
    model.setLoudnessTarget(-16);
    model.setEvensLoudness(true);
    model.setLoudnessTarget(std::nan(""));
    EXPECT_FALSE(model.isDirty()) << "unchanged values change nothing";
    // The gain of "Loud" is worked out anew: -14 - (-10) = -4 dB.
    model.setLoudnessTarget(-14);
    EXPECT_TRUE(model.isDirty());
    EXPECT_EQ(model.loudnessTarget(), -14);
    EXPECT_EQ(gains(model.document()).at("Loud"), -4);
    EXPECT_EQ(gains(*model.engine().document()).at("Loud"), -4);
    // Switching off sets the gains to 0 but keeps the measured loudness, from which switching on
    // again restores -4.
    model.setEvensLoudness(false);
    EXPECT_EQ(gains(model.document()), (std::map<std::string, double>{{"Loud", 0}, {"Quiet", 0}, {"Unmeasured", 0}}));
    model.setEvensLoudness(true);
    EXPECT_EQ(gains(model.document()).at("Loud"), -4) << "back from the stored loudness, without measuring";
}

TEST(OrvoModelEdits, ScrubbingSeeksOnEveryMoveOnTheMediasTimeline) {
    ModelRig rig;
    rig.writeLibrary({1});
    OrvoModel& model = rig.start();
    rig.awaitDecodes();
    ASSERT_TRUE(model.snapshot().currentSongID);
    // The song lasts 1 s, or 48000 samples, so 0.25 is 12000 and 0.1 is 4800. A move seeks even
    // without a beginning before it, and the beginning carries no place of its own, so the
    // position stays.
    const std::pair<TimelineScrubEvent, std::int64_t> steps[] = {
        {TimelineScrubEvent::moved(0.25), 12000},
        {TimelineScrubEvent::began(), 12000},
        {TimelineScrubEvent::ended(0.1), 4800},
    };
    for (const auto& [event, position] : steps) {
        model.scrub(event);
        rig.awaitDecodes();
        EXPECT_EQ(model.snapshot().samplePosition, position);
    }
    // Seeking changes the transport, not the playlist, so there is nothing to save.
    EXPECT_FALSE(model.isDirty());
}

TEST(OrvoModelEdits, RangeSelectionExtendsFromTheAnchorAndSelectAllToggles) {
    OnACard test;
    OrvoModel& model = test.model();
    const auto selected = [&] { return model.selectedIndices(); };
    using Indices = std::vector<std::int64_t>;

    model.selectRange(2); // no anchor: like a Ctrl-click
    EXPECT_TRUE(model.isSelecting());
    EXPECT_EQ(selected(), (Indices{2}));
    model.toggleSelected(0);
    model.toggleSelected(0); // off again: the anchor stays on 0
    // Item 2 is still selected from the first call, and the anchor 0 adds 0 and 1 to it.
    model.selectRange(1);
    EXPECT_EQ(selected(), (Indices{0, 1, 2})) << "ranges add; the anchor is the item last toggled on";
    // Clears the mode, so that the refused toggle below can be seen to leave it off.
    model.stopSelecting();

    // While the fourth item plays it is never part of a selection.
    model.play(3);
    test.rig.awaitDecodes();
    test.cycle(2);
    ASSERT_EQ(model.snapshot().playlistIndex, 3);
    model.toggleSelected(3);
    EXPECT_FALSE(model.isSelecting()) << "the playing item cannot be selected";
    model.toggleSelected(1);
    // The range from anchor 1 covers 1 to 3, but the playing item 3 is left out of it.
    model.selectRange(3);
    EXPECT_EQ(selected(), (Indices{1, 2}));
    model.selectAll();
    EXPECT_EQ(selected(), (Indices{0, 1, 2}));
    // The second call clears because every item that can be selected already is; the playing
    // fourth one does not count as missing.
    model.selectAll();
    EXPECT_EQ(selected(), Indices{});
    EXPECT_TRUE(model.isSelecting()) << "select-all leaves selection mode on";

    model.togglePlayPause(); // paused: the current item can be selected
    // Gives the engine buffers and heartbeats to reach the pause before the selection asks for its
    // state.
    test.cycle(2);
    model.selectAll();
    EXPECT_EQ(selected(), (Indices{0, 1, 2, 3}));
}

} // namespace
} // namespace cadenzio
