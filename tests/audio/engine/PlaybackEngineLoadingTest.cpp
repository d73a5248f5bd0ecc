// Loading a document, making playlist items current, the play region in the
// transport, and following the device's sample rate.
#include "audio/support/EngineRig.hpp"
#include "audio/support/SharedPlaybackLog.hpp"
#include "audio/support/WavFile.hpp"
#include "support/PacedLoop.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace cadenzio {
namespace {

using testing::constantSamples;
using testing::EngineRig;
using testing::sharedLogLines;

TEST(PlaybackEngineLoadingTest, LoadingStartsAtTheRestoredOrFirstPlayableItemStoppedAtItsPlayRegion) {
    struct Case {
        std::string skipped;
        std::optional<std::int64_t> restoring;
        std::int64_t expected;
    };
    // With items 0 and 1 skipped, restoring 7 (past the five items) or -1 falls back to the first
    // item not skipped, index 2, while 3 is in range and not skipped and is kept. With all five
    // skipped and nothing to restore, the answer is index 0.
    const Case cases[] = {{"xx...", 7, 2}, {"xx...", -1, 2}, {"xx...", 3, 3}, {"xxxxx", std::nullopt, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skipped + " " + (c.restoring ? std::to_string(*c.restoring) : "none"));
        EngineRig rig;
        const std::string media = rig.addMedia("a.wav", constantSamples(2, 48000, 2, 0.5f));
        std::vector<Song> songs;
        for (int i = 0; i < 5; ++i) {
            songs.push_back(EngineRig::audioSong("Song", media, 2));
            // Half a second at 48000 Hz is frame 24000, where the stopped transport has to stand.
            songs.back().trimStartSeconds = 0.5;
        }
        ShowDocument document = EngineRig::document(songs);
        // Character i of the pattern decides item i. The items are indexed unchecked, so a pattern
        // must not be longer than the five songs made above.
        for (std::size_t i = 0; i < c.skipped.size(); ++i)
            document.playlists[0].items[i].isSkipped = c.skipped[i] == 'x';
        rig.engine.load(document, rig.show.path(), std::nullopt, c.restoring);
        const TransportSnapshot snapshot = rig.engine.snapshot();
        EXPECT_EQ(snapshot.playlistIndex, c.expected);
        EXPECT_EQ(snapshot.currentSongID, songs[static_cast<std::size_t>(c.expected)].id);
        EXPECT_EQ(snapshot.state, TransportState::stopped);
        EXPECT_EQ(snapshot.samplePosition, 24000) << "the trimmed start";
        EXPECT_EQ(snapshot.activePlaylistID, document.playlists[0].id);
    }
}

TEST(PlaybackEngineLoadingTest, AnEmptyPlaylistLeavesNoSongAndClearsThePreload) {
    EngineRig rig;
    int cleared = 0;
    // Set before the load, because the load itself makes the call that is counted.
    rig.engine.setOnNextSongPreloadDidClear([&] { ++cleared; });
    rig.load(EngineRig::document({}));
    EXPECT_EQ(rig.engine.snapshot().currentSongID, std::nullopt);
    EXPECT_EQ(rig.engine.snapshot().playlistIndex, 0);
    EXPECT_EQ(cleared, 1);
}

TEST(PlaybackEngineLoadingTest, LoadingWritesTheLoadAndTracksLinesAndKeepsTheMediaLength) {
    EngineRig rig;
    // The log is shared with other tests, so a random part in the title makes the lines found
    // below belong to this one.
    const std::string title = "Loaded " + Uuid::random().string().substr(0, 8);
    const std::string media = rig.addMedia("long.wav", constantSamples(3, 48000, 2, 0.5f));
    // The song claims 2 s but its media holds 3 s, which is 144000 frames at 48 kHz. The log line,
    // the document and the timeline must all follow the media.
    Song song = EngineRig::audioSong(title, media, 2);
    // This track's file is never written. It still counts in the TRACKS line as audio_mono=1, but
    // not among the decoded tracks (pcmTracks=1), and it gives the single load issue.
    song.tracks.emplace_back(Uuid::random(), "Gone", TrackKind::audioMono, std::nullopt, OutputRouting{},
                             TrackMixState{}, "gone.wav");
    rig.load(EngineRig::document({song}));

    const auto loads = sharedLogLines("LOAD «" + title + "»");
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0], "LOAD «" + title + "» dur=3.000 pcmTracks=1 maxFrames=144000 endSample=144000 rate=48000.0");
    EXPECT_EQ(sharedLogLines("TRACKS «" + title + "»"),
              std::vector<std::string>{"TRACKS «" + title + "» audio_mono=1 audio_stereo=1"});
    EXPECT_EQ(rig.engine.currentSongLoadIssues().size(), 1u);
    EXPECT_EQ(rig.engine.document()->songs[0].durationSeconds, 3.0) << "the media's length is written back";
    EXPECT_DOUBLE_EQ(rig.engine.timelineSourceSeconds(song.id), 3.0);
}

TEST(PlaybackEngineLoadingTest, SeeksAreClampedIntoThePlayRegion) {
    EngineRig rig;
    const std::string media = rig.addMedia("ten.wav", constantSamples(10, 48000, 2, 0.5f));
    Song song = EngineRig::audioSong("Region", media, 10);
    song.trimStartSeconds = 1;
    song.trimEndSeconds = 10;
    rig.load(EngineRig::document({song}));
    // The region runs from 1 s to 10 s, frames 48000 to 480000. Targets 10 and -5 are raised to
    // its start, 10'000'000 is lowered to its end, and 96000 lies inside and is kept.
    const std::pair<std::int64_t, std::int64_t> seeks[] = {
        {10, 48000}, {-5, 48000}, {10'000'000, 480000}, {96000, 96000}};
    for (const auto& [target, expected] : seeks) {
        // A submitted seek is applied by the next serviceTransport call, whereas applySeekFromUI
        // shows in the snapshot as soon as it returns. Both paths must clamp alike.
        rig.engine.submit(TransportCommand::SeekSamplePosition{target});
        rig.engine.serviceTransport(1);
        EXPECT_EQ(rig.engine.snapshot().samplePosition, expected) << target;
        rig.engine.applySeekFromUI(target);
        EXPECT_EQ(rig.engine.snapshot().samplePosition, expected) << "from the interface: " << target;
    }
}

TEST(PlaybackEngineLoadingTest, ADeviceRateChangeKeepsThePositionInSecondsAndDecodesAtTheNewRate) {
    EngineRig rig;
    rig.device.rate = 48000;
    // The device holds to its own rate, so the engine has to move from the document's 44100 Hz to
    // 48000 Hz.
    rig.device.acceptsAnyRate = false;
    const std::string title = "Rate " + Uuid::random().string().substr(0, 8);
    const std::string media = rig.addMedia("rate.wav", constantSamples(20, 44100, 2, 0.5f), 2, 44100);
    ShowDocument document = EngineRig::document({EngineRig::audioSong(title, media, 20)});
    document.manifest.sampleRate = 44100;
    rig.load(document);
    // The position counts frames at the current rate, so the same 10 s must become frame 480000
    // once the song runs at 48000 Hz.
    rig.engine.applySeekFromUI(441000); // 10 s at 44.1 kHz

    rig.start();
    rig.engine.syncPlaybackSampleRateToDevice();
    // Still one LOAD line right after the call means that the new decode was not done inside it;
    // the song arrives later, while the rig is pumped.
    EXPECT_EQ(sharedLogLines("LOAD «" + title + "»").size(), 1u) << "decoded on the calling thread";
    ASSERT_TRUE(rig.pumpUntil([&] { return rig.engine.snapshot().sampleRate == 48000.0; }))
        << "the song decoded at the new rate is handed over";
    EXPECT_EQ(rig.engine.snapshot().samplePosition, 480000) << "still 10 s into the song";
    EXPECT_EQ(rig.engine.document()->manifest.sampleRate, 48000.0);
    const auto loads = sharedLogLines("LOAD «" + title + "»");
    ASSERT_EQ(loads.size(), 2u);
    // The 20 s of media are 960000 frames at the new rate.
    EXPECT_NE(loads[1].find("endSample=960000 rate=48000.0"), std::string::npos) << loads[1];

    rig.engine.syncPlaybackSampleRateToDevice();
    EXPECT_EQ(sharedLogLines("LOAD «" + title + "»").size(), 2u) << "the same rate decodes nothing";
    const auto sync = sharedLogLines("SYNC rate ok");
    ASSERT_FALSE(sync.empty());
    // Searching backwards from position 0 can only match at the start, so this is a prefix check;
    // what follows in the line is left open.
    EXPECT_EQ(sync.back().rfind("SYNC rate ok device=48000.0 format=48000 Hz float", 0), 0u) << sync.back();
}

TEST(PlaybackEngineLoadingTest, ADeviceRateChangeWhilePlayingHandsTheSongOverAtTheTimeTheMusicHasReached) {
    EngineRig rig;
    rig.device.rate = 48000;
    rig.device.acceptsAnyRate = false;
    const std::string title = "Rate " + Uuid::random().string().substr(0, 8);
    const std::string media = rig.addMedia("rate.wav", constantSamples(60, 44100, 2, 0.5f), 2, 44100);
    ShowDocument document = EngineRig::document({EngineRig::audioSong(title, media, 60)});
    document.manifest.sampleRate = 44100;
    rig.load(document);
    rig.start();
    rig.engine.submit(TransportCommand::Play{});
    // The rate and position the transport has after each buffer.
    std::vector<std::pair<double, std::int64_t>> after;
    // Room for 2000 buffers, about 21 s of playing, keeps the paced callback from reallocating
    // while it keeps time.
    after.reserve(2000);
    // One step per buffer: 512 frames at 48000 Hz, cut to whole microseconds, give a period of
    // 10666. The cycles go on while the test's own thread pumps the engine, so the hand-over can
    // fall anywhere between two of them.
    testing::PacedLoop device(std::chrono::microseconds(512 * 1'000'000 / 48000), [&] {
        rig.cycle();
        const TransportSnapshot snapshot = rig.engine.snapshot();
        after.emplace_back(snapshot.sampleRate, snapshot.samplePosition);
    });
    // Lets more than 20 buffers play at the old rate, so that there is a steady stretch to compare
    // before the change.
    rig.pumpUntil([&] { return device.steps() > 20; });

    rig.engine.syncPlaybackSampleRateToDevice();
    EXPECT_EQ(sharedLogLines("LOAD «" + title + "»").size(), 1u) << "decoded on the calling thread";
    ASSERT_TRUE(rig.pumpUntil([&] { return rig.engine.snapshot().sampleRate == 48000.0; }));
    const std::int64_t handedOver = device.steps();
    rig.pumpUntil([&] { return device.steps() > handedOver + 20; });
    // The loop's callback appends to the vector without a lock, so it has to be stopped before the
    // entries are read.
    device.stop();

    // Each buffer moves the position on by its frames; across the hand-over the
    // position keeps its time in the song, counted at the new rate. The hand-over
    // comes before that buffer or after it (before the buffer's record).
    const auto atRate = [](std::int64_t position, double from, double to) {
        // Keeps the time and changes the unit, rounded to the nearest frame: 512 frames at 44100
        // Hz become 557 at 48000 Hz.
        return static_cast<std::int64_t>(std::llround(static_cast<double>(position) * to / from));
    };
    std::size_t changes = 0;
    for (std::size_t i = 1; i < after.size(); ++i) {
        const auto [rate, position] = after[i];
        const auto [rateBefore, positionBefore] = after[i - 1];
        if (rate == rateBefore) {
            ASSERT_EQ(position, positionBefore + 512) << "after buffer " << i;
            continue;
        }
        ++changes;
        // From position 10240, a hand-over before the buffer gives 11146 converted plus 512 new
        // frames, 11658. A hand-over after it converts 10752 and gives 11703. The two differ
        // because the buffer's 512 frames are counted at different rates.
        const std::int64_t handedOverBefore = atRate(positionBefore, rateBefore, rate) + 512;
        const std::int64_t handedOverAfter = atRate(positionBefore + 512, rateBefore, rate);
        ASSERT_TRUE(position == handedOverBefore || position == handedOverAfter)
            << "after buffer " << i << ": " << position << ", not " << handedOverBefore << " or " << handedOverAfter;
    }
    // Exactly one change also rules out that the transport falls back to the old rate and switches
    // again.
    EXPECT_EQ(changes, 1u);
    EXPECT_EQ(rig.engine.snapshot().state, TransportState::playing);
}

TEST(PlaybackEngineLoadingTest, WhileADeviceRunsADocumentKeepsTheDevicesRate) {
    EngineRig rig;
    rig.device.rate = 44100;
    rig.device.acceptsAnyRate = false;
    const std::string title = "Device " + Uuid::random().string().substr(0, 8);
    const std::string media = rig.addMedia("rate.wav", constantSamples(5, 48000, 2, 0.5f));
    ShowDocument document = EngineRig::document({EngineRig::audioSong(title, media, 5)});
    rig.load(document);
    rig.start();
    rig.engine.syncPlaybackSampleRateToDevice();
    // The engine must have reached the device's rate before the count is taken, or the LOAD line
    // of that first change could be mistaken for one caused by the edit below.
    ASSERT_TRUE(rig.pumpUntil([&] { return rig.engine.snapshot().sampleRate == 44100.0; }));
    const std::size_t loads = sharedLogLines("LOAD «" + title + "»").size();

    document.songs[0].title += " (encore)"; // the document still says 48 kHz
    rig.engine.syncDocumentPreservingTransport(document, rig.show.path(), std::nullopt);
    // The condition never holds, so this pumps for the full 500 ms.
    rig.pumpUntil([] { return false; }, std::chrono::milliseconds(500)); // a decode would be handed over
    EXPECT_EQ(rig.engine.snapshot().sampleRate, 44100.0) << "the song would play at the wrong speed";
    // The closing quote mark is left out of the search, so that lines with the old title and with
    // the edited one both count.
    EXPECT_EQ(sharedLogLines("LOAD «" + title).size(), loads);
}

TEST(PlaybackEngineLoadingTest, ARateThatIsNotAWholeNumberOfHertzPlaysAtTheNearestWholeRate) {
    struct Case {
        double manifestRate;
        std::optional<double> deviceRate;
        double expected;
    };
    // 44100.4 rounds down and 47999.5 up. Zero and NaN are no usable rates and give 48000. In the
    // last row the manifest's 48000 is valid, but the running device's 44099.75, rounded to 44100,
    // takes its place.
    const Case cases[] = {{44100.4, std::nullopt, 44100},
                          {47999.5, std::nullopt, 48000},
                          {0, std::nullopt, 48000},
                          {std::nan(""), std::nullopt, 48000},
                          {48000, 44099.75, 44100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.manifestRate) + " " + std::to_string(c.deviceRate.value_or(0)));
        EngineRig rig;
        const std::string media = rig.addMedia("a.wav", constantSamples(1, 48000, 2, 0.5f));
        ShowDocument document = EngineRig::document({EngineRig::audioSong("Song", media, 1)});
        document.manifest.sampleRate = c.manifestRate;
        rig.load(document);
        // Rows without a device rate never start the device, so the manifest alone decides there.
        if (c.deviceRate) {
            rig.device.rate = *c.deviceRate;
            rig.device.acceptsAnyRate = false;
            rig.start();
            rig.engine.syncPlaybackSampleRateToDevice();
            rig.pumpUntil([&] { return rig.engine.snapshot().sampleRate == c.expected; });
        }
        EXPECT_EQ(rig.engine.snapshot().sampleRate, c.expected);
        EXPECT_TRUE(rig.engine.currentSongLoadIssues().empty()) << "the track decoded";
        // The tolerance of 0.1 ms is about four frames, enough for a length rounded to whole
        // frames after resampling.
        EXPECT_NEAR(rig.engine.maxPCMSeconds(document.songs[0].id), 1.0, 1e-4);
    }
}

TEST(PlaybackEngineLoadingTest, AJumpToAnItemWhoseSongIsGoneKeepsTheCurrentSong) {
    EngineRig rig;
    const std::string media = rig.addMedia("a.wav", constantSamples(1, 48000, 2, 0.5f));
    const Song first = EngineRig::audioSong("First", media, 1);
    ShowDocument document = EngineRig::document({first, EngineRig::audioSong("Second", media, 1)});
    // Only the song is removed, so index 1 stays a valid playlist position and the jump fails at
    // finding the song, not at the range of the index.
    document.songs.pop_back(); // the playlist still names it
    rig.load(document);
    rig.engine.submit(TransportCommand::LoadPlaylistIndex{1});
    // The jump is only queued by submit; without this call the checks below would pass before it
    // had been tried.
    rig.engine.serviceTransport(1);
    EXPECT_EQ(rig.engine.snapshot().playlistIndex, 0);
    EXPECT_EQ(rig.engine.snapshot().currentSongID, first.id);
}

} // namespace
} // namespace cadenzio
