// What the main window hands its lane list, read from a real model without a
// sound card: the positions and the selection, and the song edits the list
// reports by the entry's id reaching the entry's song (a trim's end left out
// stays as it is), with the envelopes shared between builds.
#include "app/window/OrvoMainLanes.hpp"
#include "app/model/OrvoWaveformCache.hpp"
#include "app/window/MainViewTestSupport.hpp"
#include "app/window/OrvoSongTexts.hpp"
#include "audio/support/WavFile.hpp"
#include "core/library/OrvoLibrary.hpp"
#include "support/ScratchFolder.hpp"

#include <gtest/gtest.h>

namespace cadenzio {
namespace {

using namespace std::chrono_literals;
using test::OfflineModel;

// Each test builds an offline model, asks OrvoMainLanes for the lane list's inputs, and checks
// their values or what one of their callbacks does to the document. The envelopes and texts belong
// to the caller and are passed into each build, which is what lets two builds share storage. The
// inputs are a snapshot, so they are built again after the model has changed, while the callbacks
// of an earlier build still reach the live model. Playback advances through the rig's ticks.
const Playlist& playlistOf(OrvoModel& model) { return *OrvoLibrary::playlist(model.document()); }

TEST(OrvoMainLanes, ThePositionsAndTheSelectionComeFromTheModel) {
    OfflineModel test({.seconds = {30, 30, 30}});
    OrvoModel& model = test.model();
    OrvoLaneEnvelopes envelopes;
    OrvoSongTexts texts;
    OrvoLanesViewInputs inputs = OrvoMainLanes::inputs(model, envelopes, texts);
    ASSERT_EQ(inputs.lanes.size(), 3u);
    EXPECT_EQ(inputs.currentIndex, 0);
    EXPECT_FALSE(inputs.isPlaying);
    EXPECT_EQ(inputs.nextIndex, 1);
    // Without a preselection the next index is the entry after the current one; moving the
    // preselection below sets both to 1.
    EXPECT_FALSE(inputs.preselectedIndex);
    EXPECT_FALSE(inputs.outgoingIndex);
    EXPECT_EQ(inputs.outgoingSeconds, 0);
    // An unset optional says that selection mode is off; a set that is present, even an empty one,
    // says that it is on.
    EXPECT_FALSE(inputs.selectedIDs) << "not selecting";
    EXPECT_EQ(inputs.selectHelp, "Select the song – Play starts it") << "Single mode";

    test.playPause();
    model.movePreselection(1);
    // The toggle takes a position and also turns selection mode on, while the inputs report the
    // selection by the entry's id.
    model.toggleSelected(2);
    test.rig.tick();
    inputs = OrvoMainLanes::inputs(model, envelopes, texts);
    EXPECT_TRUE(inputs.isPlaying);
    EXPECT_EQ(inputs.preselectedIndex, 1);
    EXPECT_EQ(inputs.nextIndex, 1);
    EXPECT_EQ(inputs.selectedIDs, (std::unordered_set<Uuid>{playlistOf(model).items[2].id}));
    model.setFullMode(true);
    EXPECT_EQ(OrvoMainLanes::inputs(model, envelopes, texts).selectHelp, "Play now");

    OfflineModel empty({.seconds = {}});
    EXPECT_FALSE(OrvoMainLanes::inputs(empty.model(), envelopes, texts).currentIndex) << "no entries, no current lane";
}

TEST(OrvoMainLanes, WhileTheChosenSongIsPreparedTheSoundingSongKeepsItsRowAndPlayhead) {
    OfflineModel test({.seconds = {30, 30, 40}});
    OrvoModel& model = test.model();
    test.playPause();
    // A tick plays 0.05 s, so twenty of them play 1 s, and the held tick after them takes the
    // playhead past the 1 s checked below.
    test.rig.tick(20);
    // The heartbeats take in no decode that ends meanwhile, however fast it ends.
    model.play(2);
    test.rig.tickHoldingHandOvers();
    OrvoLanesViewInputs lanes = OrvoMainLanes::transport(model);
    EXPECT_EQ(lanes.currentIndex, 0) << "the sounding song keeps its row";
    EXPECT_TRUE(lanes.isPlaying);
    EXPECT_EQ(lanes.preparingIndex, 2) << "the chosen song's row says it is being prepared";
    const double playhead = lanes.playheadSeconds;
    // The position counts frames at 48 kHz: frame 50400 is 1.05 s.
    EXPECT_EQ(playhead, static_cast<double>(model.snapshot().samplePosition) / 48000);
    EXPECT_GT(playhead, 1) << "where the sounding song is";
    test.rig.tickHoldingHandOvers(4);
    EXPECT_NEAR(OrvoMainLanes::transport(model).playheadSeconds, playhead + 0.2, 1e-9) << "and it runs on";

    // The decode must have ended before the ordinary tick, because that tick hands the song over;
    // without the wait, row 0 could still be current.
    test.rig.awaitDecodes();
    test.rig.tick();
    lanes = OrvoMainLanes::transport(model);
    EXPECT_EQ(lanes.currentIndex, 2);
    EXPECT_FALSE(lanes.preparingIndex);
    EXPECT_TRUE(lanes.isPlaying);
}

TEST(OrvoMainLanes, SongEditsByEntryReachTheEntrysSong) {
    // Both trims start away from the song's own ends, so a left-out argument that reset a trim
    // instead of keeping it would show.
    OfflineModel test({.seconds = {30, 40}, .adjust = [](ShowDocument& document) {
                           document.songs[1].trimStartSeconds = 4;
                           document.songs[1].trimEndSeconds = 36;
                       }});
    OrvoModel& model = test.model();
    OrvoLaneEnvelopes envelopes;
    OrvoSongTexts texts;
    const OrvoLanesViewInputs inputs = OrvoMainLanes::inputs(model, envelopes, texts);
    const Uuid entry = inputs.lanes[1].id;
    ASSERT_NE(entry, inputs.lanes[1].songID) << "entries and songs have ids of their own";
    // Looked up again on each call, since a copy taken once would keep the values from before the
    // edits.
    const auto second = [&] { return *model.document().song(inputs.lanes[1].songID); };

    inputs.onTrim(entry, std::nullopt, 30.0);
    EXPECT_EQ(second().trimStartSeconds, 4) << "the start left out stays";
    EXPECT_EQ(second().trimEndSeconds, 30);
    inputs.onTrim(entry, 10.0, std::nullopt);
    EXPECT_EQ(second().trimStartSeconds, 10);
    EXPECT_EQ(second().trimEndSeconds, 30) << "the end left out stays";

    inputs.onFade(entry, 2.0, std::nullopt);
    inputs.onFade(entry, std::nullopt, 3.0);
    EXPECT_EQ(second().fadeInSeconds, 2);
    EXPECT_EQ(second().fadeOutSeconds, 3);
    inputs.onVolume(entry, 0.5);
    EXPECT_EQ(second().tracks.front().mix.volume, 0.5);
    // The spaces around the typed name are dropped before it becomes the title.
    inputs.onRename(entry, "  Finale ");
    EXPECT_EQ(second().title, "Finale");
    EXPECT_EQ(model.document().songs[0].title, "Song 1") << "the other song is left alone";

    // A copy on purpose: a reference would compare the document with itself and pass whatever had
    // changed.
    const std::vector<Song> before = model.document().songs;
    inputs.onTrim(inputs.lanes[1].songID, 1.0, 2.0);
    inputs.onVolume(Uuid::random(), 0.1);
    EXPECT_EQ(model.document().songs, before) << "an id that names no entry changes nothing";

    inputs.onToggleSkipped(1);
    EXPECT_TRUE(playlistOf(model).items[1].isSkipped);
    // Skipping and moving go by position, unlike the edits above. The inputs were built before the
    // move, so their lane 0 still names the entry now expected at position 1.
    inputs.onMove(0, 1);
    EXPECT_EQ(playlistOf(model).items[1].id, inputs.lanes[0].id);
}

TEST(OrvoMainLanes, DroppedFilesAreAddedWhereTheyWereDroppedAndTheDropLaneAsksForFiles) {
    OfflineModel test({.seconds = {30, 30}});
    OrvoModel& model = test.model();
    const testing::ScratchFolder folder;
    const std::filesystem::path file = folder / "Encore.wav";
    testing::writeFloatWav(file, 48000, 2, testing::constantSamples(2, 48000, 2, 0.25f));
    OrvoLaneEnvelopes envelopes;
    OrvoSongTexts texts;
    const OrvoLanesViewInputs inputs = OrvoMainLanes::inputs(model, envelopes, texts);

    inputs.onDropFiles({file}, 1);
    ASSERT_TRUE(model.importProgress()) << "the model takes the drop";
    // The import ends through the heartbeat, so the test ticks until the entry is there. Dropped
    // at 1 among two songs, it pushes the second one to position 2.
    ASSERT_TRUE(test.rig.tickUntil([&] { return playlistOf(model).items.size() == 3; }, 4000, 5ms));
    EXPECT_EQ(model.document().song(playlistOf(model).items[1].songID)->title, "Encore") << "between the two songs";

    inputs.onAddFiles();
    ASSERT_EQ(test.rig.panels->openRequests.size(), 1u);
    EXPECT_EQ(test.rig.panels->openRequests.back().title, "Add songs");
    EXPECT_TRUE(test.rig.panels->openRequests.back().allowsMultipleSelection);
}

TEST(OrvoMainLanes, LanesShareTheModelsWaveformsUntilTheyChange) {
    // The waveforms are stored under each song's media path before the model is used: two peaks,
    // 0.5 and 0.8, then two RMS values, 0.2 and 0.3.
    OfflineModel test({.seconds = {30, 30}, .prepare = [](testing::ModelRig& rig) {
                           const ShowDocument document = ShowBundleIO::load(rig.untitledFolder());
                           std::map<std::string, OrvoWaveform> waveforms;
                           for (const Song& song : document.songs)
                               waveforms[*song.tracks.front().mediaRelativePath] = {{0.5f, 0.8f}, {0.2f, 0.3f}};
                           OrvoWaveformCache::write(rig.untitledFolder(), waveforms);
                       }});
    OrvoLaneEnvelopes envelopes;
    OrvoSongTexts texts;
    const std::vector<OrvoLane> first = OrvoMainLanes::inputs(test.model(), envelopes, texts).lanes;
    const std::vector<OrvoLane> second = OrvoMainLanes::inputs(test.model(), envelopes, texts).lanes;
    ASSERT_EQ(first[0].peaks.size(), 2u);
    EXPECT_EQ(first[0].peaks[1], 0.8f);
    EXPECT_EQ(first[0].rms[0], 0.2f);
    EXPECT_TRUE(first[0].peaks.sharesStorageWith(second[0].peaks)) << "built again, not copied again";
    // Clearing forgets the shared envelopes, so the next build makes storage of its own with equal
    // values; the lanes built earlier keep theirs.
    envelopes.clear();
    const std::vector<OrvoLane> third = OrvoMainLanes::inputs(test.model(), envelopes, texts).lanes;
    EXPECT_FALSE(third[0].peaks.sharesStorageWith(first[0].peaks));
    EXPECT_EQ(third[0].peaks, first[0].peaks);
}

} // namespace
} // namespace cadenzio
