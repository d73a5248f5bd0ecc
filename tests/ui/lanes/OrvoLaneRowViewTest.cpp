/*
 * Tests the row widget from outside: synthetic mouse and key events go in, and the results are
 * read from recorded callbacks, from the row's state and from pixels of the rendered row. Expected
 * colours are blended from the theme's tokens in the order in which the layers lie over each
 * other, then compared within a tolerance. Work the row puts off sits in a queue run by hand,
 * which lets a test see the moment between a mouse release and the next turn. The last tests
 * change one thing after another and expect no mismatch after the repaint.
 */
#include "ui/lanes/qt/OrvoLaneRow.hpp"

#include "core/localization/Localization.hpp"
#include "core/text/DisplayTextCap.hpp"
#include "ui/drawing/qt/DrawListPainter.hpp"
#include "ui/drawing/qt/QtTextMetrics.hpp"
#include "ui/faders/qt/VolumeFaderControl.hpp"
#include "ui/lanes/LaneFixtures.hpp"
#include "ui/lanes/OrvoLaneFadeLayers.hpp"
#include "ui/lanes/OrvoLanePreviewLayout.hpp"
#include "ui/lanes/TimelineTrimMarkersOverlay.hpp"
#include "ui/lanes/qt/LaneDrawingPainter.hpp"
#include "ui/lanes/qt/LanePopover.hpp"
#include "ui/lanes/qt/OrvoFadeEditor.hpp"
#include "ui/lanes/qt/OrvoLaneHeaderView.hpp"
#include "ui/lanes/qt/OrvoLanePreviewView.hpp"
#include "ui/lanes/qt/OrvoTagsView.hpp"
#include "ui/lanes/qt/RulerScrubView.hpp"
#include "ui/support/ManualMainQueue.hpp"
#include "ui/support/PixelProbes.hpp"
#include "ui/support/RepaintSteps.hpp"
#include "ui/support/ViewProbe.hpp"
#include "ui/theme/qt/QtColor.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QToolTip>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace cadenzio {
namespace {

using test::over;
using test::sampleLane;
using test::sampleRow;
using Pair = std::pair<std::optional<double>, std::optional<double>>;

// A row 900 × 64: the header takes 300 pt, the waveform area the other 600, so a
// time of s seconds of the sample lane lies at x = 300 + 2.5 s.
constexpr int rowWidth = 900;
// Pixels of the rendered row count from the header's left edge, events sent to the ruler from
// here: 3:48 is x 870 in the picture and x 570 in the area.
constexpr int areaLeft = 300;
// Cuts half points off: 15 s give 37.5 and so x 337. The scale holds for songs of 240 s; the 40 s
// lane further down needs its own.
int atSeconds(double seconds) { return areaLeft + static_cast<int>(2.5 * seconds); }

const std::vector<AppTheme> themes = {AppTheme::dark, AppTheme::light};

const char* themeName(AppTheme theme) { return theme == AppTheme::dark ? "dark" : "light"; }

/// A row with recording callbacks, its queued work run by hand.
struct RecordedRow {
    test::ManualMainQueue queue;
    std::vector<std::string> calls;
    std::vector<Pair> trims;
    std::vector<Pair> fades;
    std::vector<TimelineScrubEvent> scrubs;
    std::vector<std::string> names;
    std::vector<double> volumes;
    // Made without a parent, so the row is a window of its own until a test puts it into another
    // one.
    std::unique_ptr<OrvoLaneRow> row = std::make_unique<OrvoLaneRow>(queue.post(), nullptr);

    explicit RecordedRow(OrvoLaneRowInputs inputs = sampleRow(), AppTheme theme = AppTheme::dark) {
        // Low on the screen, so that a popover fits above it.
        row->setGeometry(40, 300, rowWidth, 64);
        row->setTokens(DesignTokens(theme));
        show(std::move(inputs));
        row->show();
    }
    // Destroys the widget while the queue and the vectors its callbacks write into still exist.
    // Declaring a destructor also leaves the fixture without a move, which the captured `this`
    // pointers could not follow.
    ~RecordedRow() { row.reset(); }

    // Plays the owner: the first call fills the row, later ones hand over changed values. What was
    // recorded before stays, and `reorder` passes through as it came.
    void show(OrvoLaneRowInputs inputs) {
        const auto record = [this](std::string name) { return [this, name] { calls.push_back(name); }; };
        inputs.onPlay = record("play");
        inputs.onSelect = record("select");
        inputs.onRemove = record("remove");
        inputs.onToggleSkipped = record("toggleSkipped");
        inputs.onToggleSelected = record("toggleSelected");
        inputs.onSelectRange = record("selectRange");
        inputs.onTrim = [this](std::optional<double> start, std::optional<double> end) {
            trims.emplace_back(start, end);
        };
        // An empty fade callback must stay empty, as it is what makes a row's fades fixed;
        // sampleRow() or editableRow() decides this for a test.
        if (inputs.onFade)
            inputs.onFade = [this](std::optional<double> in, std::optional<double> out) {
                fades.emplace_back(in, out);
            };
        inputs.onFadeAll = [](std::optional<double>, std::optional<double>) {};
        inputs.onScrub = [this](const TimelineScrubEvent& event) { scrubs.push_back(event); };
        inputs.onRename = [this](const std::string& name) { names.push_back(name); };
        inputs.onVolume = [this](double gain) { volumes.push_back(gain); };
        row->setInputs(std::move(inputs));
    }

    // The tokens give just the backdrop. The row keeps the theme it was built with, so pass tokens
    // of the same theme, or the blended colours will not match.
    QImage render(const DesignTokens& tokens) {
        return test::renderWidget(*row, toQColor(tokens.timelineBackground()).rgb());
    }
    // The ruler covers the waveform area and takes its mouse events, in coordinates that start at
    // the area's left edge.
    QWidget* area() const { return row->ruler(); }
};

/// The sample lane with its fades editable.
OrvoLaneRowInputs editableRow(OrvoLane lane = sampleLane()) {
    OrvoLaneRowInputs inputs = sampleRow(std::move(lane));
    // The body may be empty, as RecordedRow::show() puts a recording callback in its place. What
    // counts is that one is set.
    inputs.onFade = [](std::optional<double>, std::optional<double>) {};
    return inputs;
}

// Probes single pixels on both sides of each edge, so a layer that is shifted, missing or painted
// in another order turns up as a wrong colour.
TEST(OrvoLaneRowViewTest, EnvelopesTrimLinesAndHandlesStandWhereTheirTimesAre) {
    for (const AppTheme theme : themes) {
        SCOPED_TRACE(themeName(theme));
        const DesignTokens tokens(theme);
        OrvoLane lane = sampleLane();
        // Without a name no label lies over the places probed near the top.
        lane.fileName.clear();
        RecordedRow recorded(sampleRow(lane), theme);
        const QImage image = recorded.render(tokens);
        test::saveRender(image, std::string("lane-row-waveform-") + themeName(theme));

        const QColor background = toQColor(tokens.timelineBackground()).rgb();
        // The envelopes are translucent and overlap: the peaks blend with the background, and the
        // RMS then with that result, so `both` has to be built from `peaks`.
        const QColor peaks = over(background, tokens.accent().withOpacity(0.4));
        const QColor both = over(peaks, tokens.accent().withOpacity(0.95));
        // At 2:00 the peaks (0.8) reach 19.2 pt and the RMS (0.4) 9.6 pt from the centre line 32.
        const int x = atSeconds(120);
        // The peaks cover 32 ± 19.2, that is 12.8 to 51.2, and the RMS 22.4 to 41.6. Hence 11 and
        // 53 lie outside, 14, 21, 43 and 50 in the peaks alone, 24 and 40 in both.
        for (const auto& [y, expected] : std::initializer_list<std::pair<int, QColor>>{{11, background},
                                                                                       {14, peaks},
                                                                                       {21, peaks},
                                                                                       {24, both},
                                                                                       {40, both},
                                                                                       {43, peaks},
                                                                                       {50, peaks},
                                                                                       {53, background}}) {
            EXPECT_TRUE(test::colorsClose(image.pixelColor(x, y), expected, 3)) << "y " << y;
        }

        // The trim lines, 2 pt wide on 0:12 and 3:48, above the envelopes; outside them the shade.
        const TimelineTrimMarkersOverlay markers{600, 64, 240, 12, 228};
        // Taken from the overlay itself, so the probes test place and blending. The order matters:
        // 0 is the shade before the start, 2 the start line, 3 the end line.
        const auto layers = markers.layers(tokens);
        // y 6 lies above the peaks, which begin at 12.8, so the background alone shines through.
        EXPECT_TRUE(test::colorsClose(image.pixelColor(atSeconds(12), 6), over(background, layers[2].fill)));
        EXPECT_TRUE(test::colorsClose(image.pixelColor(atSeconds(228) - 1, 6), over(background, layers[3].fill)));
        EXPECT_TRUE(test::colorsClose(image.pixelColor(atSeconds(12) - 3, 6), over(background, layers[0].fill)));
        EXPECT_TRUE(test::colorsClose(image.pixelColor(atSeconds(12) + 3, 6), background));
        // The trim handles, 8 × 12 pt at the bottom edge inside the kept part.
        EXPECT_TRUE(test::colorsClose(image.pixelColor(atSeconds(12) + 4, 61), test::opaque(tokens.meterGreen())));
        // A handle of 12 pt at the bottom of the 64 pt row begins at y 52: y 61 meets it, y 50 the
        // waveform above it.
        EXPECT_TRUE(test::colorsClose(image.pixelColor(atSeconds(228) - 4, 61), test::opaque(tokens.meterYellow())));
        EXPECT_TRUE(test::colorsClose(image.pixelColor(atSeconds(12) + 4, 50), peaks)) << "12 pt high";
        // The separator along the bottom edge.
        EXPECT_TRUE(test::colorsClose(image.pixelColor(x, 63), over(background, tokens.separator())));
    }
}

// Puts a zone at either trim and the stop mark at the end, with editable fades, whose handles
// along the top the badges have to keep clear of.
TEST(OrvoLaneRowViewTest, CrossfadeZonesBadgesAndTheStopMarkStandAtTheTrims) {
    for (const AppTheme theme : themes) {
        SCOPED_TRACE(themeName(theme));
        const DesignTokens tokens(theme);
        OrvoLane lane = sampleLane(nullptr); // no envelopes: the zones alone
        lane.crossfadeInSeconds = 4;
        lane.crossfadeZoneSeconds = 6;
        lane.stopsAfter = true;
        RecordedRow recorded(editableRow(lane), theme);
        const QImage image = recorded.render(tokens);
        test::saveRender(image, std::string("lane-row-zones-") + themeName(theme));

        const QColor background = toQColor(tokens.timelineBackground()).rgb();
        // The zones are a faint wash, so they are compared as a blend with the background, not as
        // plain yellow.
        const QColor band = over(background, tokens.meterYellow().withOpacity(0.12));
        // The crossfade-in zone spans 0:12 … 0:16, the end zone 3:42 … 3:48.
        EXPECT_TRUE(test::colorsClose(image.pixelColor(atSeconds(15), 45), band));
        EXPECT_TRUE(test::colorsClose(image.pixelColor(atSeconds(16) + 2, 45), background));
        EXPECT_TRUE(test::colorsClose(image.pixelColor(atSeconds(224), 45), band));
        EXPECT_TRUE(test::colorsClose(image.pixelColor(atSeconds(222) - 2, 45), background));
        // The curves: rising from the bottom of the first zone, falling from the top of the last one.
        const QColor yellow = test::opaque(tokens.meterYellow());
        // The curve is a thin smoothed line whose exact pixels may vary, so a small area is
        // searched for something near the yellow.
        EXPECT_TRUE(test::regionHolds(image, QRect(atSeconds(12), 54, 3, 5), yellow, 40));
        EXPECT_TRUE(test::regionHolds(image, QRect(atSeconds(222), 5, 3, 3), yellow, 40));
        // The badges, 14 pt from the top below the fade handles: the first starts 2 pt into
        // its zone, the second ends 2 pt before the trim end.
        const QColor accent = test::opaque(tokens.accent());
        EXPECT_TRUE(test::regionHolds(image, QRect(atSeconds(12) + 2, 14, 24, 13), accent, 40));
        // The strip above the badge, which belongs to the fade handle, must stay free of the
        // badge's colour.
        EXPECT_FALSE(test::regionHolds(image, QRect(atSeconds(12) + 2, 0, 40, 14), accent, 40));
        EXPECT_TRUE(test::regionHolds(image, QRect(atSeconds(228) - 26, 14, 24, 13), accent, 40));
        // The stop mark: a 2 pt line 4 pt before the trim end and the badge 28 pt before it,
        // clear of the fade-out handle, with its white square.
        const QColor danger = test::opaque(tokens.danger());
        EXPECT_TRUE(test::colorsClose(image.pixelColor(atSeconds(228) - 3, 30), danger));
        // With the trim end at x 870 the badge begins at 842 and is 13 pt wide. This probe is just
        // inside it; the ones below take its middle at 848 and the free background at 840.
        EXPECT_TRUE(test::colorsClose(image.pixelColor(atSeconds(228) - 27, 3), danger));
        EXPECT_TRUE(
            test::colorsClose(image.pixelColor(atSeconds(228) - 28 + 6, 8), test::opaque(tokens.textOnDanger())));
        EXPECT_TRUE(test::colorsClose(image.pixelColor(atSeconds(228) - 30, 8), background));
    }
}

// The stop mark is painted and has no name by itself, so a child widget of the same size lies over
// it to carry one. It must not take clicks meant for the ruler.
TEST(OrvoLaneRowViewTest, TheStopAfterBadgeIsNamedForAccessibilityAndLetsTheMouseThrough) {
    OrvoLane lane = sampleLane();
    lane.stopsAfter = true;
    RecordedRow recorded(editableRow(lane));
    auto* badge = recorded.row->findChild<QWidget*>("stopAfterBadge");
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->isVisible());
    EXPECT_EQ(badge->accessibleName().toStdString(), "Stop after this song");
    // Over the drawn badge: 13 pt square, 28 pt before the trim end at 3:48, 2 pt from the top.
    const QRect frame(badge->mapTo(recorded.row.get(), QPoint(0, 0)), badge->size());
    EXPECT_EQ(frame, QRect(atSeconds(228) - 28, 2, 13, 13));
    // childAt() passes over widgets that let the mouse through, so it finds the ruler although the
    // badge lies at this point too.
    EXPECT_EQ(badge->parentWidget()->childAt(badge->geometry().center()), recorded.area())
        << "the ruler under it takes the mouse";

    // The pointer stays good: the badge is hidden when the stop goes, not deleted.
    lane.stopsAfter = false;
    recorded.show(editableRow(lane));
    EXPECT_FALSE(badge->isVisible());

    // Set before the second row is built, so that it gets its texts in Czech.
    Loc::setLanguageForTesting(AppLanguage::czech);
    lane.stopsAfter = true;
    RecordedRow czech(editableRow(lane));
    EXPECT_EQ(czech.row->findChild<QWidget*>("stopAfterBadge")->accessibleName().toStdString(),
              "Zastavit po této skladbě");
    // The language holds for the whole process, so later tests would find Czech texts without
    // this.
    Loc::setLanguageForTesting(AppLanguage::english);
}

// Here the fades run from 0:12 to 0:18 and from 3:38 to 3:48, the crossfade zone from 3:40, and
// the playhead stands shortly before it, so that the countdown shows as well.
TEST(OrvoLaneRowViewTest, FadesShadeTheWaveformAndTheCountdownRunsBeforeTheZone) {
    for (const AppTheme theme : themes) {
        SCOPED_TRACE(themeName(theme));
        const DesignTokens tokens(theme);
        OrvoLane lane = sampleLane();
        lane.fileName.clear();
        lane.fadeInSeconds = 6;
        lane.fadeOutSeconds = 10;
        lane.crossfadeZoneSeconds = 8; // the zone starts at 3:40
        OrvoLaneRowInputs inputs = editableRow(lane);
        inputs.isCurrent = inputs.isPlaying = true;
        // The zone begins at 228 − 8 = 220, so 3.5 s are left to count.
        inputs.playheadSeconds = 216.5;
        RecordedRow recorded(inputs, theme);
        const QImage image = recorded.render(tokens);
        test::saveRender(image, std::string("lane-row-fades-") + themeName(theme));

        const QColor background = toQColor(tokens.timelineBackground()).rgb();
        const QColor peaks = over(background, tokens.accent().withOpacity(0.4));
        // Early in the fade-in the upper part of the waveform lies in the shade.
        EXPECT_TRUE(test::colorsClose(image.pixelColor(atSeconds(13), 20),
                                      over(peaks, tokens.timelineBackground().withOpacity(0.72))));
        // 0:24 lies past the end of the fade-in, so the same height shows the peaks unshaded.
        EXPECT_TRUE(test::colorsClose(image.pixelColor(atSeconds(24), 20), peaks));
        // The fade handles at the top: right of the fade-in's end (0:18), left of the fade-out's start (3:38).
        const QColor handle = test::opaque(tokens.textPrimary());
        EXPECT_TRUE(test::colorsClose(image.pixelColor(atSeconds(18) + 3, 6), handle));
        EXPECT_TRUE(test::colorsClose(image.pixelColor(atSeconds(218) - 3, 6), handle));
        // The playhead at 3:36.5, and the countdown 3.5 s before the zone, ending 6 pt before it.
        EXPECT_TRUE(test::colorsClose(image.pixelColor(atSeconds(216.5), 30), test::opaque(tokens.playhead())));
        const QColor yellow = test::opaque(tokens.meterYellow());
        // The text ends 6 pt before the zone, at x 844, so it is looked for from 810 to 843.
        EXPECT_TRUE(test::regionHolds(image, QRect(atSeconds(220) - 40, 25, 34, 14), yellow, 40));
        // The gap between the text and the zone; yellow here would mean the countdown runs up to
        // the zone.
        EXPECT_FALSE(test::regionHolds(image, QRect(atSeconds(220) - 6, 25, 5, 14), yellow, 40));
    }
}

/// A 40 s song over the 600 pt area, 15 pt a second, with a 5 s fade-in under a
/// 6 s crossfade from the song before: the name would start right in the
/// fade-in's label. A 4 s fade-out, a crossfade into the next song and the
/// stop-after badge stand at the other end.
OrvoLane crowdedLane(std::string fileName) {
    OrvoLane lane = sampleLane();
    // 600 pt for 40 s: the fade-in ends at x 75 and the crossfade from the song before at 90; the
    // next crossfade begins at 510 and the fade-out at 540.
    lane.sourceSeconds = lane.trimEndSeconds = 40;
    lane.trimStartSeconds = 0;
    lane.fadeInSeconds = 5;
    lane.fadeOutSeconds = 4;
    lane.crossfadeInSeconds = 6;
    lane.crossfadeZoneSeconds = 6;
    lane.stopsAfter = true;
    lane.fileName = std::move(fileName);
    return lane;
}

// Long enough to be cut in the crowded lane, which the tests below depend on.
const std::string longFileName = "02 Harbour Lights at the End of the Long Pier (Extended Live Version).wav";

// Renders the same crowded row with and without its name and takes the pixels that differ for the
// name. None may lie in a label, handle or badge. Both languages run because the label's text, and
// with it the room it takes, depends on the language.
TEST(OrvoLaneRowViewTest, AFileNameGivesWayToTheFadeLabelsAndBadgesNearIt) {
    for (const AppLanguage language : {AppLanguage::english, AppLanguage::czech}) {
        const test::InterfaceLanguage interface(language);
        for (const AppTheme theme : themes) {
            const std::string name = std::string(language == AppLanguage::czech ? "cs-" : "en-") + themeName(theme);
            SCOPED_TRACE(name);
            const DesignTokens tokens(theme);
            // The two rows differ in the file name alone, so a differing pixel can come from
            // nothing else.
            RecordedRow named(editableRow(crowdedLane(longFileName)), theme);
            RecordedRow unnamed(editableRow(crowdedLane("")), theme);
            const QImage image = named.render(tokens);
            const QImage without = unnamed.render(tokens);
            test::saveRender(image, "lane-row-file-name-" + name);

            // The name's pixels are those that differ from the row without it.
            const auto nameDrawnIn = [&](QRect region) {
                // A neighbour's box may reach past the edge, where there are no pixels to read.
                region = region.intersected(image.rect());
                for (int y = region.top(); y <= region.bottom(); ++y)
                    for (int x = region.left(); x <= region.right(); ++x)
                        if (!test::colorsClose(image.pixelColor(x, y), without.pixelColor(x, y), 2)) return true;
                return false;
            };
            // Moves a box from the area's coordinates to the picture's. toAlignedRect() rounds
            // outwards, so pixels that are partly covered count as well.
            const auto inRow = [](const DrawRect& box) {
                return QRectF(areaLeft + box.x, box.y, box.width, box.height).toAlignedRect();
            };
            QtTextMetrics metrics;
            const OrvoLaneRowState& state = named.row->state();
            // Computed anew from the state the row itself draws from, so the boxes follow changes
            // of the layout without numbers written down here.
            const OrvoLaneFadeLayers layers(state.inputs(), state.previews(), state.fadeEditor(), {600, 64}, tokens,
                                            metrics);
            const OrvoLaneFadeLayers::Overlay overlay = layers.fadeOverlay();
            // Both labels are dereferenced below, so the test has to stop here if one is missing.
            ASSERT_TRUE(overlay.fadeInLabel && overlay.fadeOutLabel);
            // Czech writes a decimal comma.
            EXPECT_EQ(overlay.fadeInLabel->text.text, language == AppLanguage::czech ? "5,0 s" : "5.0 s");
            // Holds copies of the rectangles, as several are read from temporary results that are
            // gone once the list is built.
            const std::vector<std::pair<const char*, DrawRect>> neighbours = {
                {"fade-in label", overlay.fadeInLabel->box.rect},
                {"fade-in handle", overlay.fadeInHandle->rect},
                {"fade-out label", overlay.fadeOutLabel->box.rect},
                {"fade-out handle", overlay.fadeOutHandle->rect},
                {"crossfade-in badge", layers.crossfadeInZone()->badge.box.rect},
                {"crossfade badge", layers.crossfadeZone()->badge.box.rect},
                {"stop-after badge",
                 OrvoLanePreviewLayout(state.inputs(), state.previews(), state.fadeEditor(), {600, 64}, tokens, metrics)
                     .stopAfterMark()
                     ->badge.rect},
            };
            for (const auto& [neighbour, box] : neighbours)
                EXPECT_FALSE(nameDrawnIn(inRow(box))) << "the name reaches into the " << neighbour;
            // The name stands, cut, between the two fades' labels.
            const double left = overlay.fadeInLabel->box.rect.maxX();
            const double right = overlay.fadeOutLabel->box.rect.x;
            // The other half of the rule: a row that left the name out altogether would pass the
            // checks above.
            EXPECT_TRUE(nameDrawnIn(inRow({left, 3, right - left, 10})));
        }
    }
}

// A tooltip exists just where the name was cut: not beside it, and not for a name that fits.
TEST(OrvoLaneRowViewTest, ACutFileNameIsReadInFullInItsTooltip) {
    // Asks the layout with the row's current state; the answer is empty when the name is shown
    // whole.
    const auto wholeFileName = [](RecordedRow& recorded) {
        QtTextMetrics metrics;
        const OrvoLaneRowState& state = recorded.row->state();
        return OrvoLanePreviewLayout(state.inputs(), state.previews(), state.fadeEditor(), {600, 64},
                                     DesignTokens(AppTheme::dark), metrics)
            .fileNameWholeText();
    };
    RecordedRow crowded(editableRow(crowdedLane(longFileName)));
    const auto whole = wholeFileName(crowded);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->text, longFileName);
    // The ruler over the area has no tip of its own there and hands the event on.
    const QPoint onName = QPointF(whole->area.midX(), whole->area.midY()).toPoint();
    // A help event carries the place both in the widget and on the screen. The area's boxes and
    // the ruler share one origin, so the point needs no shift.
    QHelpEvent help(QEvent::ToolTip, onName, crowded.area()->mapToGlobal(onName));
    QApplication::sendEvent(crowded.area(), &help);
    EXPECT_EQ(QToolTip::text().toStdString(), longFileName);
    // The tooltip is shared by the whole application, so it is taken down before anything else can
    // read it.
    QToolTip::hideText();
    // The ruler lies inside the preview view, which is the one that knows the tips.
    auto* preview = qobject_cast<OrvoLanePreviewView*>(crowded.area()->parentWidget());
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->toolTipAt({whole->area.maxX() + 4, whole->area.midY()}), QString()) << "beside the name";

    RecordedRow plain(editableRow(crowdedLane("02 Harbour Lights.wav")));
    EXPECT_FALSE(wholeFileName(plain)) << "a name shown whole has no tooltip";
}

// Accents over capitals rise above the label's box. The test paints the same label without a clip
// over a row that has no name, and the real row has to match it pixel for pixel within a small
// tolerance.
TEST(OrvoLaneRowViewTest, TheMarksOverTheCapitalsOfAFileNameAreDrawn) {
    const std::string name = "10 Řeka Čas Šumava Ústí Žár.wav";
    for (const AppTheme theme : themes) {
        SCOPED_TRACE(themeName(theme));
        const DesignTokens tokens(theme);
        OrvoLane lane = sampleLane();
        lane.fileName = name;
        RecordedRow named(sampleRow(lane), theme);
        lane.fileName.clear();
        RecordedRow unnamed(sampleRow(lane), theme);
        const QImage image = named.render(tokens);
        test::saveRender(image, std::string("lane-row-accented-file-name-") + themeName(theme));

        // The same label painted over the row without a name, its text unclipped.
        QtTextMetrics metrics;
        const OrvoLaneRowState& state = named.row->state();
        const std::optional<LaneLabel> label =
            OrvoLanePreviewLayout(state.inputs(), state.previews(), state.fadeEditor(), {600, 64}, tokens, metrics)
                .fileNameLabel();
        ASSERT_TRUE(label);
        // The reference below is painted from this label, so a shortened name would leave out some
        // of the accents under test.
        ASSERT_EQ(label->text.text, name) << "shown whole";
        const QImage without = unnamed.render(tokens);
        // The copy shares its pixels until it is painted on, then gets its own; `without` keeps
        // the empty row for the comparison.
        QImage expected = without;
        {
            // In a block of its own, so that painting has ended before the picture is saved and
            // read.
            QPainter painter(&expected);
            // The label counts from the area's left edge, the picture from the row's.
            painter.translate(areaLeft, 0);
            // A difference of more than 2 counts as a fault below, so the text has to be smoothed
            // here too.
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::TextAntialiasing);
            paintLaneFill(painter, label->box);
            paintDrawItem(painter, label->text);
        }
        test::saveRender(expected, std::string("lane-row-accented-file-name-unclipped-") + themeName(theme));

        const DrawRect& box = label->box.rect;
        // Reaches from the top of the row to 3 pt under the box, so accents above it and strokes
        // below it are both compared.
        const QRect around = QRectF(areaLeft + box.x, 0, box.width, box.maxY() + 3).toAlignedRect();
        // Checks the test itself: if the font kept its accents inside the box, clipping would
        // change nothing and the comparison would prove nothing.
        bool marksAboveTheBox = false;
        for (int y = 0; y < static_cast<int>(box.y); ++y)
            for (int x = around.left(); x <= around.right(); ++x)
                marksAboveTheBox =
                    marksAboveTheBox || !test::colorsClose(expected.pixelColor(x, y), without.pixelColor(x, y), 8);
        EXPECT_TRUE(marksAboveTheBox) << "the háčeks and čárkas reach over the box";
        int missing = 0;
        for (int y = around.top(); y <= around.bottom(); ++y)
            for (int x = around.left(); x <= around.right(); ++x)
                if (!test::colorsClose(image.pixelColor(x, y), expected.pixelColor(x, y), 2)) ++missing;
        EXPECT_EQ(missing, 0) << "pixels of the name drawn otherwise than unclipped";
    }
}

// Looks for text cut at the top or bottom of its line: each line is drawn at its own height and
// then taller, and the extra room must stay empty.
TEST(OrvoLaneRowViewTest, EachLineOfTheNameColumnHoldsTheMarksOfItsText) {
    OrvoLane lane = sampleLane();
    lane.title = "Řeka Čas Šumava Ústí Žár";
    lane.tagLine = "Žár Čas – Ústí Řeka";
    for (const AppTheme theme : themes) {
        SCOPED_TRACE(themeName(theme));
        const DesignTokens tokens(theme);
        RecordedRow recorded(sampleRow(lane), theme);
        test::saveRender(recorded.render(tokens), std::string("lane-row-accented-title-") + themeName(theme));
        OrvoLaneHeaderView* header = recorded.row->header();
        for (const auto& [name, line] : {std::pair{"title", header->titleLine()}, {"tag line", header->tagLine()}}) {
            // Made taller by whole points on both sides, the line draws its text at
            // the same place within it: nothing of the text lies beyond its height.
            const QColor background = test::opaque(tokens.trackHeaderBackground());
            // The line alone, without the header around it, so that nothing else can colour the
            // margins.
            const QImage laidOut = test::renderWidget(*line, background);
            constexpr int room = 10;
            // 10 pt more on either side move the text down by 10 in the picture.
            line->resize(line->width(), line->height() + 2 * room);
            const QImage taller = test::renderWidget(*line, background);
            // `beyond` counts coloured pixels in the added room, `otherwise` those that changed
            // within the old height. The second shows that the text really stayed at its place,
            // without which the first would mean little.
            int beyond = 0, otherwise = 0;
            for (int y = 0; y < taller.height(); ++y)
                for (int x = 0; x < taller.width(); ++x) {
                    const QColor pixel = taller.pixelColor(x, y);
                    // The first 10 rows and the last 10 are the added room. Row y in between
                    // belongs to row y − 10 of the first picture.
                    if (y < room || y >= room + laidOut.height())
                        beyond += !test::colorsClose(pixel, background, 1);
                    else
                        otherwise += !test::colorsClose(pixel, laidOut.pixelColor(x, y - room), 1);
                }
            EXPECT_EQ(beyond, 0) << name << ": pixels of the text beyond the line";
            EXPECT_EQ(otherwise, 0) << name << ": pixels drawn otherwise in the taller line";
        }
    }
}

// Builds the long texts below; the piece \xCC\x81 is one combining accent of two bytes, so 50,000
// of them make 100,000 bytes.
std::string repeated(const std::string& piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) text += piece;
    return text;
}

// Draws each long text twice, once as given and once already capped, and expects the same pixels
// and tooltips. A place that skipped the cap would show a difference.
TEST(OrvoLaneRowViewTest, TextsFromTheDocumentAreDrawnAsFarAsTheDisplayCapKeepsThem) {
    // One letter under 50,000 accents, and 100,000 letters: the row draws them,
    // and reads them in its tooltips, as it does the texts the cap leaves.
    const std::string accented = "a" + repeated("\xCC\x81", 50'000);
    const std::string letters = repeated("x", 100'000);
    const struct {
        const char* name;
        // A pointer to a member, so that one loop can put its text into any of the lane's fields.
        std::string OrvoLane::*field;
        std::string text;
    } cases[] = {
        {"file-name-of-accents", &OrvoLane::fileName, accented},
        {"file-name-of-letters", &OrvoLane::fileName, "02 " + letters + ".wav"},
        {"title-of-accents", &OrvoLane::title, accented},
        {"title-of-letters", &OrvoLane::title, letters},
        {"tag-line-of-accents", &OrvoLane::tagLine, accented},
        {"issue-of-accents", &OrvoLane::issue, "File missing: " + accented},
    };
    const DesignTokens tokens(AppTheme::dark);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OrvoLane lane = sampleLane();
        lane.*c.field = c.text;
        RecordedRow whole(editableRow(lane));
        // The first row has its own copy of the lane, so the same field can now take the capped
        // text.
        lane.*c.field = cappedForDisplay(c.text);
        RecordedRow capped(editableRow(lane));
        const QImage image = whole.render(tokens);
        test::saveRender(image, std::string("lane-row-long-text-") + c.name);
        const QImage expected = capped.render(tokens);
        // Compared without a tolerance: the same text drawn by the same code must give identical
        // pixels.
        int differing = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != expected.pixel(x, y)) ++differing;
        EXPECT_EQ(differing, 0) << "pixels";
        // Compared with == inside EXPECT_TRUE, so a failure does not print texts of up to 100,000
        // letters.
        EXPECT_TRUE(whole.row->titleLine()->toolTip() == capped.row->titleLine()->toolTip()) << "the title's tooltip";
        auto* preview = qobject_cast<OrvoLanePreviewView*>(whole.area()->parentWidget());
        auto* cappedPreview = qobject_cast<OrvoLanePreviewView*>(capped.area()->parentWidget());
        // One point near the start of the name and one in the middle of the area, where a long
        // name still reaches.
        for (const QPointF point : {QPointF(20, 8), QPointF(300, 8)})
            EXPECT_TRUE(preview->toolTipAt(point) == cappedPreview->toolTipAt(point)) << "tooltip at " << point.x();
    }
}

// Covers the colours that tell a row's states apart: the header's background and colour bar, the
// border while dragged, the insertion bar and the dimming of a skipped entry.
TEST(OrvoLaneRowViewTest, HeaderAndRowLayersFollowTheEntrysState) {
    struct Case {
        const char* name;
        std::function<void(OrvoLaneRowInputs&)> setUp;
        // Functions, not colours, because the tokens differ from theme to theme.
        std::function<RgbaColor(const DesignTokens&)> background;
        std::function<RgbaColor(const DesignTokens&)> bar;
    };
    const std::vector<Case> cases = {
        {"other",
         {},
         [](auto& t) { return t.trackHeaderBackground(); },
         [](auto& t) { return t.textSecondary().fadedTo(0.35); }},
        {"current", [](auto& row) { row.isCurrent = true; }, [](auto& t) { return t.surfaceSelected(); },
         [](auto& t) { return t.accent(); }},
        {"preselected", [](auto& row) { row.isPreselected = true; },
         [](auto& t) { return t.playlistNext().fadedTo(0.22); }, [](auto& t) { return t.playlistNext(); }},
    };
    for (const AppTheme theme : themes) {
        const DesignTokens tokens(theme);
        const QColor background = toQColor(tokens.timelineBackground()).rgb();
        for (const Case& testCase : cases) {
            SCOPED_TRACE(std::string(themeName(theme)) + " " + testCase.name);
            OrvoLaneRowInputs inputs = sampleRow();
            // Fills the header's lines, so that the probes are taken with its usual content in
            // place.
            inputs.lane.tagLine = "Anna – Sunrise";
            inputs.lane.gainCaption = "+2.0 dB";
            inputs.lane.captionIsWarning = true;
            if (testCase.setUp) testCase.setUp(inputs);
            RecordedRow recorded(inputs, theme);
            const QImage image = recorded.render(tokens);
            test::saveRender(image, std::string("lane-row-header-") + testCase.name + "-" + themeName(theme));
            const QColor headerColor = over(background, testCase.background(tokens));
            // A corner that neither the button nor the texts reach.
            EXPECT_TRUE(test::colorsClose(image.pixelColor(4, 4), headerColor));
            // The bar is 3 pt wide and begins at 8 + 26 + 8 = 42, so x 43 is its middle.
            EXPECT_TRUE(test::colorsClose(image.pixelColor(43, 32), over(headerColor, testCase.bar(tokens))));
            EXPECT_TRUE(test::colorsClose(image.pixelColor(43, 8), headerColor)) << "10 pt clear of the top";
        }

        // Reorder feedback: the dragged row's border and the insertion bar at the bottom edge.
        OrvoLaneRowInputs dragged = sampleRow();
        // The border is 2 pt wide: y 0 and 1 have the accent, y 2 the background again. At x 600
        // the probes are clear of the header.
        dragged.reorder.isSource = true;
        RecordedRow source(dragged, theme);
        const QImage sourceImage = source.render(tokens);
        EXPECT_TRUE(test::colorsClose(sourceImage.pixelColor(600, 0), test::opaque(tokens.accent())));
        EXPECT_TRUE(test::colorsClose(sourceImage.pixelColor(600, 1), test::opaque(tokens.accent())));
        EXPECT_TRUE(test::colorsClose(sourceImage.pixelColor(600, 2), background));
        OrvoLaneRowInputs target = sampleRow();
        target.reorder.insertion = VerticalEdge::bottom;
        RecordedRow insertion(target, theme);
        const QImage insertionImage = insertion.render(tokens);
        test::saveRender(insertionImage, std::string("lane-row-insertion-") + themeName(theme));
        EXPECT_TRUE(test::colorsClose(insertionImage.pixelColor(600, 61), test::opaque(tokens.accent())));
        EXPECT_TRUE(test::colorsClose(insertionImage.pixelColor(600, 59), background));

        // A skipped entry that is not current: the waveform area is dimmed as a whole.
        OrvoLaneRowInputs skipped = sampleRow();
        skipped.lane.isSkipped = true;
        RecordedRow dimmed(skipped, theme);
        const QImage dimmedImage = dimmed.render(tokens);
        test::saveRender(dimmedImage, std::string("lane-row-skipped-") + themeName(theme));
        // The dimming multiplies the peaks' own opacity, 0.4 × 0.35 = 0.14. At y 16 the peaks lie
        // alone, as the RMS begins at 22.4.
        EXPECT_TRUE(test::colorsClose(dimmedImage.pixelColor(atSeconds(120), 16),
                                      over(background, tokens.accent().withOpacity(0.4 * 0.35))));
    }
}

// Takes one widget through three states: current but still preparing, sounding, and chosen while
// another song sounds. Colours stand for the symbols: accent for play and for the caption, yellow
// for the speaker.
TEST(OrvoLaneRowViewTest, TheEntryWhoseSongIsBeingPreparedSaysSoAndShowsNoSoundYet) {
    for (const AppTheme theme : themes) {
        for (const AppLanguage language : {AppLanguage::english, AppLanguage::czech}) {
            // Switches the language for this round of the loop, before the row is built.
            const test::InterfaceLanguage interfaceLanguage(language);
            const std::string name = std::string(language == AppLanguage::czech ? "cs-" : "") + themeName(theme);
            SCOPED_TRACE(name);
            const DesignTokens tokens(theme);
            // The jump's entry is current and the transport plays on while its song is decoded.
            OrvoLaneRowInputs inputs = sampleRow();
            // The row counts as playing already, so preparing has to win over it in the button.
            inputs.isCurrent = inputs.isPlaying = inputs.isPreparing = true;
            RecordedRow recorded(inputs, theme);
            const QImage image = recorded.render(tokens);
            test::saveRender(image, "lane-row-preparing-" + name);
            OrvoLaneHeaderView* header = recorded.row->header();
            // The caption's position counts within the name column, hence the mapping to the row
            // from there.
            const QRect caption(header->nameColumn()->mapTo(recorded.row.get(), header->captionLine()->pos()),
                                header->captionLine()->size());
            EXPECT_TRUE(test::regionHolds(image, caption, test::opaque(tokens.accent()), 40)) << "the caption says so";
            // The number button (8 … 34 pt) shows the play symbol, not the sounding speaker.
            const QRect button(8, 19, 26, 26);
            EXPECT_TRUE(test::regionHolds(image, button, test::opaque(tokens.accent()), 40));
            // Yellow would say that the song can be heard, which is not so yet.
            EXPECT_FALSE(test::regionHolds(image, button, test::opaque(tokens.meterYellow()), 40));

            // Once the song sounds, the row looks as any playing row does.
            inputs.isPreparing = false;
            // The same row gets the new inputs, so this also shows that the preparing look goes
            // away again.
            recorded.show(inputs);
            const QImage sounding = recorded.render(tokens);
            EXPECT_FALSE(test::regionHolds(sounding, caption, test::opaque(tokens.accent()), 40));
            EXPECT_TRUE(test::regionHolds(sounding, button, test::opaque(tokens.meterYellow()), 40));

            // An entry chosen while another one sounds is not current: it keeps its
            // number, and its caption says that its song is being prepared.
            OrvoLaneRowInputs chosen = sampleRow();
            // Neither current nor playing: the caption alone may take the accent here.
            chosen.isPreparing = true;
            recorded.show(chosen);
            const QImage waiting = recorded.render(tokens);
            test::saveRender(waiting, "lane-row-preparing-chosen-" + name);
            EXPECT_TRUE(test::regionHolds(waiting, caption, test::opaque(tokens.accent()), 40));
            EXPECT_FALSE(test::regionHolds(waiting, button, test::opaque(tokens.accent()), 40)) << "no play symbol";
            EXPECT_FALSE(test::regionHolds(waiting, button, test::opaque(tokens.meterYellow()), 40));
        }
    }
}

// A skipped entry has its waveform area dimmed, but the message about a song that cannot play has
// to stay readable, so the chip is expected at full strength in both cases.
TEST(OrvoLaneRowViewTest, ASongThatCannotPlayShowsItsIssueOverItsWaveformEvenWhenSkipped) {
    const char* issues[] = {"File missing: 02 Harbour Lights.wav", "Chybí soubor: 02 Harbour Lights.wav"};
    for (const AppTheme theme : themes) {
        for (const char* issue : issues) {
            for (const bool skipped : {false, true}) {
                SCOPED_TRACE(std::string(themeName(theme)) + " " + issue + (skipped ? " skipped" : ""));
                const DesignTokens tokens(theme);
                OrvoLane lane = sampleLane();
                lane.issue = issue;
                lane.isSkipped = skipped;
                OrvoLaneRowInputs inputs = sampleRow(lane);
                // Said outright, because the dimming applies to skipped entries that are not
                // current.
                inputs.isCurrent = false;
                RecordedRow recorded(inputs, theme);
                const QImage image = recorded.render(tokens);
                // Compares pointers, which is enough here as `issue` is itself an element of the
                // array.
                test::saveRender(image, std::string("lane-row-issue-") + (issue == issues[1] ? "cs-" : "") +
                                            (skipped ? "skipped-" : "") + themeName(theme));
                // The chip in the waveform's top-left corner, on the danger colour, never dimmed.
                const QColor chip = test::blended(tokens.danger().fadedTo(0.92), tokens.timelineBackground());
                EXPECT_TRUE(test::regionHolds(image, QRect(areaLeft + 40, 6, 20, 3), chip, 12));
                EXPECT_TRUE(
                    test::regionHolds(image, QRect(areaLeft + 6, 5, 200, 20), test::opaque(tokens.textOnDanger()), 40))
                    << "its text";
            }
        }
    }
}

// Follows one drag through its stages: preview alone while the button is down, one report at the
// release, and the preview gone a turn later.
TEST(OrvoLaneRowViewTest, ATrimDragPreviewsEverywhereAndReachesTheOwnerOnceAtMouseUp) {
    RecordedRow recorded(editableRow());
    QWidget* area = recorded.area();
    // The trim end handle (3:48, x 570 in the area) dragged 70 pt to the left, to 3:20.
    QTest::mousePress(area, Qt::LeftButton, {}, QPoint(570, 40));
    // Two moves under one press, so that a report made during the drag would show up in `trims`.
    QTest::mouseMove(area, QPoint(540, 40));
    QTest::mouseMove(area, QPoint(500, 40));
    QApplication::processEvents();
    // The handle was taken right on its time, x 570, so the pointer's place is the new one: 500 /
    // 2.5 = 200 s.
    EXPECT_EQ(recorded.row->state().previews().trimEnd, 200);
    EXPECT_TRUE(recorded.trims.empty()) << "nothing reaches the owner during the drag";
    const DesignTokens tokens;
    // Rendered with the button still down, so the moved handle can come from the preview alone.
    const QImage during = recorded.render(tokens);
    test::saveRender(during, "lane-row-trim-drag");
    EXPECT_TRUE(test::colorsClose(during.pixelColor(atSeconds(200) - 4, 61), test::opaque(tokens.meterYellow())))
        << "the end handle follows the drag";

    QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(500, 40));
    QApplication::processEvents();
    // The start side is empty, which leaves the owner's trim start alone.
    EXPECT_EQ(recorded.trims, (std::vector<Pair>{{std::nullopt, 200}}));
    EXPECT_EQ(recorded.row->state().previews().trimEnd, 200) << "kept until the owner's new trims can arrive";
    recorded.queue.runDue();
    EXPECT_FALSE(recorded.row->state().previews().trimEnd);
    // A drag that began on a handle must not move the playhead as well.
    EXPECT_TRUE(recorded.scrubs.empty());
}

// Runs a drag of the fade-in and then a double-click on the fade-out in one row, so the list of
// reports at the end shows the order in which they came.
TEST(OrvoLaneRowViewTest, AFadeDragReachesTheOwnerOnceAtMouseUpAndADoubleClickOpensTheEditor) {
    OrvoLane lane = sampleLane();
    lane.fadeInSeconds = 6; // the handle's hit point lies 4 pt inside its end, at x 49
    lane.fadeOutSeconds = 10;
    RecordedRow recorded(editableRow(lane));
    QWidget* area = recorded.area();
    QTest::mousePress(area, Qt::LeftButton, {}, QPoint(49, 6));
    QTest::mouseMove(area, QPoint(60, 6));
    QTest::mouseMove(area, QPoint(74, 6));
    // Pressed 4 pt to the right of the fade's end, the drag keeps that distance: pointer at 74,
    // end at 70, which is 28 s, and 28 − 12 = 16.
    EXPECT_EQ(recorded.row->state().previews().fadeIn, 16) << "0:12 + 16 s at x 70";
    test::saveRender(recorded.render(DesignTokens()), "lane-row-fade-drag");
    QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(74, 6));
    EXPECT_EQ(recorded.fades, (std::vector<Pair>{{16, std::nullopt}}));
    recorded.queue.runDue();
    // No new lane is handed over, so the row is back at its stored 6 s once the preview goes.
    EXPECT_FALSE(recorded.row->state().previews().fadeIn);

    // A double-click on the fade-out handle (3:38, drawn left of x 545) opens the editor above it.
    // Its first click, like any click on a handle, hands the unchanged length back.
    test::doubleClick(area, QPoint(541, 6));
    LanePopover* popover = recorded.row->fadeEditorPopover();
    ASSERT_NE(popover, nullptr);
    EXPECT_TRUE(popover->isVisible());
    const QPoint handleTop = area->mapToGlobal(QPoint(541, 0)); // the middle of its top edge
    // QRect::bottom() is the last row inside the popover, so one more gives its lower edge, which
    // has to touch the top of the handle.
    EXPECT_EQ(popover->geometry().bottom() + 1, handleTop.y());
    // Centring on whole points may be off by a little.
    EXPECT_NEAR(popover->geometry().center().x(), handleTop.x(), 2);
    auto* field = popover->findChild<QLineEdit*>("fadeLength");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), "10.0");
    field->setText("3");
    // Takes the 3 away again, so the field is empty when "3,5" is typed. The comma is accepted as
    // a decimal sign and the length arrives as 3.5.
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, "3,5");
    QTest::keyClick(field, Qt::Key_Return);
    // Three reports: the drag, the unchanged 10 s from the first click of the double-click, and
    // the typed length.
    EXPECT_EQ(recorded.fades, (std::vector<Pair>{{16, std::nullopt}, {std::nullopt, 10}, {std::nullopt, 3.5}}));
    EXPECT_EQ(recorded.row->fadeEditorPopover(), nullptr) << "the row closes the popover";
    EXPECT_FALSE(recorded.row->state().fadeEditor());
}

// Makes the same drag on both kinds of row; where the row is not current, it must have no effect
// at all, not even on the trims.
TEST(OrvoLaneRowViewTest, OnlyTheCurrentRowPassesAScrubOn) {
    for (const bool current : {false, true}) {
        SCOPED_TRACE(current ? "current" : "not current");
        OrvoLaneRowInputs inputs = sampleRow();
        inputs.isCurrent = current;
        inputs.playheadSeconds = 100;
        RecordedRow recorded(inputs);
        test::drag(recorded.area(), QPoint(300, 30), QPoint(350, 30));
        QApplication::processEvents();
        if (current) {
            // Six reports for one drag: the start, a move for each of the helper's four steps, and
            // the end.
            ASSERT_EQ(recorded.scrubs.size(), 6u);
            EXPECT_EQ(recorded.scrubs.front(), TimelineScrubEvent::began());
            // The press at x 300 is at 2:00, yet the scrub starts from the playhead's 1:40: the
            // drag moves it by its own distance, 50 / 2.5 = 20 s, and does not jump to the
            // pointer.
            EXPECT_EQ(recorded.scrubs.back(), TimelineScrubEvent::ended(120)) << "the playhead moved 50 pt from 1:40";
        } else {
            EXPECT_TRUE(recorded.scrubs.empty());
        }
        EXPECT_TRUE(recorded.trims.empty());
    }
}

// The same rules as for the state alone, now through real widgets, which adds the question of who
// gets the click: while the list selects, a layer over the row has to take it before buttons and
// handles do.
TEST(OrvoLaneRowViewTest, ClicksFollowTheSelectionTable) {
    struct Case {
        const char* name;
        std::function<void(OrvoLaneRowInputs&)> setUp;
        std::function<void(OrvoLaneRow&)> click;
        std::vector<std::string> calls;
    };
    // Clicks land on whatever lies on top at a point of the row, as the pointer's would.
    const auto clickAt = [](QPoint point, Qt::KeyboardModifiers modifiers) {
        return [point, modifiers](OrvoLaneRow& row) {
            // Looked up at the moment of the click. Sending the event to a known button would pass
            // by the layer that covers it while selecting.
            QWidget* target = row.childAt(point);
            // Leaves this lambda and not the test, which is also why the lambda returns nothing.
            ASSERT_NE(target, nullptr);
            QTest::mouseClick(target, Qt::LeftButton, modifiers, target->mapFrom(&row, point));
        };
    };
    // The number button spans 8 to 34 and the skip button 172 to 194, so 21 and 183 are their
    // middles. The waveform point lies right on the trim start, where a click let through would
    // reach a handle.
    const QPoint number(21, 32), caption(60, 44), skip(183, 32), waveform(atSeconds(12), 40);
    const auto onNumber = [&](Qt::KeyboardModifiers modifiers) { return clickAt(number, modifiers); };
    const auto onName = [&](Qt::KeyboardModifiers modifiers) { return clickAt(caption, modifiers); };
    const auto onWaveform = [&](Qt::KeyboardModifiers modifiers) { return clickAt(waveform, modifiers); };
    const auto playing = [](OrvoLaneRowInputs& row) { row.isCurrent = row.isPlaying = true; };
    const auto paused = [](OrvoLaneRowInputs& row) { row.isCurrent = true; };
    const auto selecting = [](OrvoLaneRowInputs& row) { row.selection = false; };
    const std::vector<Case> cases = {
        {"number button", {}, onNumber(Qt::NoModifier), {"select"}},
        {"number button with Ctrl", {}, onNumber(Qt::ControlModifier), {"toggleSelected"}},
        {"number button with Shift", {}, onNumber(Qt::ShiftModifier), {"selectRange"}},
        {"number button with Shift and Ctrl", {}, onNumber(Qt::ShiftModifier | Qt::ControlModifier), {"selectRange"}},
        {"number button of the playing entry with Ctrl", playing, onNumber(Qt::ControlModifier), {}},
        {"name column", {}, onName(Qt::NoModifier), {}},
        {"name column with Ctrl", {}, onName(Qt::ControlModifier), {"toggleSelected"}},
        {"name column of the paused current entry with Ctrl", paused, onName(Qt::ControlModifier), {"toggleSelected"}},
        {"name column of the playing entry with Shift", playing, onName(Qt::ShiftModifier), {}},
        {"skip button", {}, clickAt(skip, Qt::NoModifier), {"toggleSkipped"}},
        {"skip button of the current entry", paused, clickAt(skip, Qt::NoModifier), {}},
        {"selecting: the waveform", selecting, onWaveform(Qt::NoModifier), {"toggleSelected"}},
        {"selecting: the waveform with Ctrl", selecting, onWaveform(Qt::ControlModifier), {"toggleSelected"}},
        {"selecting: the waveform with Shift", selecting, onWaveform(Qt::ShiftModifier), {"selectRange"}},
        {"selecting: the number button", selecting, onNumber(Qt::NoModifier), {"toggleSelected"}},
        {"selecting: the playing entry",
         [&](OrvoLaneRowInputs& row) {
             playing(row);
             selecting(row);
         },
         onWaveform(Qt::NoModifier),
         {}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        OrvoLaneRowInputs inputs = sampleRow();
        if (testCase.setUp) testCase.setUp(inputs);
        RecordedRow recorded(inputs);
        testCase.click(*recorded.row);
        QApplication::processEvents();
        EXPECT_EQ(recorded.calls, testCase.calls);
        EXPECT_TRUE(recorded.trims.empty()) << "a click while selecting reaches no handle";
        // Says something about current rows alone, whose skip button has to be disabled.
        EXPECT_FALSE(recorded.row->skipButton()->isEnabled() && inputs.isCurrent);
    }

    OrvoLaneRowInputs selected = sampleRow();
    // True means selecting with this entry marked, the one case in which the tint is drawn.
    selected.selection = true;
    RecordedRow recorded(selected);
    EXPECT_EQ(recorded.row->makeContextMenu(), nullptr) << "no context menu while selecting";
    const QImage image = recorded.render(DesignTokens());
    test::saveRender(image, "lane-row-selected");
    // At y 6 no envelope lies under the tint, so it blends with the plain background.
    EXPECT_TRUE(
        test::colorsClose(image.pixelColor(atSeconds(120), 6), over(toQColor(DesignTokens().timelineBackground()).rgb(),
                                                                    DesignTokens().accent().withOpacity(0.14))));
}

// Ends a rename by the keys and by a focus change in a real window, and checks that one name at
// most comes out and that the title is back in the field's place.
TEST(OrvoLaneRowViewTest, ARenameReportsOnceHoweverItEnds) {
    struct Case {
        const char* name;
        std::function<void(RecordedRow&, QLineEdit* other)> end;
        std::vector<std::string> names;
    };
    const std::vector<Case> cases = {
        {"Return",
         [](RecordedRow& row, QLineEdit*) { QTest::keyClick(row.row->nameField(), Qt::Key_Return); },
         {"Sunrise (live)"}},
        {"Escape", [](RecordedRow& row, QLineEdit*) { QTest::keyClick(row.row->nameField(), Qt::Key_Escape); }, {}},
        {"a click into another control",
         [](RecordedRow&, QLineEdit* other) { other->setFocus(Qt::MouseFocusReason); },
         {"Sunrise (live)"}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Declared before the row, so it is destroyed after it.
        QWidget window;
        RecordedRow recorded;
        // The row and the other field need a common window, or the focus could not pass from one
        // to the other.
        recorded.row->setParent(&window);
        // The window owns it as its parent and deletes it.
        auto* other = new QLineEdit(&window);
        other->setGeometry(0, 70, 100, 20);
        window.resize(rowWidth, 100);
        window.show();
        window.activateWindow();
        // Focus works in the active window alone, so the checks below would be meaningless without
        // it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

        test::doubleClick(recorded.row->titleLine(), QPoint(10, 5));
        QLineEdit* field = recorded.row->nameField();
        ASSERT_TRUE(field->isVisible());
        EXPECT_FALSE(recorded.row->titleLine()->isVisible());
        EXPECT_EQ(field->text(), "Sunrise");
        recorded.queue.runDue(); // the focus is asked for on the next turn
        EXPECT_TRUE(field->hasFocus());
        // Moves the cursor to the end and drops any selection; otherwise the typed text could
        // replace the name.
        field->end(false);
        QTest::keyClicks(field, " (live)");
        testCase.end(recorded, other);
        QApplication::processEvents();
        EXPECT_EQ(recorded.names, testCase.names);
        EXPECT_FALSE(field->isVisible());
        EXPECT_TRUE(recorded.row->titleLine()->isVisible());
        // Takes the row out of the window again, so that the fixture is its one owner.
        recorded.row->setParent(nullptr);
    }
}

// Renames twice in the same row, first without typing and then with it. If the field held the
// shortened title that is drawn, leaving it would hand that back and lose the rest.
TEST(OrvoLaneRowViewTest, TheRenameFieldHoldsTheWholeTitleAndKeepsItWithoutTyping) {
    // A title of 300 characters and a letter with nine marks, both drawn
    // shortened: Return, or a click elsewhere, without typing renames nothing;
    // typing renames.
    const struct {
        const char* name;
        std::string title;
    } titles[] = {
        {"300 characters", repeated("Harbour Lights ", 20)},
        {"nine marks on a letter", "Cafe" + repeated("\xCC\x81\xCC\x96", 4) + "\xCC\x81 noir"},
    };
    const struct {
        const char* name;
        std::function<void(QLineEdit* field, QLineEdit* other)> end;
    } ends[] = {
        {"Return", [](QLineEdit* field, QLineEdit*) { QTest::keyClick(field, Qt::Key_Return); }},
        {"a click into another control", [](QLineEdit*, QLineEdit* other) { other->setFocus(Qt::MouseFocusReason); }},
    };
    for (const auto& title : titles) {
        for (const auto& end : ends) {
            SCOPED_TRACE(std::string(title.name) + ", " + end.name);
            QWidget window;
            OrvoLaneRowInputs inputs = sampleRow();
            inputs.lane.title = title.title;
            RecordedRow recorded(inputs);
            recorded.row->setParent(&window);
            auto* other = new QLineEdit(&window);
            other->setGeometry(0, 70, 100, 20);
            window.resize(rowWidth, 100);
            window.show();
            window.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

            // One whole rename: opens the field, checks its text, types, ends it in the way under
            // test and sees the field go.
            const auto rename = [&](const std::string& typed) {
                test::doubleClick(recorded.row->titleLine(), QPoint(10, 5));
                QLineEdit* field = recorded.row->nameField();
                // The field must hold the title as stored, not as drawn.
                EXPECT_EQ(field->text().toStdString(), title.title);
                recorded.queue.runDue();
                EXPECT_TRUE(field->hasFocus());
                field->end(false);
                // An empty text sends no keys.
                QTest::keyClicks(field, QString::fromStdString(typed));
                end.end(field, other);
                QApplication::processEvents();
                EXPECT_FALSE(field->isVisible());
            };
            rename("");
            EXPECT_EQ(recorded.names, std::vector<std::string>{}) << "nothing typed, nothing renamed";
            // No new title was handed over after the first round, so the field opens with the old
            // one again and the result is that title with the addition.
            rename(" (live)");
            EXPECT_EQ(recorded.names, std::vector<std::string>{title.title + " (live)"});
            recorded.row->setParent(nullptr);
        }
    }
}

// Reads the menu's entries without opening it on screen, triggers some of them, and follows the
// tags popover until it is closed from outside.
TEST(OrvoLaneRowViewTest, ContextMenuAndTagsPopover) {
    OrvoLaneRowInputs inputs = sampleRow();
    inputs.lane.tags = {{"artist", "Anna"}, {"title", "Sunrise"}};
    RecordedRow recorded(inputs);
    recorded.row->show();
    // The caller owns the menu. It can be triggered directly, with no pointer and no nested event
    // loop.
    std::unique_ptr<QMenu> menu = recorded.row->makeContextMenu();
    ASSERT_NE(menu, nullptr);
    std::vector<std::pair<std::string, bool>> entries;
    // The separator is one of the actions, so the indices below count it: 3 shows the tags, 5
    // removes.
    for (QAction* action : menu->actions())
        entries.emplace_back(action->isSeparator() ? "—" : action->text().toStdString(), action->isEnabled());
    EXPECT_EQ(entries, (std::vector<std::pair<std::string, bool>>{{"Play now", true},
                                                                  {"Rename", true},
                                                                  {"Skip the song in this set", true},
                                                                  {"Show tags…", true},
                                                                  {"—", true},
                                                                  {"Remove from the playlist", true}}));
    menu->actions()[3]->trigger();
    QApplication::processEvents();
    LanePopover* tags = recorded.row->tagsPopover();
    ASSERT_NE(tags, nullptr);
    EXPECT_TRUE(tags->isVisible());
    EXPECT_NE(dynamic_cast<OrvoTagsView*>(tags->content()), nullptr);
    // The header is 300 pt wide, so the popover begins where the waveform does.
    EXPECT_EQ(tags->geometry().left(), recorded.row->mapToGlobal(QPoint(300, 0)).x()) << "beside the header";
    // Closed as a click elsewhere would do it. The row has to learn of it, drop its pointer and
    // clear the state, or the tags would still count as shown.
    tags->close();
    QApplication::processEvents();
    EXPECT_EQ(recorded.row->tagsPopover(), nullptr);
    EXPECT_FALSE(recorded.row->state().showsTags());

    menu->actions()[0]->trigger();
    // The same menu serves again; the separator stands at 4, which makes the removal 5.
    menu->actions()[5]->trigger();
    QApplication::processEvents();
    EXPECT_EQ(recorded.calls, (std::vector<std::string>{"play", "remove"}));
}

// The caption takes the place of the absent line, so its distance from the title is the same 3 pt
// the tag line had.
TEST(OrvoLaneRowViewTest, AnEmptyTagLineIsLeftOutAndTheCaptionMovesUp) {
    OrvoLaneRowInputs inputs = sampleRow();
    inputs.lane.tagLine = "Anna – Sunrise";
    RecordedRow recorded(inputs);
    OrvoLaneHeaderView* header = recorded.row->header();
    ASSERT_TRUE(header->tagLine()->isVisible());
    // Noted now, because the next inputs lay the header out anew.
    const int captionWithTagLine = header->captionLine()->y();
    // QRect::bottom() is the title's last row, so 1 leads to its lower edge and 3 more are the
    // gap.
    EXPECT_EQ(header->tagLine()->y(), header->titleLine()->geometry().bottom() + 1 + 3) << "3 pt apart";
    inputs.lane.tagLine.clear();
    recorded.show(inputs);
    EXPECT_FALSE(header->tagLine()->isVisible());
    EXPECT_LT(header->captionLine()->y(), captionWithTagLine);
    EXPECT_EQ(header->captionLine()->y(), header->titleLine()->geometry().bottom() + 1 + 3);
}

// The fader works in linear gain, where 1 is 0 dB, and follows new inputs without being made
// again.
TEST(OrvoLaneRowViewTest, TheFaderShowsTheSongsGainUnderTheRowNumber) {
    OrvoLaneRowInputs inputs = sampleRow();
    inputs.lane.volume = 0.5;
    RecordedRow recorded(inputs);
    VolumeFaderControl* fader = recorded.row->fader();
    ASSERT_NE(fader, nullptr);
    EXPECT_EQ(fader->linearGain(), 0.5);
    // 10 pt from the right end of the header: 300 − 10 − 88 = 202.
    EXPECT_EQ(fader->geometry(), QRect(202, 0, 88, 64));
    inputs.lane.volume = 2;
    recorded.show(inputs);
    // A fader made anew here would lose a drag in progress.
    EXPECT_EQ(recorded.row->fader(), fader) << "the same entry keeps its fader";
    EXPECT_EQ(fader->linearGain(), 2);
}

// Goes through the click twice for each key, once on the track with the gain at +10 dB and once on
// the thumb after a drag, since a click on the thumb could also be taken for the start of another
// drag.
TEST(OrvoLaneRowViewTest, ACtrlClickOnTheFaderSetsZeroDecibels) {
    // Window managers take Alt with the mouse, so Ctrl does it; an Alt-click that arrives still does.
    for (const Qt::KeyboardModifier key : {Qt::ControlModifier, Qt::AltModifier}) {
        OrvoLaneRowInputs inputs = sampleRow();
        // About 3.16 in linear gain, well away from the 1.0 expected after the click.
        inputs.lane.volume = std::pow(10.0, 10.0 / 20); // +10 dB
        RecordedRow recorded(inputs);
        VolumeFaderControl* fader = recorded.row->fader();
        // The fader does not take edits at once, so the click has to wait until it does.
        ASSERT_TRUE(QTest::qWaitFor([&] { return fader->interaction().acceptsUserEdits(); }));
        SystemSlider* slider = fader->slider();
        QTest::mouseClick(slider, Qt::LeftButton, key, QPoint(slider->width() / 4, slider->height() / 2));
        ASSERT_FALSE(recorded.volumes.empty()) << key;
        // The last report is the one that counts, and it has to be exactly 1.0 wherever on the
        // slider the click fell.
        EXPECT_EQ(recorded.volumes.back(), 1.0) << key;

        // Dragged down and let go, the gain handed back: a click on the thumb itself.
        inputs.lane.volume = 1;
        // Hands the gain back as the owner would, so the thumb stands at 0 dB before the drag.
        recorded.show(inputs);
        const QPoint thumb = test::sliderThumbCentre(*slider);
        test::drag(slider, thumb, thumb - QPoint(20, 0));
        inputs.lane.volume = recorded.volumes.back();
        recorded.show(inputs);
        // Makes sure that the drag did lower the gain; otherwise the return to 1.0 below would
        // show nothing.
        ASSERT_LT(inputs.lane.volume, 0.5) << key;
        // Until the fader has finished the drag, a click could still be counted as part of it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !fader->interaction().isDraggingSlider(); }));
        // Leaves just the reports of the next click, of which there must be exactly one.
        recorded.volumes.clear();
        QTest::mouseClick(slider, Qt::LeftButton, key, test::sliderThumbCentre(*slider));
        EXPECT_EQ(recorded.volumes, std::vector<double>{1.0}) << key;
    }
}

// The column keeps its width whatever the title's length, and the tooltip gives the text back in
// full.
TEST(OrvoLaneRowViewTest, ALongTitleIsCutInItsColumnAndReadInFullInTheTooltip) {
    OrvoLane lane = sampleLane();
    lane.title = "04 Harbour Lights at the End of the Long Pier (Extended Live Version)";
    RecordedRow recorded(sampleRow(lane));
    test::saveRender(recorded.render(DesignTokens(AppTheme::dark)), "lane-row-long-title-dark");
    OrvoLaneHeaderView* header = recorded.row->header();
    // The name column has what the 300 pt header leaves: 300 − 8 − 26 − 8 − 3 − 8 − 8 − 22 − 8 − 88 − 10.
    EXPECT_EQ(header->nameColumn()->geometry(), QRect(53, 0, 111, 64));
    // The title takes the whole column, so it is cut at the column's edge and not before.
    EXPECT_EQ(header->titleLine()->width(), 111);
    // The tooltip ends in a line of its own that tells how to rename.
    EXPECT_EQ(header->titleLine()->toolTip().toStdString(), lane.title + "\nDouble-click to rename");
}

// Drags from two places, the header's bare margin and the name column, which handles clicks of its
// own and has to let a plain drag through.
TEST(OrvoLaneRowViewTest, ADragOnTheHeaderReportsReorderOffsets) {
    std::vector<double> offsets;
    int ended = 0;
    OrvoLaneRowInputs inputs = sampleRow();
    inputs.reorder.onChanged = [&](double offset) { offsets.push_back(offset); };
    inputs.reorder.onEnded = [&] { ++ended; };
    RecordedRow recorded(inputs);
    // From the colour bar's margin down by 96 pt, in four steps.
    test::drag(recorded.row->header(), QPoint(48, 20), QPoint(48, 116));
    // 96 pt in four steps are 24 pt each, counted from the press.
    EXPECT_EQ(offsets, (std::vector<double>{24, 48, 72, 96}));
    EXPECT_EQ(ended, 1);
    // Upwards this time, from y 40 to 10, so the last offset is −30.
    test::drag(recorded.row->header()->nameColumn(), QPoint(20, 40), QPoint(20, 10));
    EXPECT_EQ(offsets.back(), -30) << "the name column passes plain drags on";
    EXPECT_EQ(ended, 2);
    // The release at the end of a drag must not count as a click.
    EXPECT_TRUE(recorded.calls.empty());
}

using RowEdit = std::function<void(OrvoLaneRowInputs&)>;

/// Steps that change each layer of the waveform area in turn; `step` makes one of
/// a name and an edit of the row's inputs.
std::vector<test::RepaintStep> waveformAreaSteps(const std::function<test::RepaintStep(std::string, RowEdit)>& step) {
    // The edits add up: each step starts from what the one before left behind, so their order
    // matters. The countdown, for one, needs the 8 s zone set before it, which begins at 3:40, and
    // then a playhead at 3:36.5. Moving or dropping a step changes what the later ones test.
    return {
        step("current", [](auto& row) { row.isCurrent = true; }),
        step("playing",
             [](auto& row) {
                 row.isPlaying = true;
                 row.playheadSeconds = 20;
             }),
        step("the playhead moves", [](auto& row) { row.playheadSeconds = 20.4; }),
        step("a crossfade zone", [](auto& row) { row.lane.crossfadeZoneSeconds = 8; }),
        step("the countdown starts", [](auto& row) { row.playheadSeconds = 216.5; }),
        step("the countdown runs", [](auto& row) { row.playheadSeconds = 217.9; }),
        step("crossfading", [](auto& row) { row.isCrossfading = true; }),
        step("the next song is current",
             [](auto& row) {
                 // The crossfade still runs while the row has given up being current, so a line
                 // for the outgoing song takes over from the playhead.
                 row.isCurrent = row.isPlaying = false;
                 row.outgoingSeconds = 226;
             }),
        step("the outgoing line moves", [](auto& row) { row.outgoingSeconds = 226.5; }),
        step("the crossfade ends",
             [](auto& row) {
                 row.isCrossfading = false;
                 row.outgoingSeconds.reset();
             }),
        step("an issue", [](auto& row) { row.lane.issue = "File missing: sunrise.wav"; }),
        step("another issue", [](auto& row) { row.lane.issue = "Could not read sunrise.wav"; }),
        step("the issue clears", [](auto& row) { row.lane.issue.clear(); }),
        step("trims",
             [](auto& row) {
                 // These trims stay to the end. The drag in the row's own steps counts on the end
                 // at 200 s, which is x 500.
                 row.lane.trimStartSeconds = 30;
                 row.lane.trimEndSeconds = 200;
             }),
        step("fades",
             [](auto& row) {
                 row.lane.fadeInSeconds = 6;
                 row.lane.fadeOutSeconds = 10;
             }),
        step("a crossfade in", [](auto& row) { row.lane.crossfadeInSeconds = 4; }),
        step("stop after", [](auto& row) { row.lane.stopsAfter = true; }),
        step("another file", [](auto& row) { row.lane.fileName = "sunrise (live at the Lucerna).flac"; }),
        step("a quieter waveform",
             [](auto& row) {
                 // Both envelopes come from the same waveform, with peaks of 0.5 and an RMS of
                 // 0.2, so both shrink and the old, taller shape has to be cleared away.
                 const auto quiet = test::steadyWaveform(0.5f, 0.2f);
                 row.lane.peaks = LaneEnvelope::peaksOf(quiet);
                 row.lane.rms = LaneEnvelope::rmsOf(quiet);
             }),
        step("skipped", [](auto& row) { row.lane.isSkipped = true; }),
        step("skipped with an issue", [](auto& row) { row.lane.issue = "File missing: sunrise.wav"; }),
        step("back in the set", [](auto& row) { row.lane.isSkipped = false; }),
        step("no fade callback", [](auto& row) { row.onFade = nullptr; }),
        step("fades editable again",
             [](auto& row) { row.onFade = [](std::optional<double>, std::optional<double>) {}; }),
    };
}

// Runs the shared steps and then those for the header, the overlay and a live drag on one and the
// same row, and expects the list of mismatches to stay empty.
TEST(OrvoLaneRowViewTest, EveryLayerRepaintsWhereItChanged) {
    const DesignTokens dark;
    OrvoLaneRowInputs inputs = editableRow();
    RecordedRow recorded(inputs);
    QWidget* area = recorded.area();
    // Each step changes the inputs as the list would hand them over.
    const auto step = [&](std::string name, RowEdit edit) {
        // The edit is moved into the step, but `inputs` and `recorded` are held by reference, so
        // the steps must run before this test returns.
        return test::RepaintStep{std::move(name), [&, edit = std::move(edit)] {
                                     edit(inputs);
                                     recorded.show(inputs);
                                 }};
    };
    std::vector<test::RepaintStep> steps = waveformAreaSteps(step);
    const std::vector<test::RepaintStep> rowSteps = {
        step("names and gain",
             [](auto& row) {
                 // The shared steps end with an issue set, so it is taken away first.
                 row.lane.issue.clear();
                 row.lane.title = "Sunrise over the Vltava";
                 row.lane.tagLine = "Anna – Sunrise";
                 row.lane.gainCaption = "+2.0 dB";
                 row.lane.captionIsWarning = true;
             }),
        step("quieter", [](auto& row) { row.lane.volume = 0.5; }),
        step("preselected", [](auto& row) { row.isPreselected = true; }),
        step("skipped",
             [](auto& row) {
                 row.isPreselected = false;
                 row.lane.isSkipped = true;
             }),
        step("selecting",
             [](auto& row) {
                 row.lane.isSkipped = false;
                 row.selection = false;
             }),
        step("selected", [](auto& row) { row.selection = true; }),
        step("dragged",
             [](auto& row) {
                 // Ends the selecting, so that the layer over the row is gone before the drag
                 // steps follow.
                 row.selection.reset();
                 row.reorder.isSource = true;
             }),
        step("a drop below it",
             [](auto& row) {
                 row.reorder.isSource = false;
                 row.reorder.insertion = VerticalEdge::bottom;
             }),
        step("moved up",
             [](auto& row) {
                 row.reorder.insertion.reset();
                 row.index = 1;
             }),
        {"a trim end dragged",
         [&] {
             // The trim end handle (3:20, x 500 in the area) to 2:40.
             QTest::mousePress(area, Qt::LeftButton, {}, QPoint(500, 40));
             // The press, the moves and the release are spread over separate steps, so the row is
             // also compared in the middle of the drag.
             QTest::mouseMove(area, QPoint(460, 40));
             QTest::mouseMove(area, QPoint(400, 40));
         }},
        {"released", [&] { QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(400, 40)); }},
        {"the preview cleared", [&] { recorded.queue.runDue(); }},
        {"light theme", [&] { recorded.row->setTokens(DesignTokens(AppTheme::light)); }},
    };
    // Appended, as the row's steps build on the inputs that the shared ones leave.
    steps.insert(steps.end(), rowSteps.begin(), rowSteps.end());
    EXPECT_THAT(
        test::repaintMismatches(*recorded.row, toQColor(dark.timelineBackground()).rgb(), "lane-row-repaints", steps),
        testing::IsEmpty());
    // 400 / 2.5 = 160 s. Had the press missed the handle, the drag steps would have changed
    // nothing and passed all the same.
    EXPECT_EQ(recorded.trims, (std::vector<Pair>{{std::nullopt, 160}})) << "the drag took place";
}

TEST(OrvoLaneRowViewTest, TheWaveformAreaAloneRepaintsEveryLayerWhereItChanged) {
    // The row repaints its overlay, and so everything under it, on every change but a
    // moving playhead: the area's own choice of places shows only on its own.
    test::ManualMainQueue queue;
    // Declared before the view that is built on it, so it outlives the view.
    OrvoLaneRowState state(queue.post());
    OrvoLaneRowInputs inputs = editableRow();
    state.setInputs(inputs);
    OrvoLanePreviewView preview(state);
    // The area's share of the row, 900 − 300 = 600 pt, which keeps the scale of 2.5 pt a second.
    preview.resize(rowWidth - areaLeft, 64);
    preview.refresh();
    const auto step = [&](std::string name, RowEdit edit) {
        return test::RepaintStep{std::move(name), [&, edit = std::move(edit)] {
                                     edit(inputs);
                                     // The state first and then the view, since refresh() has to
                                     // find the new values there.
                                     state.setInputs(inputs);
                                     preview.refresh();
                                 }};
    };
    std::vector<test::RepaintStep> steps = waveformAreaSteps(step);
    // A change of theme goes straight to the view and leaves the row's state alone.
    steps.push_back({"light theme", [&] { preview.setTokens(DesignTokens(AppTheme::light)); }});
    EXPECT_THAT(test::repaintMismatches(preview, toQColor(DesignTokens().timelineBackground()).rgb(),
                                        "lane-waveform-area-repaints", steps),
                testing::IsEmpty());
}

} // namespace
} // namespace cadenzio
