/*
 * Checks what a track's timeline lane shows and where: the main layer, the trim mask, timecode
 * progress, video strip, audition band, context menu, labels, and the shapes of envelopes and MIDI
 * bars. The functions take a track or times plus a lane size and return rectangles, columns, texts
 * or enum values, so the tests compare numbers without painting. Positions come from one scale,
 * lane width divided by timeline duration, and the expected values use round scales such as 5 or 8
 * pt per second. Text widths come from fixed metrics, which keeps the label results repeatable.
 */
#include "ui/showtimeline/MarovendaTrackLane.hpp"
#include "ui/showtimeline/LaneMediaDrawing.hpp"

#include "support/SongFixtures.hpp"
#include "ui/showtimeline/ShowTimelineFixtures.hpp"
#include "ui/support/FixedTextMetrics.hpp"
#include "ui/tracks/TrackMenuTesting.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace cadenzio {
namespace {

namespace Lane = MarovendaTrackLane;
using Layer = MarovendaTrackLane::MainLayer;

// The envelope flag alone does not select the media layer. Video with media gives the video layer
// even when the flag is true, and MIDI without events gives the empty hint. Audio that has a file
// but no envelope yet gives no layer, so the empty hint does not appear while it waits.
TEST(MarovendaTrackLaneTest, TheFirstRuleThatHoldsChoosesTheMainLayer) {
    TrackDefinition midiWithEvents = testing::makeTrack(TrackKind::midi);
    midiWithEvents.midiEvents = std::vector<MIDIControlEvent>{
        MIDIControlEvent(Uuid::random(), 1, MIDIControlEvent::Kind::programChange, 1, 1, 0, 0.01)};
    TrackDefinition click = testing::makeTrack(TrackKind::click);
    click.click = test::clickAt(120, 4, 0);
    const struct {
        const char* title;
        TrackDefinition track;
        bool envelope;
        Layer layer;
    } cases[] = {
        {"audio with its envelope", testing::makeTrack(TrackKind::audioStereo, "a.wav"), true, Layer::media},
        {"audio waiting for its envelope", testing::makeTrack(TrackKind::audioStereo, "a.wav"), false, Layer::none},
        {"MIDI events with activity", midiWithEvents, true, Layer::media},
        {"timecode with media and an envelope", testing::makeTrack(TrackKind::timecodeLTC, "t.wav"), true,
         Layer::media},
        {"timecode", testing::makeTrack(TrackKind::timecodeMTC), false, Layer::timecode},
        {"video with media", testing::makeTrack(TrackKind::video, "v.mov"), true, Layer::video},
        {"video without media", testing::makeTrack(TrackKind::video), false, Layer::videoHint},
        {"mono without media", testing::makeTrack(TrackKind::audioMono), false, Layer::emptyHint},
        {"MIDI without events", testing::makeTrack(TrackKind::midi), true, Layer::emptyHint},
        {"click with settings", click, false, Layer::click},
        {"click without settings", testing::makeTrack(TrackKind::click), false, Layer::none},
    };
    for (const auto& c : cases) EXPECT_EQ(Lane::mainLayer(c.track, c.envelope), c.layer) << c.title;
}

TEST(MarovendaTrackLaneTest, MasksShowOnlyTheDisplayedTrim) {
    // W = 1000 pt, D = 200 s, trim 20 ... 150 s.
    Song song = testing::makeAudioSong(200);
    song.trimStartSeconds = 20;
    song.trimEndSeconds = 150;
    const ViewSize lane{1000, 64};
    // The scale is 1000 / 200 = 5 pt per second, so the trim from 20 to 150 s covers x = 100 to
    // 750. The optional third and fourth arguments used below replace the song's trim start and
    // end.
    const MarovendaTimelineTimes times = MarovendaTimelineTimes::make(song, std::nullopt);
    EXPECT_DOUBLE_EQ(Lane::trimVisibleRect(times, lane).x, 100);
    EXPECT_DOUBLE_EQ(Lane::trimVisibleRect(times, lane).maxX(), 750);
    EXPECT_DOUBLE_EQ(
        Lane::trimVisibleRect(MarovendaTimelineTimes::make(song, std::nullopt, std::nullopt, 160.0), lane).maxX(), 800)
        << "a trim end dragged to 160 s widens the region to x = 800";
    // The start would lie at x = 850 and the end at 800. The width stops at 0 instead of becoming
    // -50.
    EXPECT_EQ(Lane::trimVisibleRect(MarovendaTimelineTimes::make(song, std::nullopt, 170.0, 160.0), lane).width, 0)
        << "an end before the start shows nothing";

    // The timecode's played part: through the trim with imported media …
    EXPECT_EQ(Lane::timecodePlayedRect(times, lane, Lane::timecodeProgress(true, times, 10)).width, 0);
    // Progress runs within the trim here: (85 - 20) / (150 - 20) = 0.5, and half of the 650 pt
    // wide region is 325 pt. A time of 10 s lies before the trim and gives 0.
    const ViewRect played = Lane::timecodePlayedRect(times, lane, Lane::timecodeProgress(true, times, 85));
    EXPECT_DOUBLE_EQ(played.x, 100);
    EXPECT_DOUBLE_EQ(played.width, 325);
    // … and through the timeline without it.
    Song plain = testing::makeSong(200);
    const MarovendaTimelineTimes untrimmed = MarovendaTimelineTimes::make(plain, std::nullopt);
    // Without media the whole timeline counts: 50 / 200 = 0.25 of 1000 pt. A time that is not a
    // number gives a progress of 0, so it cannot reach the rectangle.
    EXPECT_EQ(Lane::timecodePlayedRect(untrimmed, lane, Lane::timecodeProgress(false, untrimmed, 50)),
              (ViewRect{0, 0, 250, 64}));
    EXPECT_EQ(Lane::timecodeProgress(false, untrimmed, std::nan("")), 0);
}

TEST(MarovendaTrackLaneTest, AVideosStripIsItsMediasShareOfTheTimeline) {
    // A 30 s file on a 120 s timeline 960 pt wide.
    TrackDefinition video = testing::makeTrack(TrackKind::video, "v.mov");
    video.mediaDurationSeconds = 30;
    // At 960 / 120 = 8 pt per second, 30 s of media is 240 pt wide, and the offset of 10 s set
    // next moves it to x = 80.
    EXPECT_EQ(Lane::videoStrip(video, std::nullopt, 120, 960, 0), (Lane::VideoStrip{240, 0}));
    video.mediaOffsetSeconds = 10;
    EXPECT_EQ(Lane::videoStrip(video, std::nullopt, 120, 960, 0), (Lane::VideoStrip{240, 80}));
    // The last argument is in seconds like the offset: 10 - 10 = 0 puts the strip back at x = 0.
    EXPECT_EQ(Lane::videoStrip(video, std::nullopt, 120, 960, 10).x, 0) << "a settling delta is taken off";
    // The track's own duration has to be cleared first, so that the passed 60 s is the only source
    // for the width: 60 * 8 = 480.
    video.mediaDurationSeconds.reset();
    EXPECT_EQ(Lane::videoStrip(video, 60.0, 120, 960, 0).width, 480) << "the host's duration";
    EXPECT_EQ(Lane::videoStrip(video, std::nullopt, 120, 960, 0).width, 0) << "no duration, no strip";
    EXPECT_FALSE(Lane::showsFrames(12, {1, 0}));
    EXPECT_FALSE(Lane::showsFrames(0, {240, 0}));
    EXPECT_TRUE(Lane::showsFrames(12, {240, 0}));
}

TEST(MarovendaTrackLaneTest, TheAuditionBandIsAtLeastTwoPointsWide) {
    EXPECT_EQ(Lane::auditionBand(30, 40, 200, {1000, 64}), (ViewRect{150, 0, 50, 64}));
    // A span of 0.001 s is 0.005 pt wide, so the width is raised to 2 while x stays at the start,
    // 10 * 5 = 50.
    const ViewRect thin = Lane::auditionBand(10, 10.001, 200, {1000, 64});
    EXPECT_EQ(thin.x, 50);
    EXPECT_EQ(thin.width, 2);
}

TEST(MarovendaTrackLaneTest, TheContextMenuOffersWhatTheTrackAllows) {
    const TrackAutomationDisplayState hidden = TrackAutomationDisplayState::hidden;
    const auto titles = [&](const TrackDefinition& track, const TrackAutomationDisplayState& display) {
        std::vector<std::string> result;
        for (const auto& item : Lane::contextMenu(track, display)) result.push_back(item.second);
        return result;
    };
    TrackDefinition moved = testing::makeTrack(TrackKind::audioStereo, "a.wav");
    moved.mediaOffsetSeconds = 1;
    EXPECT_EQ(titles(testing::makeTrack(TrackKind::midi), hidden), std::vector<std::string>{"Edit MIDI\u2026"});
    EXPECT_EQ(titles(moved, hidden), std::vector<std::string>{"Reset the position of the file"});
    // The same moved track loses its reset entry as soon as an automation curve is shown.
    EXPECT_TRUE(titles(moved, {true, false, AutomatableParameter::volume}).empty());
    EXPECT_TRUE(titles(testing::makeTrack(TrackKind::timecodeLTC, "t.wav"), hidden).empty());
    EXPECT_EQ(Lane::issueHelp("File missing"), "File missing \u2013 not played.");
    // Only the ending is translated. The issue text is passed in by the caller and stays as given.
    const test::InterfaceLanguage czech(AppLanguage::czech);
    EXPECT_EQ(Lane::issueHelp("File missing"), "File missing \u2013 nep\u0159ehraje se.");
}

TEST(MarovendaTrackLaneTest, LabelsSitInTheirCornersOfTheLane) {
    test::FixedTextMetrics metrics;
    const DesignTokens tokens;
    const Lane::LaneLabel offset = Lane::offsetBadge(0.35, 1000, 1000, tokens, metrics);
    EXPECT_EQ(offset.background.maxX(), 996) << "4 pt inside the top-right corner";
    EXPECT_EQ(offset.background.y, 4);
    EXPECT_EQ(offset.text.text, "+0.350 s");
    EXPECT_EQ(offset.symbolName, "arrow.right.to.line");
    EXPECT_EQ(Lane::offsetBadgeHelp(offset, 0.35), "The file starts later. Drag to move.");
    // Where the trim ends before the lane does, the badge stands left of it, out of the shade.
    EXPECT_EQ(Lane::offsetBadge(12.5, 1000, 950, tokens, metrics).background.maxX(), 946);
    // The badge keeps 4 pt from whichever comes first, the lane's end or the trim's end. A trim
    // end of 1200 lies outside the lane, so the result is 1000 - 4 = 996.
    EXPECT_EQ(Lane::offsetBadge(12.5, 1000, 1200, tokens, metrics).background.maxX(), 996);
    // Too little room: the text ends in "…" inside the lane and the help holds it whole.
    const Lane::LaneLabel narrow = Lane::offsetBadge(12.5, 70, 70, tokens, metrics);
    EXPECT_EQ(narrow.text.text, "+12.50\u2026");
    EXPECT_GE(narrow.background.x, 4);
    EXPECT_EQ(narrow.background.maxX(), 66);
    // The full value precedes the help only when the label was cut. The uncut badge above gets the
    // sentence alone.
    EXPECT_EQ(Lane::offsetBadgeHelp(narrow, 12.5), "+12.500 s\nThe file starts later. Drag to move.");
    const Lane::LaneLabel issue = Lane::issueBadge("File missing", tokens, metrics);
    EXPECT_EQ(issue.background.x, 6);
    EXPECT_EQ(issue.background.y, 5);
    EXPECT_EQ(issue.backgroundColor, tokens.danger().fadedTo(0.92));
    // The caption may take 280 of 1000 pt but 220 of 400 pt, so its share grows as the lane gets
    // narrower.
    EXPECT_EQ(Lane::captionMaxWidth(1000), 280);
    EXPECT_DOUBLE_EQ(Lane::captionMaxWidth(400), 220);
}

TEST(LaneMediaDrawingTest, TheEnvelopeFillsEachColumnAsFarAsItsEdgesReach) {
    // w = 100, h = 64, values (0, 1, 0.5): the upper edge runs through (0, 32),
    // (50, 8) and (100, 20), the lower edge mirrors it.
    const std::vector<LaneMediaDrawing::EnvelopeColumn> columns =
        LaneMediaDrawing::envelopeColumns({0, 1, 0.5f}, {100, 64});
    ASSERT_EQ(columns.size(), 100u);
    EXPECT_DOUBLE_EQ(columns[0].top, 32 - 24 * 0.02) << "the column reaches the edge at x = 1";
    EXPECT_DOUBLE_EQ(columns[0].bottom, 32 + 24 * 0.02);
    EXPECT_DOUBLE_EQ(columns[49].top, 8) << "the value 1 at x = 50 lies on the column's right end";
    EXPECT_DOUBLE_EQ(columns[50].top, 8);
    EXPECT_DOUBLE_EQ(columns[50].bottom, 56);
    EXPECT_DOUBLE_EQ(columns[99].top, 32 - 24 * 0.51);
    EXPECT_NEAR(columns[99].bottom, 44 + 24 * 0.01, 1e-9);

    // Many values in one column: the largest magnitude counts, a negative one too.
    const auto dense = LaneMediaDrawing::envelopeColumns({0.1f, 0.9f, -0.95f, 0.2f, 0.1f}, {2, 64});
    ASSERT_EQ(dense.size(), 2u);
    EXPECT_NEAR(dense[0].top, 32 - 24 * 0.95, 1e-5);
    EXPECT_NEAR(dense[1].top, 32 - 24 * 0.95, 1e-5) << "-0.95 stands at x = 1, the column's left end";

    EXPECT_TRUE(LaneMediaDrawing::envelopeColumns({0.5f}, {100, 64}).empty()) << "one value draws nothing";
    EXPECT_TRUE(LaneMediaDrawing::envelopeColumns({}, {100, 64}).empty());
    const auto flat = LaneMediaDrawing::envelopeColumns({0, 0}, {10, 64});
    EXPECT_EQ(flat[4].top, flat[4].bottom) << "values of 0 draw a line of no height";
    // Values that are not numbers count as 0, so the column stays on the middle line.
    EXPECT_EQ(LaneMediaDrawing::envelopeColumns({std::nanf(""), std::nanf("")}, {10, 64})[3].top, 32);
}

TEST(LaneMediaDrawingTest, MIDIActivityFillsOneSlotPerValue) {
    // Each value has a slot of 400 / 4 = 100 pt with a centred bar 55 pt wide. Skipped values keep
    // their slots, so the second bar belongs to the fourth value and starts at 300 + 22.5. A value
    // of 1 is 0.82 * 64 = 52.48 pt high.
    const std::vector<ViewRect> bars = LaneMediaDrawing::midiBars({0.5f, 0, 0.01f, 1}, {400, 64});
    ASSERT_EQ(bars.size(), 2u) << "values of 0.02 or less draw no bar";
    EXPECT_DOUBLE_EQ(bars[0].x, 22.5);
    EXPECT_DOUBLE_EQ(bars[0].width, 55);
    EXPECT_DOUBLE_EQ(bars[0].height, 26.24);
    EXPECT_DOUBLE_EQ(bars[0].y, 18.88);
    EXPECT_DOUBLE_EQ(bars[1].x, 322.5);
    EXPECT_DOUBLE_EQ(bars[1].height, 52.48);
    // Small bars are raised to a minimum: 0.03 * 52.48 is about 1.57 and becomes 2 pt high, and
    // with 1000 values 0.4 * 0.55 = 0.22 becomes 1 pt wide.
    EXPECT_EQ(LaneMediaDrawing::midiBars({0.03f}, {400, 64})[0].height, 2);
    EXPECT_EQ(LaneMediaDrawing::midiBars(std::vector<float>(1000, 0.5f), {400, 64})[0].width, 1);
    EXPECT_TRUE(LaneMediaDrawing::midiBars({std::nanf("")}, {400, 64}).empty());
    EXPECT_EQ(LaneMediaDrawing::midiHelp(std::nullopt), "MIDI");
    // A caption with only a file name still gives the plain "MIDI"; the name itself is not used as
    // help.
    EXPECT_EQ(LaneMediaDrawing::midiHelp(
                  TrackImportedMediaCaption{"a.mid", std::nullopt, std::nullopt, std::nullopt, std::nullopt}),
              "MIDI");
    EXPECT_EQ(LaneMediaDrawing::midiHelp(
                  TrackImportedMediaCaption{"a.mid", std::nullopt, std::nullopt, "Notes", std::nullopt}),
              "Notes");
    EXPECT_EQ(LaneMediaDrawing::peakOpacity(false, true), 0.40);
    EXPECT_EQ(LaneMediaDrawing::peakOpacity(true, false), 0.35);
}

} // namespace
} // namespace cadenzio
