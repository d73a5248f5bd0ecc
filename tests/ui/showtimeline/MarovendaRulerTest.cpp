/*
 * Checks the numbers the ruler is drawn and hit-tested from: time labels, row height, bar numbers,
 * marker flags, trim tabs and the geometry of the mouse layer. They come from plain functions of
 * song, markers, timeline length and width, so each test computes its expected positions from
 * points per second. Marker times and the trim can be overridden by the preview of a running drag,
 * and drawing and hit-testing must then follow the same preview.
 */
#include "ui/showtimeline/MarovendaRuler.hpp"

#include "support/SongFixtures.hpp"
#include "ui/showtimeline/ShowTimelineFixtures.hpp"
#include "ui/timeline/MarkerPalette.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace cadenzio {
namespace {

namespace Ruler = MarovendaRuler;

// Nine labels make eight equal steps, here 7.5 s and 100 pt each. Times are cut to whole seconds,
// not rounded, so 7.5 s reads 0:07 and 22.5 s reads 0:22.
TEST(MarovendaRulerTest, NineTimeLabelsSpanTheTimeline) {
    std::vector<std::string> texts;
    for (const Ruler::TimeLabel& label : Ruler::timeLabels(60, 800)) texts.push_back(label.text);
    EXPECT_EQ(texts,
              (std::vector<std::string>{"0:00", "0:07", "0:15", "0:22", "0:30", "0:37", "0:45", "0:52", "1:00"}));
    EXPECT_EQ(Ruler::timeLabels(60, 800).front().centreX, 0);
    EXPECT_EQ(Ruler::timeLabels(60, 800)[4].centreX, 400);
    EXPECT_EQ(Ruler::timeLabels(60, 800).back().centreX, 800);
    EXPECT_EQ(Ruler::formatTime(7.5), "0:07");
    EXPECT_EQ(Ruler::formatTime(600), "10:00");
    // An endless timeline neither stops the ruler nor makes a label of a non-number.
    EXPECT_EQ(Ruler::timeLabels(std::numeric_limits<double>::infinity(), 800).back().text, "0:00");
}

TEST(MarovendaRulerTest, TheRowGrowsForTheFirstClickTracksSettings) {
    Song song = testing::makeSong(120, {testing::makeTrack(TrackKind::audioStereo, "media/a.wav")});
    EXPECT_EQ(Ruler::rowHeight(song), 32);
    song.tracks.push_back(testing::makeTrack(TrackKind::click));
    EXPECT_EQ(Ruler::rowHeight(song), 32) << "a click track without settings";
    song.tracks.push_back(testing::makeTrack(TrackKind::click));
    song.tracks.back().click = test::clickAt(120, 4, 0);
    EXPECT_EQ(Ruler::rowHeight(song), 32) << "a later click track is not consulted";
    // tracks[1] is the first click track. Once it has settings the row grows, and its 90 bpm are
    // used rather than the 120 of the later track.
    song.tracks[1].click = test::clickAt(90, 3, 0);
    EXPECT_EQ(Ruler::rowHeight(song), 40);
    EXPECT_EQ(Ruler::clickSettingsForRuler(song)->bpm, 90);
}

TEST(MarovendaRulerTest, BarNumbersStandAtLeast36PointsApart) {
    // Bars of 1 s from 0 s on a 600 s timeline 1000 pt wide: 1.67 pt per bar.
    const ClickSettings oneSecondBars = test::clickAt(240, 4, 0);
    // 36 pt need 21.6 bars of 1.67 pt, so 22 bars are the smallest whole step: bars 1, 23 and 45,
    // about 36.7 pt apart.
    const std::vector<Ruler::BarNumber> bars = Ruler::barNumbers(oneSecondBars, {}, 600, 1000);
    ASSERT_GE(bars.size(), 3u);
    EXPECT_EQ(bars[0].bar, 1);
    EXPECT_EQ(bars[1].bar, 23);
    EXPECT_EQ(bars[2].bar, 45);
    EXPECT_NEAR(bars[1].x, 1000 * 22.0 / 600, 1e-9);
    for (std::size_t i = 1; i < bars.size(); ++i) EXPECT_GE(bars[i].x - bars[i - 1].x, 36);

    // A tempo change starts its own bars, counted on.
    const std::vector<SongMarker> change{SongMarker(Uuid::random(), "", "", 0, 30, ClickChange(60, 4, 4, false))};
    // At 50 pt per second even a 1 s bar is wider than 36 pt, so no bar number is left out. The
    // slower bars start at 30, 34 and so on up to 58 s, the last start before the end.
    const std::vector<Ruler::BarNumber> wide = Ruler::barNumbers(oneSecondBars, change, 60, 3000);
    EXPECT_EQ(wide.back().bar, 30 + 8) << "30 bars of 1 s, then 8 of 4 s before the end";
    EXPECT_NEAR(wide.back().x, 3000 * 58.0 / 60, 1e-9);
}

TEST(MarovendaRulerTest, MarkerFlagsAndTheirHitAreasFollowTheDisplayName) {
    const SongMarker named(Uuid::random(), "Chorus", "lights up", 3, 150, std::nullopt);
    const SongMarker empty(Uuid::random(), "", "", 1, 600, std::nullopt);
    const SongMarker change(Uuid::random(), "", "", 9, 300, ClickChange(100, 3, 4, false));
    // Combines two unusual values, a negative colour index and a time that is not a number; both
    // must fall back to 0 when the flag is made.
    const SongMarker ramp(Uuid::random(), "Build", "", -2, std::nan(""), ClickChange(110, 4, 4, true));
    const SongMarker longName(Uuid::random(), std::string(30, 'x'), "", 0, 0, std::nullopt);
    const std::vector<SongMarker> markers{named, empty, change, ramp, longName};

    // A label takes 5.5 pt per character plus 8 pt, up to 90 pt: the 30 characters of longName
    // would need 173 pt.
    EXPECT_EQ(Ruler::labelWidth(named), 6 * 5.5 + 8);
    EXPECT_EQ(Ruler::labelWidth(empty), 8);
    EXPECT_EQ(Ruler::labelWidth(change), (11 + 2) * 5.5 + 8) << "\"100 BPM 3/4\" and two for the click";
    EXPECT_EQ(Ruler::labelWidth(longName), 90);
    EXPECT_EQ(Ruler::tip(named), "Chorus \u2013 lights up");
    EXPECT_EQ(Ruler::tip(change), "100 BPM 3/4");

    const std::vector<Ruler::MarkerFlag> flags = Ruler::markerFlags(markers, {}, 600, 1000);
    ASSERT_EQ(flags.size(), 5u);
    EXPECT_EQ(flags[0].lineX, 250);
    // A flag stands 2 pt right of its line unless that would bring it closer than 70 pt to the
    // end.
    EXPECT_EQ(flags[0].flagX, 252);
    EXPECT_EQ(flags[0].text, "Chorus");
    EXPECT_EQ(flags[0].color, MarkerPalette::color(3));
    EXPECT_EQ(flags[1].lineX, 1000) << "at the very end";
    EXPECT_EQ(flags[1].flagX, 930) << "the flag starts 70 pt before the end";
    EXPECT_EQ(flags[1].text, "");
    EXPECT_EQ(flags[2].text, "\u2669 100 BPM 3/4");
    EXPECT_EQ(flags[3].text, "\u2669\u2192 Build");
    EXPECT_EQ(flags[3].lineX, 0) << "a time that is no number stands at 0";
    EXPECT_EQ(flags[3].color, MarkerPalette::color(0));

    // A dragged marker is drawn and hit-tested at its preview.
    const std::unordered_map<Uuid, double> previews{{named.id, 60}};
    EXPECT_EQ(Ruler::markerFlags(markers, previews, 600, 1000)[0].lineX, 100);
    const std::vector<RulerMarker> hit = Ruler::rulerMarkers(markers, previews);
    EXPECT_EQ(hit[0], (RulerMarker{named.id, 60, 6 * 5.5 + 8, "Chorus \u2013 lights up"}));
    EXPECT_EQ(hit[1].seconds, 600);
}

TEST(MarovendaRulerTest, TrimTabsAndTheMouseLayerFollowTheDisplayedTrim) {
    Song song = testing::makeAudioSong(200);
    song.trimStartSeconds = 20;
    song.trimEndSeconds = 150;
    // The 160 s given here take the place of the song's stored trim end of 150 s, as during a drag
    // of that tab.
    const MarovendaTimelineTimes times = MarovendaTimelineTimes::make(song, std::nullopt, std::nullopt, 160.0);
    const Ruler::TrimTabs tabs = Ruler::trimTabs(times, {1000, 40});
    // The start tab begins at its time, 20 of 200 s or 100 pt. The end tab finishes at its time,
    // 800 pt less its width of 8, so both lie inside the trimmed range. Their height of 12 puts
    // them at 28 in a row of 40.
    EXPECT_EQ(tabs.start, (ViewRect{100, 28, 8, 12}));
    EXPECT_EQ(tabs.end, (ViewRect{792, 28, 8, 12}));
    const RulerScrubGeometry geometry = Ruler::scrubGeometry(times, {1000, 40}, 33);
    EXPECT_EQ(geometry, (RulerScrubGeometry{1000, 40, 200, 33, 20, 160, 20, 160}));
}

} // namespace
} // namespace cadenzio
