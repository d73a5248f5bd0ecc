/*
 * Checks the timecode lane in two stages: first the drawing it computes as plain data, then the
 * pixels its Qt view paints from the same kind of lane. The data tests build a lane with a shared
 * helper, ask for its drawing with fixed text metrics, and compare ticks, labels, band and centre
 * line with positions worked out by hand. A separate test covers the caption text, which depends
 * on the track's kind, its rate and the interface language. The last test puts three views in one
 * window, renders it once per theme and probes single pixels against colours mixed from the
 * theme's tokens.
 */
#include "ui/timeline/qt/TimecodeTimelineLaneView.hpp"

#include "core/timecode/SMPTETimecode.hpp"
#include "support/SongFixtures.hpp"
#include "ui/support/FixedTextMetrics.hpp"
#include "ui/support/PixelProbes.hpp"
#include "ui/support/RenderOutput.hpp"
#include "ui/support/ViewProbe.hpp"
#include "ui/theme/DesignTokens.hpp"
#include "ui/timeline/TimecodeTrackCaption.hpp"
#include "ui/tracks/TrackMenuTesting.hpp"

#include <QPainter>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cadenzio {
namespace {

using Lane = TimecodeTimelineLane;

// The defaults describe an LTC lane at 25 fps that starts at zero, so a test spells out only what
// it varies. Horizontal scale follows from width over duration: 600 pt for 300 s is 2 pt per
// second.
Lane lane(double width, double height, double duration, double offset = 0,
          TimecodeFrameRate rate = TimecodeFrameRate::fps25, TrackKind kind = TrackKind::timecodeLTC) {
    Lane lane;
    lane.size = {width, height};
    lane.durationSeconds = duration;
    lane.startOffsetSeconds = offset;
    lane.frameRate = rate;
    lane.kind = kind;
    lane.accent = {0.95, 0.78, 0.18};
    return lane;
}

// Keeps the order of the drawing's labels, so comparing with a list also checks that they run from
// left to right.
std::vector<std::string> labelTexts(const Lane::Drawing& drawing) {
    std::vector<std::string> texts;
    for (const Lane::Label& label : drawing.labels) texts.push_back(label.text);
    return texts;
}

TEST(TimecodeTimelineLaneTest, TicksFallOnWholeStepsOfTheTimecodeAndLabelsFitBeforeTheEdge) {
    test::FixedTextMetrics metrics;
    // 2 pt per second: 30 s ticks would be 60 pt apart, 60 s ticks 120 pt.
    const Lane::Drawing song = lane(600, 40, 300).drawing(metrics);
    // 30 s ticks, 60 pt apart, are closer than the 92 pt a step needs, so the next step up is
    // taken.
    EXPECT_EQ(song.step, 60);
    // The tick at the very end of the song, 2 × 300 = 600, is still drawn although it sits on the
    // right edge.
    EXPECT_EQ(song.tickXs, (std::vector<double>{0, 120, 240, 360, 480, 600}));
    EXPECT_EQ(labelTexts(song),
              (std::vector<std::string>{"00:00:00:00", "00:01:00:00", "00:02:00:00", "00:03:00:00", "00:04:00:00"}))
        << "the last tick's label would pass the right edge";
    // An assertion rather than an expectation, because the next check indexes into the labels.
    ASSERT_EQ(song.labels.size(), 5u);
    EXPECT_EQ(song.labels[1].origin, (ViewPoint{123, 40 - 3 - 0.2 * 9}))
        << "3 pt after the tick, 3 pt above the bottom";
    // The band covers 0.3 to 0.7 of the height: it starts at 0.3 × 40 = 12 and is 0.4 × 40 = 16
    // high.
    EXPECT_EQ(song.band, (ViewRect{0, 12, 600, 16}));
    // An LTC lane has a band and no centre line; the two exclude each other, as the MTC case
    // further down shows.
    EXPECT_EQ(song.lineY, std::nullopt);

    // An offset of an hour and a half second: the first tick where the timecode is a whole 10 s.
    const Lane::Drawing offset = lane(1000, 40, 95, 3600.5).drawing(metrics);
    EXPECT_EQ(offset.step, 10);
    ASSERT_FALSE(offset.tickXs.empty());
    // The lane starts at 3600.5 s, so the next multiple of 10 s is 3610, which is 9.5 s into the
    // lane: 1000 × 9.5 / 95 = x 100. Counting steps from the lane's own start would put the first
    // tick at x 0 instead.
    EXPECT_DOUBLE_EQ(offset.tickXs[0], 1000 * 9.5 / 95);
    EXPECT_EQ(offset.labels[0].text, "01:00:10:00");
    // After the shifted first tick the spacing is the plain step: 10 s at 1000 / 95 pt per second,
    // about 105.3 pt.
    EXPECT_DOUBLE_EQ(offset.tickXs[1] - offset.tickXs[0], 1000 * 10.0 / 95);

    // Too short for even an hour per 92 pt: still an hour.
    EXPECT_EQ(lane(50, 40, 7200).drawing(metrics).step, 3600);
    // Labels closer than 6 pt to the one before are left out, their ticks drawn:
    // 105 pt wide labels, ticks 108.7 pt apart.
    struct WideLabels final : TextMetrics {
        // The width ignores text and font, so the gaps between labels depend on the tick spacing
        // alone.
        double width(std::string_view, const DrawFont&) override { return 105; }
        Line line(const DrawFont& font) override { return {0.8 * font.size, 0.2 * font.size}; }
    } wide;
    const Lane::Drawing crowded = lane(500, 40, 46).drawing(wide);
    EXPECT_EQ(crowded.step, 10);
    // 46 s hold the ticks 0, 10, 20, 30 and 40 s; all five stay even though three of them lose
    // their label.
    EXPECT_EQ(crowded.tickXs.size(), 5u);
    // A label runs from 3 pt to 108 pt after its tick. The one at 10 s would start at 111.7, just
    // 3.7 pt after the first ends, and is dropped. The one at 20 s starts at 220.4 and is measured
    // against the last label kept, not the dropped one, so it stays. The one at 40 s would end
    // near 543, past 500.
    EXPECT_EQ(labelTexts(crowded), (std::vector<std::string>{"00:00:00:00", "00:00:20:00"}))
        << "every other label keeps its distance; the last would pass the edge";
}

// Compares the labels with the core's own text for the same moment, at all the supported rates, so
// that the lane cannot drift into a numbering of its own.
TEST(TimecodeTimelineLaneTest, LabelsAreTheCoresSMPTETextsDropFrameIncluded) {
    test::FixedTextMetrics metrics;
    for (const TimecodeFrameRate rate : TimecodeFrameRate::allCases()) {
        SCOPED_TRACE(std::string(rate.pickerLabel()));
        // Around the first minute boundary that drops frame numbers, at 1 s ticks.
        Lane subject = lane(4000, 40, 30, 45, rate);
        const Lane::Drawing drawing = subject.drawing(metrics);
        // 4000 pt over 30 s is about 133 pt per second, enough room for the 1 s step. A coarser
        // step would leave fewer labels around the minute, so the test stops here if the step
        // differs.
        ASSERT_EQ(drawing.step, 1);
        ASSERT_FALSE(drawing.labels.empty());
        for (const Lane::Label& label : drawing.labels) {
            // Undoes the layout to get the label's time within the lane: take off the 3 pt gap
            // after the tick, then scale points back to seconds. The minute, 15 s into this lane,
            // has its tick at x 2000 and its label at 2003.
            const double time = (label.origin.x - 3) / 4000 * 30;
            // The time found is relative to the lane's start, so the 45 s offset is added before
            // asking the core.
            EXPECT_EQ(label.text, SMPTETimecode::label(45 + time, rate));
        }
    }
    // A drop-frame label at the minute: the core's numbering with a semicolon.
    const Lane::Drawing drop = lane(4000, 40, 30, 45, TimecodeFrameRate::fps2997DF).drawing(metrics);
    const std::vector<std::string> texts = labelTexts(drop);
    EXPECT_NE(std::find(texts.begin(), texts.end(), SMPTETimecode::label(60, TimecodeFrameRate::fps2997DF)),
              texts.end());
    // 60 × 29.97 is 1798.2, so 1798 whole frames. Numbered at 30 per second that is 59 × 30 + 28,
    // hence 59 s and frame 28: no number has been skipped yet at this point.
    EXPECT_EQ(SMPTETimecode::label(60, TimecodeFrameRate::fps2997DF), "00:00:59;28")
        << "60 s of 29.97 fps is frame 1798, two short of the minute";
    // Index 8 is the separator between seconds and frames, after the eight characters of
    // "hh:mm:ss".
    EXPECT_EQ(drop.labels.front().text.find(';'), 8u);
}

TEST(TimecodeTimelineLaneTest, NothingIsDrawnWithoutALengthOrRoom) {
    test::FixedTextMetrics metrics;
    // Each lane differs from a drawable 600 × 40 pt lane of 300 s in one value, so a failure
    // points to that limit: zero length, negative length, too little width, too little height.
    for (const Lane& empty : {lane(600, 40, 0), lane(600, 40, -5), lane(1, 40, 300), lane(600, 2, 300)})
        EXPECT_TRUE(empty.drawing(metrics).isEmpty());
    const Lane::Drawing line = lane(600, 40, 300, 0, TimecodeFrameRate::fps25, TrackKind::timecodeMTC).drawing(metrics);
    EXPECT_EQ(line.band, std::nullopt);
    // The line runs at half the height, 40 / 2.
    EXPECT_EQ(line.lineY, 20);
    EXPECT_EQ(line.tickXs.size(), 6u) << "ticks and labels as for the band";
}

TEST(TimecodeTimelineLaneTest, TheCaptionNamesTheSignalAndTheRate) {
    // The rate is optional so that a track without a stored one can be tested as well.
    const auto track = [](TrackKind kind, std::optional<TimecodeFrameRate> rate) {
        TrackDefinition track = testing::makeTrack(kind);
        track.timecodeFrameRate = rate;
        return track;
    };
    EXPECT_EQ(TimecodeTrackCaption::label(track(TrackKind::timecodeLTC, TimecodeFrameRate::fps2997DF)),
              "LTC \u00B7 29.97 drop \u00B7 runs with the song");
    EXPECT_EQ(TimecodeTrackCaption::label(track(TrackKind::timecodeMTC, TimecodeFrameRate::fps24)),
              "MTC \u00B7 24 fps \u00B7 quarter-frame");
    // A track without a rate is captioned as 25 fps.
    EXPECT_EQ(TimecodeTrackCaption::label(track(TrackKind::timecodeMTC, std::nullopt)),
              "MTC \u00B7 25 fps \u00B7 quarter-frame");
    // A kind that is neither LTC nor MTC gets the rate alone, with no signal name and no note
    // after it.
    EXPECT_EQ(TimecodeTrackCaption::label(track(TrackKind::audioMono, TimecodeFrameRate::fps30)), "30 fps");
    // The expectations above are in English, so the change of language has to come after them.
    const test::InterfaceLanguage czech(AppLanguage::czech);
    EXPECT_EQ(TimecodeTrackCaption::label(track(TrackKind::timecodeLTC, TimecodeFrameRate::fps25)),
              "LTC \u00B7 25 fps \u00B7 b\u011B\u017E\u00ED se skladbou");
}

TEST(TimecodeTimelineLaneTest, RendersTheBandTheLineAndTheTicksWhereTheyBelongInBothThemes) {
    for (const AppTheme theme : allAppThemes) {
        SCOPED_TRACE(std::string(rawValue(theme)));
        const DesignTokens tokens(theme);
        const QColor background = test::opaque(tokens.timelineBackground());
        // Three lanes 600 × 40 pt of a 300 s song: LTC, MTC, and a dimmed LTC.
        const Lane lanes[] = {lane(600, 40, 300, 0),
                              lane(600, 40, 300, 0, TimecodeFrameRate::fps2997DF, TrackKind::timecodeMTC),
                              lane(600, 40, 300, 0)};
        QWidget window;
        // Room for three lanes 40 pt high placed 44 pt apart: the last one ends at 88 + 40 = 128.
        window.resize(604, 130);
        std::vector<TimecodeTimelineLaneView*> views;
        for (int i = 0; i < 3; ++i) {
            Lane shown = lanes[i];
            // Replaces the helper's fixed accent with the theme's colour, from which the expected
            // pixels below are mixed.
            shown.accent = tokens.automationVolume();
            shown.dimmed = i == 2;
            // The window owns the view and deletes it at the end of the loop pass; the vector
            // merely points to it.
            auto* view = new TimecodeTimelineLaneView(&window);
            view->setLane(shown);
            view->move(0, 44 * i);
            views.push_back(view);
        }
        // The view was never resized here: it takes its size from the lane it is given.
        EXPECT_EQ(views[0]->size(), QSize(600, 40));
        const QImage image = test::renderWidget(window, background);
        test::saveRender(image, "timecode-lane-" + std::string(rawValue(theme)));

        const RgbaColor accent = tokens.automationVolume();
        const auto at = [&](int x, int y) { return image.pixelColor(x, y); };
        // The band is translucent, so the expected colour is the accent at 0.14 mixed over the
        // background.
        const QColor band = test::over(background, accent.fadedTo(0.14));
        // LTC: the band from 0.3 to 0.7 of the height (y 12 to 28).
        EXPECT_TRUE(test::colorsClose(at(90, 12), band, 3));
        // 28 is the band's lower edge, which makes row 27 the last one inside it. Column 90 lies
        // clear of the ticks at 0 and 120.
        EXPECT_TRUE(test::colorsClose(at(90, 27), band, 3));
        EXPECT_TRUE(test::colorsClose(at(90, 11), background, 2)) << "above the band";
        EXPECT_TRUE(test::colorsClose(at(90, 28), background, 2)) << "below the band";
        // The ticks at x = 600 × t / 300 from 0.22 to 0.78 of the height (y 8.8 to 31.2),
        // a 1 pt line shared between the two pixel columns beside x.
        for (const int x : {120, 240, 360, 480}) {
            SCOPED_TRACE(x);
            for (const int y : {10, 20, 30}) {
                // Row 20 crosses the band while rows 10 and 30 pass above and below it, so what
                // lies behind the tick differs.
                const QColor base = y == 20 ? band : background;
                // A line centred on x covers half of each column, so its colour is a blend; the
                // check asks just that something visible was drawn.
                EXPECT_FALSE(test::colorsClose(at(x, y), base, 8)) << y;
                EXPECT_FALSE(test::colorsClose(at(x - 1, y), base, 8)) << y;
                // Column x + 2 is the last before the label, which starts at x + 3.
                EXPECT_TRUE(test::colorsClose(at(x + 2, y), base, 2)) << y;
                EXPECT_TRUE(test::colorsClose(at(x - 3, y), base, 2)) << y;
            }
            EXPECT_TRUE(test::colorsClose(at(x, 7), background, 2)) << "the tick starts at 0.22 of the height";
        }
        // Labels in the accent colour right of their ticks, near the bottom.
        EXPECT_TRUE(test::regionHolds(image, QRect(123, 26, 60, 12), test::opaque(accent), 40));
        EXPECT_FALSE(test::regionHolds(image, QRect(560, 26, 40, 12), test::opaque(accent), 40))
            << "no label after the last tick";
        // MTC: the dashed centre line instead of the band.
        const int mtc = 44;
        // Row 14 would lie inside the band of an LTC lane, so plain background here shows that
        // there is none.
        EXPECT_TRUE(test::colorsClose(at(90, mtc + 14), background, 2));
        int dashed = 0;
        // Columns 5 to 99 avoid the ticks at 0 and 120. Four of every seven points drawn makes
        // about 54 of these 95 columns; a solid line would count 95 and a missing one 0, and the
        // loose limits leave room for blended dash ends.
        for (int x = 5; x < 100; ++x) dashed += test::colorsClose(at(x, mtc + 20), background, 2) ? 0 : 1;
        EXPECT_GT(dashed, 40);
        EXPECT_LT(dashed, 80) << "4 pt drawn, 3 pt left out";
        // Dimmed: the same band at 0.38 of its strength.
        const int dim = 88;
        // Dimming multiplies the band's own opacity: 0.14 × 0.38 is about 0.053.
        EXPECT_TRUE(test::colorsClose(at(90, dim + 20), test::over(background, accent.fadedTo(0.14 * 0.38)), 3));
    }
}

} // namespace
} // namespace cadenzio
