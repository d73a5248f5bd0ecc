/*
 * These tests check the timeline's time arithmetic, interaction state and layout decisions on
 * plain values, without opening a window. Times are built from a song, an optional source length
 * and optional trim previews, and the overlay checks then use them. The state object posts its
 * deferred work to a queue that the test runs by hand, which lets a test look at the moment before
 * a callback arrives as well as after it.
 */
#include "ui/showtimeline/MarovendaTimelineState.hpp"
#include "ui/showtimeline/MarovendaTimelineLayout.hpp"
#include "ui/showtimeline/MarovendaTimelineTimes.hpp"

#include "support/SongFixtures.hpp"
#include "ui/support/ManualMainQueue.hpp"
#include "ui/tracks/TrackMenuTesting.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace cadenzio {
namespace {

// NaN compares unequal to everything, itself included, so each plain number expected below also
// proves that no NaN came through.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

TEST(MarovendaTimelineTimesTest, TheDurationFallsThroughToSixtySecondsAndTheTrimsKeepInside) {
    // The source length wins if it is a positive number, then the song's own length, then 60 s. A
    // source of 90 beats a song of 200, a source of 0 gives way to it, and NaN for both ends at
    // 60.
    const struct {
        std::optional<double> source;
        double song;
        double duration;
    } durations[] = {{std::nullopt, 0, 60}, {0.0, 0, 60},   {-5.0, 0, 60},   {nan, 0, 60},
                     {0.0, 200, 200},       {nan, nan, 60}, {90.0, 200, 90}, {std::nullopt, -3, 60}};
    for (const auto& c : durations) {
        const Song song = testing::makeSong(c.song);
        EXPECT_EQ(MarovendaTimelineTimes::timelineDuration(song, c.source), c.duration)
            << c.source.value_or(-1) << " / " << c.song;
    }

    // The start is held within 0 and the length of 200 s, the end between that start and the
    // length. A start of 250 becomes 200 and takes the end with it; an end of 20 before a start of
    // 50 becomes 50. A missing or NaN end means the end of the song.
    const struct {
        double start;
        std::optional<double> end;
        double shownStart;
        double shownEnd;
    } trims[] = {{250, std::nullopt, 200, 200}, {50, 20.0, 50, 50}, {0, std::nullopt, 0, 200},
                 {-4, 300.0, 0, 200},           {nan, nan, 0, 200}, {20, 150.0, 20, 150}};
    for (const auto& c : trims) {
        Song song = testing::makeSong(200);
        song.trimStartSeconds = c.start;
        song.trimEndSeconds = c.end;
        const MarovendaTimelineTimes times = MarovendaTimelineTimes::make(song, std::nullopt);
        EXPECT_EQ(times.trimStartSeconds, c.shownStart) << c.start;
        EXPECT_EQ(times.trimEndSeconds, c.shownEnd) << c.start;
        // No previews were passed to make, so the displayed trims have to equal the committed
        // ones.
        EXPECT_EQ(times.displayedTrimStartSeconds, c.shownStart);
        EXPECT_EQ(times.displayedTrimEndSeconds, c.shownEnd);
    }
}

TEST(MarovendaTimelineTimesTest, TheProgressThroughTheTrimDividesByTheCommittedLength) {
    Song song = testing::makeSong(200);
    song.trimStartSeconds = 20;
    song.trimEndSeconds = 150;
    const MarovendaTimelineTimes times = MarovendaTimelineTimes::make(song, std::nullopt);
    // The trim runs from 20 to 150 s, which is 130 s: (85 - 20) / 130 = 0.5. Playheads outside it
    // are held at 0 and 1 in the next two checks.
    EXPECT_DOUBLE_EQ(times.playheadProgressInTrim(85), 0.5);
    EXPECT_EQ(times.playheadProgressInTrim(10), 0);
    EXPECT_EQ(times.playheadProgressInTrim(190), 1);
    EXPECT_EQ(times.playheadProgressInTrim(nan), 0) << "a playhead that is no number stands at the start";
    EXPECT_DOUBLE_EQ(times.trimStartFraction(), 0.1);

    // During a drag the previews move the numerator; the divisor stays 130 s.
    const MarovendaTimelineTimes dragged = MarovendaTimelineTimes::make(song, std::nullopt, 10.0, 190.0);
    // The previewed start of 10 gives 180 - 10 = 170 s over the committed 130 s, about 1.31. The
    // result may therefore exceed 1 during a drag; capping it there would fail this check.
    EXPECT_DOUBLE_EQ(dragged.playheadProgressInTrim(180), 170.0 / 130);
    EXPECT_DOUBLE_EQ(dragged.trimEndFraction(), 0.95);

    // Start and end now coincide at 20 s, so the divisor would be 0; the result has to be 0 and
    // not NaN or infinity.
    song.trimEndSeconds = 20;
    EXPECT_EQ(MarovendaTimelineTimes::make(song, std::nullopt).playheadProgressInTrim(100), 0)
        << "no trimmed length, no progress";
}

TEST(MarovendaTimelineStateTest, TrimAndMarkerDragsAreReportedOnceWhenTheyEnd) {
    test::ManualMainQueue queue;
    // The state gets its means of posting from outside. Nothing posted runs until runDue is
    // called, so the order of commit and end can be observed.
    MarovendaTimelineState state(queue.post());
    std::vector<std::pair<std::optional<double>, std::optional<double>>> commits;
    int ended = 0;
    const auto commit = [&](std::optional<double> start, std::optional<double> end) {
        commits.emplace_back(start, end);
    };

    state.setPreviewTrimEndSeconds(140);
    state.setPreviewTrimEndSeconds(145);
    // The trim is reported within this call, while the end callback is only posted. It captures
    // ended by reference, so the counter must still exist when the queue runs.
    state.commitTrimPreview(commit, [&] { ++ended; });
    ASSERT_EQ(commits.size(), 1u);
    // Only the last of the two previews is reported, and the side that was not dragged comes as an
    // empty optional, not as its current time.
    EXPECT_EQ(commits[0], std::pair(std::optional<double>(), std::optional(145.0)));
    EXPECT_FALSE(state.previewTrimEndSeconds());
    EXPECT_EQ(ended, 0) << "the end of the interaction comes on a later turn";
    queue.runDue();
    EXPECT_EQ(ended, 1);

    // A commit with nothing dragged reports no trim but still ends the interaction.
    state.commitTrimPreview(commit, [&] { ++ended; });
    queue.runDue();
    EXPECT_EQ(commits.size(), 1u);
    EXPECT_EQ(ended, 2);

    const Uuid first = Uuid::random();
    const Uuid second = Uuid::random();
    state.setPreviewMarkerTime(first, 12);
    state.setPreviewMarkerTime(second, 30);
    // A second preview for the same marker replaces the first, so 14 is committed and not 12,
    // while the other marker keeps its own 30.
    state.setPreviewMarkerTime(first, 14);
    std::map<Uuid, double> moved;
    state.commitMarkerPreview([&](const Uuid& id, double seconds) { moved[id] = seconds; });
    // Collected in a map, so the order in which the markers are reported does not matter.
    EXPECT_EQ(moved, (std::map<Uuid, double>{{first, 14}, {second, 30}}));
    EXPECT_TRUE(state.previewMarkerTimes().empty());
}

TEST(MarovendaTimelineStateTest, SelectingOrAnotherSongEndsARename) {
    test::ManualMainQueue queue;
    MarovendaTimelineState state(queue.post());
    const Uuid track = Uuid::random();
    std::vector<Uuid> selected;
    const Uuid song = Uuid::random();
    // Makes this the current song before the rename starts; the second call with the same ID is
    // then a redraw and not a change of song.
    state.showSong(song);
    state.setEditingTrackNameID(track);
    state.showSong(song);
    EXPECT_EQ(state.editingTrackNameID(), track) << "the same song drawn again keeps the rename";
    // Selecting a different track both ends the rename and reports the selection once.
    state.selectTrack(Uuid::random(), [&](const Uuid& id) { selected.push_back(id); });
    EXPECT_FALSE(state.editingTrackNameID());
    EXPECT_EQ(selected.size(), 1u);
    state.setEditingTrackNameID(track);
    state.showSong(Uuid::random());
    EXPECT_FALSE(state.editingTrackNameID());

    state.setDropTargeted(track, true);
    EXPECT_EQ(state.dropTargetTrackID(), track);
    state.setDropTargeted(Uuid::random(), false);
    EXPECT_FALSE(state.dropTargetTrackID()) << "leaving any lane clears the target";
}

TEST(MarovendaTimelineLayoutTest, HeaderButtonsAndThePlaceholderFollowWhatTheSongTakes) {
    namespace Layout = MarovendaTimelineLayout;
    Song song = testing::makeSong(120, {testing::makeTrack(TrackKind::click)});
    std::vector<Layout::HeaderButton> buttons = Layout::addTrackButtons(song, true);
    // An assertion that stops the test, since the checks below index up to button 6.
    ASSERT_EQ(buttons.size(), 7u);
    EXPECT_EQ(buttons[0].symbol, "speaker.fill");
    EXPECT_TRUE(buttons[0].enabled);
    EXPECT_EQ(buttons[6].help, "Add click track \u2013 already in this song");
    EXPECT_EQ(buttons[6].opacity, 0.3);
    EXPECT_EQ(buttons[6].accessibilityLabel, "Add click track");
    for (const Layout::HeaderButton& button : Layout::addTrackButtons(song, false)) {
        EXPECT_FALSE(button.enabled);
        EXPECT_TRUE(button.help.ends_with(" \u2013 already in this song")) << "whatever the reason";
    }
    // The flag stays set for the rest of the test, so the overlay checks at the end also use this
    // pause song with its single click track.
    song.isPause = true;
    for (const Layout::HeaderButton& button : Layout::addTrackButtons(song, true)) EXPECT_FALSE(button.enabled);
    EXPECT_TRUE(Layout::importButton(true).enabled) << "a pause song can still import";
    EXPECT_EQ(Layout::importButton(false).opacity, 0.3);

    // Without a message, the hint to add a track appears only when the second argument is true;
    // otherwise the text is a single space. A given message is shown in either case.
    EXPECT_EQ(Layout::emptyWorkspaceText(std::nullopt, true),
              "No tracks yet. Click one of the icons at the top left to add a track.");
    EXPECT_EQ(Layout::emptyWorkspaceText(std::nullopt, false), " ");
    EXPECT_EQ(Layout::emptyWorkspaceText("Choose a song", false), "Choose a song");
    {
        // The braces end this object's life before the overlay checks.
        const test::InterfaceLanguage czech(AppLanguage::czech);
        EXPECT_EQ(Layout::emptyWorkspaceText("Choose a song", true), "Choose a song") << "not translated";
        EXPECT_EQ(Layout::addTrackButtons(song, false)[0].help,
                  "P\u0159idat mono stopu \u2013 u\u017e je v t\u00e9to skladb\u011b");
    }

    // The overlays: shading only with imported media, the playhead always.
    const MarovendaTimelineTimes times = MarovendaTimelineTimes::make(song, std::nullopt);
    EXPECT_FALSE(Layout::trimOverlay(song, times, {1000, 500}));
    // The playhead overlay exists even without media, but then it has no scrub minimum and leaves
    // external interaction off.
    const TimelinePlayheadOverlay plain = Layout::playheadOverlay(song, times, {1000, 500}, 30, nullptr);
    EXPECT_FALSE(plain.usesExternalInteraction);
    EXPECT_FALSE(plain.scrubMinSeconds);
    // As long as the first song, 120 s, so the times computed from that one fit here too and only
    // the media makes the difference.
    const Song withMedia = testing::makeAudioSong(120);
    EXPECT_TRUE(Layout::trimOverlay(withMedia, times, {1000, 500}));
    EXPECT_FALSE(Layout::trimOverlay(withMedia, times, {0, 500})) << "no lane area, no overlay";
    EXPECT_TRUE(Layout::playheadOverlay(withMedia, times, {1000, 500}, 30, nullptr).usesExternalInteraction);
}

} // namespace
} // namespace cadenzio
