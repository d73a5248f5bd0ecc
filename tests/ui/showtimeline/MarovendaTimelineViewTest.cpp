#include "ui/showtimeline/qt/MarovendaTimelineView.hpp"

#include "core/automation/AutomationEvaluator.hpp"
#include "core/text/Format.hpp"
#include "support/SongFixtures.hpp"
#include "ui/drawing/ViewClock.hpp"
#include "ui/drawing/qt/DrawListButton.hpp"
#include "ui/faders/qt/VolumeFaderControl.hpp"
#include "ui/lanes/qt/RulerScrubView.hpp"
#include "ui/showtimeline/MarovendaTimelineLayout.hpp"
#include "ui/showtimeline/ShowTimelineFixtures.hpp"
#include "ui/showtimeline/qt/MarovendaRulerRow.hpp"
#include "ui/showtimeline/qt/MarovendaTrackHeaderView.hpp"
#include "ui/showtimeline/qt/MarovendaTrackLaneView.hpp"
#include "ui/showtimeline/qt/MarovendaTrackRow.hpp"
#include "ui/showtimeline/qt/SymbolIconButton.hpp"
#include "ui/support/PixelProbes.hpp"
#include "ui/support/RenderOutput.hpp"
#include "ui/support/ViewProbe.hpp"
#include "ui/theme/SystemColors.hpp"
#include "ui/timeline/AutomationLaneGeometry.hpp"
#include "ui/timeline/MarkerPalette.hpp"
#include "ui/timeline/qt/TrackAutomationLaneEditorView.hpp"
#include "ui/timeline/qt/TrackAutomationToggleButton.hpp"
#include "ui/timeline/qt/TrackTimelineScrollView.hpp"
#include "ui/timeline/qt/WaveformMediaCaptionOverlayView.hpp"
#include "ui/tracks/TrackMenuTesting.hpp"
#include "ui/tracks/qt/TrackNameField.hpp"
#include "ui/tracks/qt/TrackRowContextMenuView.hpp"

#include <QContextMenuEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace cadenzio {
namespace {

namespace Layout = MarovendaTimelineLayout;

/// The show song in a 1600 × 900 window, with a host that records what the view
/// reports and applies the click alignments and moved clips to the song.
struct ShownShow {
    test::ShowSong show;
    MarovendaTimelineView view;
    std::vector<std::string> calls;
    std::vector<std::pair<Uuid, double>> offsets;
    int alignments = 0;

    explicit ShownShow(AppTheme theme = AppTheme::dark) {
        MarovendaTimeline& timeline = show.timeline;
        const auto record = [this](std::string call) { calls.push_back(std::move(call)); };
        const auto named = [this](const Uuid& id) {
            for (const TrackDefinition& track : show.timeline.song.tracks)
                if (track.id == id) return track.name;
            return std::string("?");
        };
        timeline.onSelectTrack = [=](const Uuid& id) { record("select " + named(id)); };
        timeline.onEditMIDI = [=](const Uuid& id) { record("edit MIDI " + named(id)); };
        timeline.onToggleMute = [=](const Uuid& id, bool muted) {
            record("mute " + named(id) + (muted ? " on" : " off"));
        };
        timeline.onToggleVolumeAutomation = [=](const Uuid& id) { record("volume curve " + named(id)); };
        timeline.onAddTrack = [=](TrackKind kind) { record("add " + std::string(kind.rawValue())); };
        timeline.onImportMarovenda = [=] { record("import multitrack"); };
        timeline.onAutomationAddPoint = [=](const Uuid& id, AutomatableParameter parameter, double, double) {
            record("add point " + named(id) + " " + std::string(parameter.rawValue()));
        };
        timeline.onTrimInteractionBegan = [=] { record("trim began"); };
        timeline.onTrimInteractionEnded = [=] { record("trim ended"); };
        timeline.onTrimCommit = [=](std::optional<double> start, std::optional<double> end) {
            record("trim " + (start ? formatFixed(*start, 3) : std::string("none")) + " " +
                   (end ? formatFixed(*end, 3) : std::string("none")));
        };
        timeline.onMoveMarker = [=, this](const Uuid& id, double seconds) {
            for (const SongMarker& marker : show.timeline.song.markers)
                if (marker.id == id) record("move " + marker.name + " " + formatFixed(seconds, 3));
        };
        timeline.onEditMarker = [=, this](const std::optional<Uuid>& id, double) {
            for (const SongMarker& marker : show.timeline.song.markers)
                if (id && marker.id == *id) record("edit marker " + marker.name);
        };
        timeline.onSetTrackOffset = [this](const Uuid& id, double offset) { offsets.emplace_back(id, offset); };
        timeline.onAlignClick = [this](const Uuid& id, const ClickSettings& settings,
                                       const std::vector<SongMarker>& markers) {
            ++alignments;
            for (TrackDefinition& track : show.timeline.song.tracks)
                if (track.id == id) track.click = settings;
            show.timeline.song.markers = markers;
            view.setTimeline(show.timeline);
        };
        view.setTokens(DesignTokens(theme));
        view.resize(1600, 900);
        view.setTimeline(show.timeline);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    /// The x of a song time in the view.
    double x(double seconds) const {
        return Layout::headerWidth + view.laneWidth() * seconds / test::ShowSong::seconds;
    }
    /// The top of a row in the view, as scrolled now.
    int rowTop(int index) const { return view.row(index)->mapTo(&view, QPoint(0, 0)).y(); }
    QImage grab() { return view.grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

TEST(MarovendaTimelineViewTest, ASixtyFourTrackShowSongRendersAtItsGeometryAndScrolls) {
    for (const AppTheme theme : allAppThemes) {
        SCOPED_TRACE(std::string(rawValue(theme)));
        const DesignTokens tokens(theme);
        ShownShow shown(theme);
        const test::ShowSong& show = shown.show;
        MarovendaTimelineView& view = shown.view;
        const QImage image = shown.grab();
        test::saveRender(image, "show-timeline-" + std::string(rawValue(theme)));

        // The frame: a 40 pt ruler (the song has click settings), 1 pt under it, 65 pt rows.
        ASSERT_EQ(view.rowCount(), test::ShowSong::trackCount);
        EXPECT_EQ(view.rulerRow()->height(), 40);
        EXPECT_EQ(shown.rowTop(0), 41);
        EXPECT_EQ(shown.rowTop(5), 41 + 5 * 65);
        const int laneWidth = static_cast<int>(view.laneWidth());
        EXPECT_EQ(view.row(0)->lane()->geometry(), QRect(360, 0, laneWidth, 64));
        EXPECT_EQ(view.rulerRow()->rulerRect().width(), laneWidth) << "the ruler is exactly as wide as the lanes";

        const QColor background = test::opaque(tokens.timelineBackground());
        const QColor shade = test::over(background, tokens.laneShade());
        const auto at = [&](double x, int y) { return image.pixelColor(static_cast<int>(std::floor(x)), y); };
        EXPECT_TRUE(test::colorsClose(at(200, 40), test::over(background, Layout::separatorColor(tokens))));
        EXPECT_TRUE(
            test::colorsClose(at(320, 5), test::over(background, tokens.trackHeaderBackground().fadedTo(0.85))));

        // An empty lane: the shade inside the trim, shaded further before the trim start.
        const int spare = shown.rowTop(show.emptyMono) + 3;
        EXPECT_TRUE(test::colorsClose(at(shown.x(300), spare), shade));
        EXPECT_TRUE(test::colorsClose(at(365, spare), test::over(shade, RgbaColor{0, 0, 0, 0.55})));
        EXPECT_TRUE(test::colorsClose(at(shown.x(590), spare), test::over(shade, RgbaColor{0, 0, 0, 0.55})))
            << "after the trim end too";
        // The selected row is tinted.
        const QColor tinted = test::over(test::over(background, Layout::selectedRowTint(tokens)), tokens.laneShade());
        EXPECT_TRUE(test::colorsClose(at(shown.x(500), shown.rowTop(show.bass) + 2), tinted));
        // The waveform: dimmed and undimmed peaks and RMS laid over each other in the track's colour.
        QColor wave = shade;
        for (const double opacity : {0.16, 0.38, 0.40, 0.95}) wave = test::over(wave, tokens.accent().fadedTo(opacity));
        EXPECT_TRUE(test::colorsClose(at(shown.x(300), shown.rowTop(show.drums) + 32), wave, 4));
        // The playhead at 95 s across the rows.
        EXPECT_TRUE(test::colorsClose(at(std::ceil(shown.x(95) - 1), spare), test::opaque(tokens.playhead())));
        EXPECT_TRUE(test::colorsClose(at(std::ceil(shown.x(95) - 1), 20), test::opaque(tokens.playhead())))
            << "and the ruler";

        // The ruler: the marker line of "Verse" at 60 s and the green trim tab at 12 s.
        EXPECT_TRUE(test::colorsClose(at(shown.x(60), 34), test::opaque(MarkerPalette::color(1))));
        EXPECT_TRUE(test::colorsClose(at(shown.x(12) + 4, 35), test::opaque(tokens.meterGreen())));

        // The headers: the muted vocal's red button and the click track's teal bar.
        EXPECT_TRUE(
            test::colorsClose(at(333, shown.rowTop(show.vocal) + 23),
                              test::over(test::opaque(tokens.trackHeaderBackground()), tokens.danger().fadedTo(0.2))));
        EXPECT_TRUE(test::colorsClose(at(27, shown.rowTop(show.click) + 32), test::opaque(systemTeal(theme))));
        EXPECT_TRUE(
            test::colorsClose(at(27, shown.rowTop(show.emptyMono) + 32),
                              test::over(test::opaque(tokens.trackHeaderBackground()),
                                         tokens.textSecondary().fadedTo(theme == AppTheme::light ? 0.65 : 0.4))))
            << "a track without media has a faint bar";
        // The issue badge and the click grid's lines.
        const QRect badge(shown.x(14), shown.rowTop(show.vocal) + 6, 60, 14);
        EXPECT_TRUE(test::regionHolds(image, badge, test::over(shade, tokens.danger().fadedTo(0.92)), 40));
        const QRect grid(shown.x(200), shown.rowTop(show.click) + 20, 40, 10);
        EXPECT_TRUE(test::regionHolds(image, grid, test::over(shade, systemTeal(theme).fadedTo(0.85)), 40));

        // Scrolled to the bottom, the last rows show; an update keeps the position.
        QScrollBar* bar = view.trackList()->verticalScrollBar();
        bar->setValue(bar->maximum());
        const int last = test::ShowSong::trackCount - 1;
        EXPECT_EQ(shown.rowTop(last), 41 + 65 * last - bar->maximum());
        EXPECT_LT(shown.rowTop(last), 900 - 65);
        view.setTimeline(show.timeline);
        EXPECT_EQ(bar->value(), bar->maximum());
        const QImage bottom = shown.grab();
        test::saveRender(bottom, "show-timeline-scrolled-" + std::string(rawValue(theme)));
        EXPECT_TRUE(test::colorsClose(bottom.pixelColor(27, shown.rowTop(last) + 32), test::opaque(tokens.accent())));
    }
}

/// The steps of `test::drag` from a press to 10 pt further right (2, 5, 7, 10), as
/// the lane sees them: after the 3 pt the alignment waits for, the seconds each
/// adds at `rate` seconds per point.
double draggedSeconds(double rate, const std::vector<int>& steps = {2, 5, 7, 10}) {
    double delta = 0;
    int last = 0;
    for (const int step : steps) {
        if (step < 3) continue;
        delta += rate * (step - last);
        last = step;
    }
    return delta;
}

/// The time of the beat nearest to a time, the earlier of two equally near.
double nearestBeat(const ClickSettings& settings, const std::vector<SongMarker>& markers, double seconds) {
    double best = seconds;
    bool found = false;
    for (const ClickTick& tick : ClickGrid::ticks(settings, markers, test::ShowSong::seconds)) {
        if (tick.kind == ClickTick::Kind::subdivision) continue;
        if (!found || std::abs(tick.seconds - seconds) < std::abs(best - seconds)) best = tick.seconds;
        found = true;
    }
    return best;
}

TEST(MarovendaTimelineViewTest, ClickGridDragsChangeTheClickAsTheCoresGridMathsSays) {
    ShownShow shown;
    MarovendaTrackLaneView* lane = shown.view.row(test::ShowSong::click)->lane();
    const Uuid clickID = shown.show.id(test::ShowSong::click);
    const double duration = test::ShowSong::seconds;
    const double perPoint = duration / shown.view.laneWidth();
    const auto settings = [&] { return *shown.view.timeline().song.tracks[test::ShowSong::click].click; };
    const auto markers = [&] { return shown.view.timeline().song.markers; };
    const auto timeAt = [&](int x) { return duration * x / shown.view.laneWidth(); };

    // A plain drag of 10 pt moves the whole grid of segment 0 by 10 pt of the timeline.
    {
        const ClickSettings before = settings();
        const std::vector<SongMarker> beforeMarkers = markers();
        const int press = 103;
        const ClickGrid::GridEdit expected =
            ClickGrid::shifted(before, beforeMarkers, ClickGrid::segmentIndex(before, beforeMarkers, timeAt(press)),
                               draggedSeconds(perPoint));
        test::drag(lane, {press, 32}, {press + 10, 32});
        EXPECT_EQ(shown.alignments, 1);
        EXPECT_EQ(settings(), expected.settings);
        EXPECT_EQ(markers(), expected.markers);
        const double grabbed = nearestBeat(before, beforeMarkers, timeAt(press));
        EXPECT_DOUBLE_EQ(*shown.view.clickAlign().anchor(clickID), grabbed + draggedSeconds(perPoint));
    }
    // With Ctrl, 1 ms per point.
    {
        const ClickSettings before = settings();
        const ClickGrid::GridEdit expected =
            ClickGrid::shifted(before, markers(), 0, draggedSeconds(ClickAlignDrag::fineSecondsPerPoint));
        test::drag(lane, {150, 32}, {160, 32}, Qt::ControlModifier);
        EXPECT_EQ(settings(), expected.settings);
    }
    // A Shift-drag of a distant beat changes the tempo and keeps the aligned beat.
    {
        const ClickSettings before = settings();
        const std::vector<SongMarker> beforeMarkers = markers();
        const int press = static_cast<int>(shown.view.laneWidth() * 250 / duration);
        const double anchor = *shown.view.clickAlign().anchor(clickID);
        const double grab = nearestBeat(before, beforeMarkers, timeAt(press));
        const auto expected =
            ClickGrid::stretched(before, beforeMarkers, 0, anchor, grab, grab + draggedSeconds(perPoint));
        ASSERT_TRUE(expected);
        test::drag(lane, {press, 32}, {press + 10, 32}, Qt::ShiftModifier);
        EXPECT_EQ(settings(), expected->settings);
        EXPECT_NE(settings().bpm, before.bpm);
    }
    // In the segment of the tempo change, the marker that starts it moves.
    {
        const ClickSettings before = settings();
        const std::vector<SongMarker> beforeMarkers = markers();
        const int press = static_cast<int>(shown.view.laneWidth() * 350 / duration);
        const ClickGrid::GridEdit expected = ClickGrid::shifted(before, beforeMarkers, 1, draggedSeconds(perPoint));
        test::drag(lane, {press, 32}, {press + 10, 32});
        EXPECT_EQ(markers(), expected.markers);
        EXPECT_NE(markers()[3].timeSeconds, beforeMarkers[3].timeSeconds);
        EXPECT_EQ(settings(), before);
    }
    // A drag back to where it began reports nothing; a press without 3 pt of travel neither.
    const int reported = shown.alignments;
    test::drag(lane, {400, 32}, {400, 32});
    QTest::mousePress(lane, Qt::LeftButton, {}, {500, 32});
    QTest::mouseMove(lane, {502, 32});
    QTest::mouseRelease(lane, Qt::LeftButton, {}, {502, 32});
    EXPECT_EQ(shown.alignments, reported);

    // While a drag runs the lane shows the preview and its label; render it to look at.
    QTest::mousePress(lane, Qt::LeftButton, {}, {600, 32});
    QMouseEvent move(QEvent::MouseMove, QPointF(640, 32), lane->mapToGlobal(QPointF(640, 32)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(lane, &move);
    ASSERT_TRUE(shown.view.clickAlign().preview(clickID));
    EXPECT_EQ(shown.view.clickAlign().preview(clickID)->label,
              format("%+.0f ms", {draggedSeconds(perPoint, {40}) * 1000}));
    const QImage dragging = lane->grab().toImage();
    test::saveRender(dragging, "show-timeline-click-drag");
    QMouseEvent back(QEvent::MouseMove, QPointF(600, 32), lane->mapToGlobal(QPointF(600, 32)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(lane, &back);
    QTest::mouseRelease(lane, Qt::LeftButton, {}, {600, 32});
    EXPECT_EQ(shown.alignments, reported) << "dragged back to where it began";
    EXPECT_FALSE(shown.view.clickAlign().preview());
}

TEST(MarovendaTimelineViewTest, LaneClicksClipDragsAndMenusReachTheHost) {
    ShownShow shown;
    const test::ShowSong& show = shown.show;
    const auto lane = [&](int index) { return shown.view.row(index)->lane(); };
    const auto laneX = [&](double seconds) { return static_cast<int>(shown.view.laneWidth() * seconds / 600); };

    // A click away from the trims and the playhead selects; with a curve shown it adds a point instead.
    QTest::mouseClick(lane(show.drums), Qt::LeftButton, {}, {laneX(300), 20});
    QTest::mouseClick(lane(show.bass), Qt::LeftButton, {}, {laneX(200), 20});
    // The empty hint of a MIDI lane opens its editor; that of an audio lane does nothing.
    QTest::mouseClick(lane(show.emptyMIDI), Qt::LeftButton, {}, {laneX(300), 32});
    QTest::mouseClick(lane(show.emptyMono), Qt::LeftButton, {}, {laneX(300), 32});
    EXPECT_EQ(shown.calls, (std::vector<std::string>{"select Drums", "add point Bass volume", "edit MIDI Spare MIDI"}));

    // A clip dragged 20 pt right moves its file by 20 pt of the timeline; with Ctrl a tenth of it.
    const double perPoint = 600 / shown.view.laneWidth();
    const Uuid keys = show.id(show.keys);
    test::drag(lane(show.keys), {laneX(300), 32}, {laneX(300) + 20, 32});
    ASSERT_EQ(shown.offsets.size(), 1u);
    EXPECT_EQ(shown.offsets[0].first, keys);
    EXPECT_DOUBLE_EQ(shown.offsets[0].second, 12.5 + 20 * perPoint);
    EXPECT_TRUE(shown.view.clipDrag().isSettling(keys));
    // The host's new media end ends the settling.
    MarovendaTimeline moved = shown.view.timeline();
    moved.song.tracks[show.keys].mediaOffsetSeconds = shown.offsets[0].second;
    moved.mediaEndSeconds[keys] = 600 + shown.offsets[0].second;
    shown.view.setTimeline(moved);
    EXPECT_FALSE(shown.view.clipDrag().isSettling(keys));
    test::drag(lane(show.keys), {laneX(300), 32}, {laneX(300) + 20, 32}, Qt::ControlModifier);
    ASSERT_EQ(shown.offsets.size(), 2u);
    EXPECT_DOUBLE_EQ(shown.offsets[1].second, shown.offsets[0].second + 2 * perPoint);

    // The lane's menu resets the file's position.
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(laneX(300), 32),
                              lane(show.keys)->mapToGlobal(QPoint(laneX(300), 32)));
    QApplication::sendEvent(lane(show.keys), &request);
    QMenu* menu = lane(show.keys)->findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(test::menuLines(*menu), std::vector<std::string>{"Reset the position of the file"});
    EXPECT_TRUE(test::chooseMenuItem(menu, "Reset the position of the file"));
    EXPECT_EQ(shown.offsets.back(), std::pair(keys, 0.0));

    // A trim end dragged in a lane: a preview for every lane, one commit at the end.
    shown.calls.clear();
    const int trimEnd = laneX(580);
    test::drag(lane(show.drums), {trimEnd, 32}, {trimEnd - 40, 32});
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    ASSERT_EQ(shown.calls.size(), 3u);
    EXPECT_EQ(shown.calls[0], "trim began");
    EXPECT_TRUE(shown.calls[1].starts_with("trim none 5")) << shown.calls[1];
    EXPECT_EQ(shown.calls[2], "trim ended");
    EXPECT_FALSE(shown.view.state().previewTrimEndSeconds());
}

TEST(MarovendaTimelineViewTest, AnAutomationPointUnderTheMediaCaptionIsDrawnOverItAndGrabbed) {
    for (const AppTheme theme : allAppThemes) {
        SCOPED_TRACE(std::string(rawValue(theme)));
        const DesignTokens tokens(theme);
        ShownShow shown(theme);
        test::ShowSong& show = shown.show;
        MarovendaTrackLaneView* lane = shown.view.row(show.bass)->lane();
        ASSERT_TRUE(lane->caption()->isVisible());
        ASSERT_TRUE(lane->automationEditor()->isVisible());
        // A point in the middle of the "Bass.wav 48 kHz" caption.
        const QRect caption = lane->caption()->geometry();
        const AutomationLaneGeometry geometry{{shown.view.laneWidth(), 64}, test::ShowSong::seconds};
        const QPoint under(caption.x() + caption.width() * 3 / 5, caption.center().y());
        const Uuid pointID = Uuid::random();
        show.track(show.bass).automation[0].changePoints([&](std::vector<AutomationPoint>& points) {
            points.push_back(
                {pointID, geometry.seconds(under.x()), geometry.storedValue(under.y(), AutomatableParameter::volume)});
        });
        std::vector<Uuid> moved;
        show.timeline.onAutomationMovePoint = [&](const Uuid&, AutomatableParameter, const Uuid& point, double,
                                                  double) { moved.push_back(point); };
        shown.view.setTimeline(show.timeline);

        const QImage image = shown.grab();
        test::saveRender(
            image.copy(QRect(lane->mapTo(&shown.view, QPoint(0, 0)), QSize(420, 64))).scaled(QSize(1260, 192)),
            "show-timeline-point-under-caption-" + std::string(rawValue(theme)));
        const QPoint centre = lane->mapTo(&shown.view, under);
        EXPECT_TRUE(test::colorsClose(image.pixelColor(centre), test::opaque(tokens.automationVolume()), 6))
            << "the point's dot shows over the caption";
        EXPECT_TRUE(
            test::colorsClose(image.pixelColor(centre + QPoint(3, 0)), test::opaque(tokens.automationVolume()), 6));

        // A real drag from the point reaches the automation editor: the point moves.
        test::drag(lane, under, under + QPoint(0, 12));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !moved.empty(); })) << "the lane posts its reports";
        EXPECT_EQ(moved.back(), pointID);
    }
}

TEST(MarovendaTimelineViewTest, TheRulerAndTheHeadersReachTheHost) {
    ShownShow shown;
    const test::ShowSong& show = shown.show;
    RulerScrubView* ruler = shown.view.rulerRow()->scrubView();
    ASSERT_TRUE(ruler->isVisible());
    const auto rulerX = [&](double seconds) {
        return static_cast<int>(std::round(shown.view.laneWidth() * seconds / 600));
    };

    // A double click on the "Verse" marker edits it; a drag of "Chorus" moves it once, at the end.
    test::doubleClick(ruler, {rulerX(60), 30});
    test::drag(ruler, {rulerX(150), 30}, {rulerX(150) + 50, 30});
    QCoreApplication::processEvents();
    ASSERT_EQ(shown.calls.size(), 3u);
    EXPECT_EQ(shown.calls[0], "move Verse 60.000") << "the first press of the double click, not moved";
    EXPECT_EQ(shown.calls[1], "edit marker Verse");
    EXPECT_TRUE(shown.calls[2].starts_with("move Chorus 1")) << shown.calls[2];
    EXPECT_TRUE(shown.view.state().previewMarkerTimes().empty());

    // The header's controls.
    shown.calls.clear();
    MarovendaTrackHeaderView* vocal = shown.view.row(show.vocal)->header();
    QTest::mouseClick(vocal->muteButton(), Qt::LeftButton);
    QTest::mouseClick(shown.view.row(show.drums)->header()->volumeToggle(), Qt::LeftButton);
    // 64 tracks: no kind can be added, but a multitrack can still be imported.
    const std::vector<SymbolIconButton*>& buttons = shown.view.rulerRow()->buttons();
    for (int kind = 0; kind < 7; ++kind) EXPECT_FALSE(buttons[kind]->isEnabled()) << kind;
    EXPECT_EQ(buttons[6]->toolTip().toStdString(), "Add click track \u2013 already in this song");
    EXPECT_EQ(buttons[0]->opacity(), 0.3);
    QTest::mouseClick(buttons[0], Qt::LeftButton);
    QTest::mouseClick(buttons[7], Qt::LeftButton);
    EXPECT_EQ(shown.calls, (std::vector<std::string>{"mute Vocal off", "volume curve Drums", "import multitrack"}));

    // A rename in progress ends when another track is selected by its colour bar.
    shown.calls.clear();
    test::doubleClick(vocal->nameField()->label(), {5, 5});
    EXPECT_EQ(shown.view.state().editingTrackNameID(), show.id(show.vocal));
    MarovendaTrackHeaderView* keys = shown.view.row(show.keys)->header();
    QTest::mouseClick(keys, Qt::LeftButton, {}, keys->colorBarRect().center().toPoint());
    EXPECT_FALSE(shown.view.state().editingTrackNameID());
    EXPECT_EQ(shown.calls, (std::vector<std::string>{"select Vocal", "select Keys"}))
        << "the double click's first click selected the vocal";

    // The fader of a track whose volume curve is shown follows the curve as the playhead moves,
    // also when the host hands over all its values again; the rows stay.
    MarovendaTrackRow* row = shown.view.row(show.bass);
    MarovendaTimeline moved = shown.view.timeline();
    moved.playheadSeconds = 200;
    shown.view.setTimeline(moved);
    EXPECT_EQ(shown.view.row(show.bass), row);
    EXPECT_EQ(shown.view.timeline().playheadSeconds, 200);
    const TrackDefinition& bass = show.track(show.bass);
    EXPECT_DOUBLE_EQ(shown.view.row(show.bass)->header()->fader()->linearGain(),
                     AutomationEvaluator::value(200, bass.automation[0], bass.mix.volume));
    EXPECT_EQ(shown.view.row(show.drums)->header()->fader()->linearGain(), 1) << "no curve shown: the track's volume";
}

TEST(MarovendaTimelineViewTest, OnATrackHeaderCtrlClickOpensTheMenuAndAMiddleClickSetsTheFaderToZeroDecibels) {
    ShownShow shown;
    const test::ShowSong& show = shown.show;
    std::vector<double> volumes;
    MarovendaTimeline timeline = shown.view.timeline();
    timeline.onVolumeChange = [&](const Uuid&, double gain) { volumes.push_back(gain); };
    timeline.song.tracks[show.drums].mix.volume = 0.5;
    shown.view.setTimeline(timeline);
    MarovendaTrackHeaderView* header = shown.view.row(show.drums)->header();
    VolumeFaderControl* fader = header->fader();
    ASSERT_TRUE(QTest::qWaitFor([&] { return fader->interaction().acceptsUserEdits(); }));
    QWidget* slider = fader->slider();
    const QPoint point(slider->width() / 4, slider->height() / 2);

    // Ctrl-click anywhere on the header, the fader too, opens the track's menu.
    QTest::mouseClick(slider, Qt::LeftButton, Qt::ControlModifier, point);
    const auto* overlay = header->findChild<TrackRowContextMenuView*>();
    ASSERT_NE(overlay, nullptr);
    ASSERT_NE(overlay->openMenu(), nullptr);
    overlay->openMenu()->close();
    EXPECT_TRUE(volumes.empty());
    // So 0 dB is a middle click there.
    QTest::mouseClick(slider, Qt::MiddleButton, {}, point);
    EXPECT_EQ(volumes, std::vector<double>{1.0});
}

TEST(MarovendaTimelineViewTest, VideoStripsTheirPlaceholderAndTheLanesHelpTexts) {
    // A 120 s song on lanes 540 pt wide: a 30 s film 10 s in with frames, another still loading.
    MarovendaTimeline timeline;
    timeline.song = testing::makeSong(120, {test::showTrack("Film", TrackKind::video, "media/film.mov"),
                                            test::showTrack("Loading", TrackKind::video, "media/other.mov"),
                                            test::showTrack("Lights", TrackKind::midi, "media/lights.mid"),
                                            test::showTrack("LTC", TrackKind::timecodeLTC),
                                            test::showTrack("Vocal", TrackKind::audioMono, "media/vocal.wav")});
    std::vector<TrackDefinition>& tracks = timeline.song.tracks;
    tracks[0].mediaDurationSeconds = 30;
    tracks[0].mediaOffsetSeconds = 10;
    tracks[4].mediaOffsetSeconds = 0.35;
    timeline.videoMediaDurationSeconds[tracks[1].id] = 30;
    timeline.videoFilmstrips[tracks[0].id] = test::filmstripFrames(6);
    timeline.waveforms[tracks[2].id] = std::vector<float>(60, 0.6f);
    timeline.waveforms[tracks[4].id] = test::envelopeOf(1, 500);
    timeline.trackIssues[tracks[4].id] = "File missing";
    for (const AppTheme theme : allAppThemes) {
        const DesignTokens tokens(theme);
        MarovendaTimelineView view;
        view.setTokens(tokens);
        view.resize(900, 460);
        view.setTimeline(timeline);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        ASSERT_EQ(view.laneWidth(), 540) << "all rows fit: no scroller";
        const QImage image = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
        test::saveRender(image, "show-timeline-media-" + std::string(rawValue(theme)));
        // The loading film's indicator turns with the view clock only.
        QTest::qWait(250);
        EXPECT_TRUE(view.grab().toImage().convertToFormat(QImage::Format_RGB32) == image);
        const double held = ViewClock::seconds();
        ViewClock::holdForTesting(held + 0.1);
        EXPECT_FALSE(view.grab().toImage().convertToFormat(QImage::Format_RGB32) == image);
        ViewClock::holdForTesting(held);
        const auto rowTop = [&](int index) { return view.row(index)->mapTo(&view, QPoint(0, 0)).y(); };

        // The film: 135 pt of frames from x = 45; nothing before it.
        const QColor shade = test::over(test::opaque(tokens.timelineBackground()), tokens.laneShade());
        EXPECT_TRUE(test::colorsClose(image.pixelColor(360 + 40, rowTop(0) + 32), shade));
        EXPECT_FALSE(test::colorsClose(image.pixelColor(360 + 60, rowTop(0) + 32), shade)) << "a frame";
        EXPECT_TRUE(test::colorsClose(image.pixelColor(360 + 185, rowTop(0) + 32), shade)) << "after the film";
        // The film still loading: a faint pink box of the same width, at the lane's start.
        const QColor pinkBox = test::over(shade, systemPink(theme).fadedTo(0.08));
        EXPECT_TRUE(test::colorsClose(image.pixelColor(360 + 2, rowTop(1) + 32), pinkBox, 2));
        EXPECT_TRUE(test::colorsClose(image.pixelColor(360 + 140, rowTop(1) + 32), shade, 2));

        const auto help = [&](int index, QPointF at) { return view.row(index)->lane()->toolTipAt(at).toStdString(); };
        EXPECT_EQ(help(2, {200, 32}), "MIDI");
        EXPECT_EQ(help(3, {200, 32}), "LTC");
        EXPECT_EQ(help(4, {10, 10}), "File missing \u2013 not played.");
        EXPECT_EQ(help(4, {535, 10}), "The file starts later. Drag to move.");
        EXPECT_EQ(help(4, {200, 50}), "");
    }
}

TEST(MarovendaTimelineViewTest, TheOffsetBadgeStandsLeftOfTheTrimEndWhereItIsReadWhole) {
    for (const AppTheme theme : allAppThemes) {
        SCOPED_TRACE(std::string(rawValue(theme)));
        const DesignTokens tokens(theme);
        ShownShow shown(theme);
        MarovendaTrackLaneView* lane = shown.view.row(shown.show.keys)->lane();
        const QImage image = shown.grab();
        const QPoint origin = lane->mapTo(&shown.view, QPoint(0, 0));
        const int trimEnd = static_cast<int>(shown.x(580));
        test::saveRender(image.copy(QRect(trimEnd - 160, origin.y(), 200, 30)).scaled(800, 120),
                         "show-timeline-offset-badge-" + std::string(rawValue(theme)));
        // The badge's box, unshaded, just left of the trim end's line; beyond the line only the shade.
        const QColor box = test::opaque(tokens.surfaceElevated());
        EXPECT_TRUE(test::regionHolds(image, QRect(trimEnd - 9, origin.y() + 5, 3, 3), box, 12));
        EXPECT_FALSE(test::regionHolds(image, QRect(trimEnd + 3, origin.y() + 5, 20, 12), box, 12));
        // Its text is whole: the help names the drag only.
        const QPointF inside(trimEnd - origin.x() - 20, 10);
        EXPECT_EQ(lane->toolTipAt(inside).toStdString(), "The file starts later. Drag to move.");
    }
}

TEST(MarovendaTimelineViewTest, NothingIsDrawnOutsideTheRoundedCorners) {
    const QColor behind(255, 0, 255);
    for (const AppTheme theme : allAppThemes) {
        SCOPED_TRACE(std::string(rawValue(theme)));
        // On its own and inside a host that fills the area behind it.
        ShownShow alone(theme);
        alone.view.resize(900, 460);
        QWidget host;
        host.resize(920, 480);
        MarovendaTimelineView inside(&host);
        inside.setTokens(DesignTokens(theme));
        inside.setGeometry(10, 10, 900, 460);
        inside.setTimeline(alone.show.timeline);
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        const QImage whole = test::renderWidget(alone.view, behind);
        const QImage hosted = test::renderWidget(host, behind).copy(QRect(10, 10, 900, 460));
        test::saveRender(whole.copy(0, 0, 60, 60).scaled(240, 240),
                         "show-timeline-corner-" + std::string(rawValue(theme)));
        for (const QImage* image : {&whole, &hosted}) {
            const int w = image->width(), h = image->height();
            // Outside the 8 pt corner arcs (the corner pixel and the one diagonally in from it).
            for (const QPoint outside :
                 {QPoint(0, 0), QPoint(1, 1), QPoint(w - 1, 0), QPoint(w - 2, 1), QPoint(0, h - 1), QPoint(1, h - 2),
                  QPoint(w - 1, h - 1), QPoint(w - 2, h - 2)})
                EXPECT_EQ(image->pixelColor(outside), behind) << outside.x() << "," << outside.y();
            // Inside the arcs and along the straight edges the view draws.
            for (const QPoint drawn : {QPoint(4, 4), QPoint(w - 5, 4), QPoint(4, h - 5), QPoint(w - 5, h - 5),
                                       QPoint(w / 2, 0), QPoint(0, h / 2)})
                EXPECT_NE(image->pixelColor(drawn), behind) << drawn.x() << "," << drawn.y();
        }
    }
}

TEST(MarovendaTimelineViewTest, ASongWithoutTracksShowsItsPlaceholderAndAnEndlessOneStillDraws) {
    MarovendaTimeline timeline;
    timeline.song = testing::makeSong(0);
    MarovendaTimelineView view;
    view.resize(900, 300);
    view.setTimeline(timeline);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    ASSERT_NE(view.emptyWorkspace(), nullptr);
    EXPECT_EQ(view.rowCount(), 0);
    test::saveRender(view.grab().toImage(), "show-timeline-empty");
    timeline.emptyStateMessage = "Choose a song in the set list";
    view.setTimeline(timeline);
    ASSERT_NE(view.emptyWorkspace(), nullptr);
    EXPECT_EQ(view.rulerRow()->height(), 32) << "no click track";
    // Another theme repaints what is shown.
    const DesignTokens light(AppTheme::light);
    view.setTokens(light);
    const QImage lit = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    test::saveRender(lit, "show-timeline-empty-light");
    const QColor background = test::opaque(light.timelineBackground());
    EXPECT_TRUE(
        test::colorsClose(lit.pixelColor(370, 33 + 5), test::over(background, Layout::emptyWorkspaceFill(light))));
    EXPECT_TRUE(test::colorsClose(lit.pixelColor(100, 100), background));

    // An endless source length neither stops the view nor ends the application.
    test::ShowSong show;
    show.timeline.timelineSourceDurationSeconds = std::numeric_limits<double>::infinity();
    view.setTimeline(show.timeline);
    const QImage endless = view.grab().toImage();
    EXPECT_FALSE(endless.isNull());
    EXPECT_EQ(view.rowCount(), test::ShowSong::trackCount);
}

} // namespace
} // namespace cadenzio
