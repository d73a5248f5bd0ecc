/*
 * Checks the session timeline at three levels: the pure layout functions, the painted pixels, and
 * the selection and rename callbacks. The layout tests fix the numbers for labels, playhead and
 * waveform bars, and the pixel test relies on the same numbers to choose its probe points. The
 * Timeline fixture keeps the caller's copy of the data next to the view, so a test changes that
 * copy and hands it over again with setTimeline. Its callbacks only record what they are told and
 * do not write it back.
 */
#include "ui/timeline/qt/SessionTimelineView.hpp"

#include "support/SongFixtures.hpp"
#include "ui/support/PixelProbes.hpp"
#include "ui/support/RenderOutput.hpp"
#include "ui/support/ViewProbe.hpp"
#include "ui/timeline/SessionTimelineLayout.hpp"
#include "ui/tracks/TrackMenuTesting.hpp"
#include "ui/tracks/qt/TrackNameField.hpp"

#include <QLineEdit>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cadenzio {
namespace {

namespace Layout = SessionTimelineLayout;

std::vector<std::string> labels(double duration) {
    std::vector<std::string> texts;
    // The texts depend on the duration, the fixed width of 400 on the positions, which this helper
    // drops.
    for (const Layout::RulerLabel& label : Layout::rulerLabels(duration, 400)) texts.push_back(label.text);
    return texts;
}

// Five labels stand at the quarters of the song, so 300 s gives steps of 75 s. Progress is held to
// 0 ... 1 and is 0 when the playhead is not a number or the duration is not positive, so no
// division by zero reaches the layout.
TEST(SessionTimelineViewTest, TheRulerLabelsAndThePlayheadFollowTheSongsLength) {
    EXPECT_EQ(labels(300), (std::vector<std::string>{"0:00", "1:15", "2:30", "3:45", "5:00"}));
    EXPECT_EQ(labels(59.9).back(), "0:59") << "fractions are dropped";
    EXPECT_EQ(labels(0), (std::vector<std::string>(5, "0:00")));
    EXPECT_EQ(Layout::formatTime(3600), "60:00") << "no hours";
    EXPECT_EQ(Layout::formatTime(std::nan("")), "0:00");
    const std::vector<Layout::RulerLabel> placed = Layout::rulerLabels(300, 400);
    // These are centres, so half of the first and of the last label lies beyond the ruler's ends.
    EXPECT_EQ(placed.front().centreX, 0);
    EXPECT_EQ(placed.back().centreX, 400);

    for (const auto& [playhead, duration, progress] : {std::tuple{30.0, 120.0, 0.25},
                                                       {500.0, 120.0, 1.0},
                                                       {-5.0, 120.0, 0.0},
                                                       {30.0, 0.0, 0.0},
                                                       {std::nan(""), 120.0, 0.0},
                                                       {30.0, -1.0, 0.0}}) {
        EXPECT_EQ(Layout::progress(playhead, duration), progress) << playhead << " of " << duration;
    }
    // A quarter of 400 is x 100, and the 2 pt line is centred on it, hence 99.
    EXPECT_EQ(Layout::playheadRect(0.25, {400, 44}), (ViewRect{99, 0, 2, 44}));
}

// The starts of the bars are spread from 0 to the full width, but each bar is the width divided by
// their number. Two bars are 200 pt wide and start at 0 and 400, so the last one lies wholly past
// the lane's right edge. A full peak is 0.8 of the lane's height, centred: 44 * 0.8 = 35.2, with
// 4.4 above and below.
TEST(SessionTimelineViewTest, WaveformBarsSpanTheLaneFromItsLeftEdgeToItsRightEdge) {
    const std::vector<ViewRect> one = Layout::waveformBars({1.0f}, {400, 44});
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].x, 0);
    EXPECT_EQ(one[0].width, 400);
    EXPECT_DOUBLE_EQ(one[0].height, 35.2);
    EXPECT_DOUBLE_EQ(one[0].y, 4.4);
    const std::vector<ViewRect> two = Layout::waveformBars({1.0f, 0.5f}, {400, 44});
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].x, 0);
    EXPECT_EQ(two[0].width, 200);
    EXPECT_EQ(two[1].x, 400) << "the last bar starts at the right edge";
    EXPECT_DOUBLE_EQ(two[1].height, 44 * 0.8 * 0.5);
    EXPECT_DOUBLE_EQ(two[1].y, (44 - 17.6) / 2);
    EXPECT_TRUE(Layout::waveformBars({}, {400, 44}).empty());
    // 400 / 1000 would be 0.4 pt, too thin to draw clearly.
    EXPECT_EQ(Layout::waveformBars(std::vector<float>(1000, 0.5f), {400, 44})[0].width, 1) << "at least 1 pt";

    const std::vector<float> standby = Layout::standbyPeaks();
    ASSERT_EQ(standby.size(), 512u);
    EXPECT_FLOAT_EQ(standby[0], 0.2f);
    // 31 / 20 is close to a quarter turn of the sine, so this peak lies just under the pattern's
    // ceiling of 0.5.
    EXPECT_FLOAT_EQ(standby[31], static_cast<float>(std::fabs(std::sin(31.0 / 20)) * 0.3 + 0.2));
    EXPECT_LE(*std::max_element(standby.begin(), standby.end()), 0.5f);
}

/// A view of a 120 s song whose lanes are 400 pt wide, with a caller that records and hands back.
struct Timeline {
    explicit Timeline(std::vector<TrackDefinition> tracks) {
        timeline.song = testing::makeSong(120, std::move(tracks));
        timeline.playheadSeconds = 30;
        timeline.onSelectTrack = [this](const Uuid& id) { selected.push_back(id); };
        timeline.onRenameTrack = [this](const Uuid& id, const std::string& name) { renamed.push_back({id, name}); };
        view.setTimeline(timeline);
        // 138 pt left of the lane and 10 pt right of it, which leaves exactly 400 pt for the lane
        // itself.
        view.resize(static_cast<int>(400 + 138 + 10), 400);
    }

    void showWindow() {
        // Key presses need an active window, as without one the text field would not get the
        // focus.
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&view));
    }

    SessionTimeline timeline;
    SessionTimelineView view;
    std::vector<Uuid> selected;
    std::vector<std::pair<Uuid, std::string>> renamed;
};

TrackDefinition named(std::string name, TrackKind kind) {
    TrackDefinition track = testing::makeTrack(kind);
    track.name = std::move(name);
    return track;
}

// The probe points are pt positions used as pixel positions, which fits a device pixel ratio of 1.
TEST(SessionTimelineViewTest, LanesMapTheSongOntoTheirWidthInTheKindsColours) {
    for (const AppTheme theme : allAppThemes) {
        SCOPED_TRACE(std::string(rawValue(theme)));
        const DesignTokens tokens(theme);
        Timeline subject({named("Drums", TrackKind::audioStereo), named("Keys", TrackKind::midi),
                          named("LTC", TrackKind::timecodeLTC), named("Film", TrackKind::video),
                          named("Click", TrackKind::click), named("Bass", TrackKind::audioMono)});
        subject.view.setTokens(tokens);
        // One full peak on the first lane, two on the second, none on the third, the stand-by pattern on the rest.
        subject.timeline.waveforms[subject.timeline.song.tracks[0].id] = {1.0f};
        subject.timeline.waveforms[subject.timeline.song.tracks[1].id] = {1.0f, 0.25f};
        // An entry without peaks is not the same as no entry: this lane stays bare, while the
        // lanes with no entry show the stand-by pattern.
        subject.timeline.waveforms[subject.timeline.song.tracks[2].id] = {};
        subject.timeline.selectedTrackID = subject.timeline.song.tracks[1].id;
        subject.view.setTimeline(subject.timeline);
        // 386 pt in all, so that the six rows are painted without scrolling.
        subject.view.resize(548, 28 + 8 + 6 * 52 + 5 * 6 + 8);
        subject.showWindow();
        const QImage image = subject.view.grab().toImage().convertToFormat(QImage::Format_RGB32);
        test::saveRender(image, "session-timeline-" + std::string(rawValue(theme)));

        const QColor surface = test::opaque(tokens.surface());
        const QColor orange = test::opaque(Layout::playheadOrange);
        // The ruler: its playhead at a quarter of the width (30 s of 120 s).
        EXPECT_TRUE(test::colorsClose(image.pixelColor(137, 14), orange, 2));
        EXPECT_TRUE(test::colorsClose(image.pixelColor(136, 14), orange, 2));
        EXPECT_TRUE(test::colorsClose(image.pixelColor(139, 2), test::opaque(tokens.surfaceElevated()), 2));

        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(i);
            const auto* row = subject.view.row(i);
            // laneRect is in the row's own coordinates; the image is that of the whole view.
            const QRect lane = row->laneRect().toRect().translated(row->mapTo(&subject.view, QPoint(0, 0)));
            ASSERT_EQ(lane.size(), QSize(400, 44));
            ASSERT_EQ(lane.x(), 138);
            const RgbaColor kind = Layout::kindColor(subject.timeline.song.tracks[i].kind, tokens);
            // The expected colours are built up in the order of painting: the row's base, tinted
            // if selected, then the lane at 0.25 and the bar at 0.85. Rounding at each layer is
            // why the probes allow a small difference.
            const QColor rowBase = i == 1 ? test::over(surface, tokens.accent().fadedTo(0.12)) : surface;
            const QColor laneFill = test::over(rowBase, kind.fadedTo(0.25));
            const QColor bar = test::over(laneFill, kind.fadedTo(0.85));
            // Above the bars, inside the lane; the selected row only is tinted.
            EXPECT_TRUE(test::colorsClose(image.pixelColor(lane.x() + 200, lane.y() + 2), laneFill, 3));
            EXPECT_TRUE(test::colorsClose(image.pixelColor(lane.x() - 3, lane.y() + 20), rowBase, 3));
            // The lane's playhead at x = 400 × 30 / 120 = 100.
            EXPECT_TRUE(test::colorsClose(image.pixelColor(lane.x() + 99, lane.y() + 2), orange, 2));
            EXPECT_TRUE(test::colorsClose(image.pixelColor(lane.x() + 100, lane.y() + 40), orange, 2));
            switch (i) {
            case 0: // one bar over the whole lane, 35.2 pt high
                // The bar runs from 4.4 to 39.6 pt below the lane's top, so the probe at 6 is
                // inside it and the one at 3 above it.
                EXPECT_TRUE(test::colorsClose(image.pixelColor(lane.x() + 1, lane.y() + 22), bar, 3));
                EXPECT_TRUE(test::colorsClose(image.pixelColor(lane.x() + 398, lane.y() + 6), bar, 3));
                EXPECT_TRUE(test::colorsClose(image.pixelColor(lane.x() + 398, lane.y() + 3), laneFill, 3));
                break;
            case 1: // 200 pt at x = 0, and a low bar from x = 400 into the padding
                EXPECT_TRUE(test::colorsClose(image.pixelColor(lane.x() + 150, lane.y() + 6), bar, 3));
                EXPECT_TRUE(test::colorsClose(image.pixelColor(lane.x() + 250, lane.y() + 22), laneFill, 3));
                // The second bar is 0.25 * 35.2 = 8.8 pt high around the middle. Here it lies
                // outside the lane's fill, so its colour mixes with the row's base and not with
                // laneFill.
                EXPECT_TRUE(test::colorsClose(image.pixelColor(lane.x() + 402, lane.y() + 22),
                                              test::over(rowBase, kind.fadedTo(0.85)), 3));
                break;
            case 2: // an empty overview: no bars
                EXPECT_TRUE(test::colorsClose(image.pixelColor(lane.x() + 200, lane.y() + 22), laneFill, 3));
                break;
            default: // the stand-by waves, never above 0.5 of the lane's 0.8
                // The highest stand-by bar is 17.6 pt and starts 13.2 pt down, so a probe at 10
                // misses the bars wherever the wave stands, while the middle at 22 is always
                // covered.
                EXPECT_TRUE(test::colorsClose(image.pixelColor(lane.x() + 200, lane.y() + 22), bar, 3));
                EXPECT_TRUE(test::colorsClose(image.pixelColor(lane.x() + 200, lane.y() + 10), laneFill, 3));
            }
            EXPECT_EQ(row->kindText().toStdString(), subject.timeline.song.tracks[i].kind.rawValue());
        }
    }
}

// A left click selects, on the lane as well as on the name; a double-click or a right click on the
// name starts a rename. At most one row is edited at a time.
TEST(SessionTimelineViewTest, ClicksSelectAndRenamesAreReportedOncePerRow) {
    Timeline subject({named("Drums", TrackKind::audioStereo), named("Keys", TrackKind::midi)});
    subject.showWindow();
    const Uuid drums = subject.timeline.song.tracks[0].id;
    const Uuid keys = subject.timeline.song.tracks[1].id;
    auto* first = subject.view.row(0);
    auto* second = subject.view.row(1);

    QTest::mouseClick(second, Qt::LeftButton, Qt::NoModifier, QPoint(300, 20));
    QTest::mouseClick(reinterpret_cast<QWidget*>(first->nameField()->label()), Qt::LeftButton);
    EXPECT_EQ(subject.selected, (std::vector<Uuid>{keys, drums}));

    // A rename begun in the second row ends the first row's.
    test::doubleClick(reinterpret_cast<QWidget*>(first->nameField()->label()), QPoint(10, 8));
    EXPECT_EQ(subject.view.editingTrackNameID(), drums);
    QTest::mouseClick(reinterpret_cast<QWidget*>(second->nameField()->label()), Qt::RightButton);
    EXPECT_EQ(subject.view.editingTrackNameID(), keys);
    EXPECT_FALSE(first->nameField()->state().isEditing()) << "the first row shows its label again";
    // The first edit was ended by the second without a change to its text, so there is nothing to
    // report.
    EXPECT_TRUE(subject.renamed.empty());

    // Committing a new name reports it, then clears the editing track.
    QLineEdit* field = second->nameField()->textField();
    // The focus may arrive later through the event loop, and keys sent before that would be lost.
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }, 1000));
    // The typed text must replace the old name, not add to it. The spaces around it are trimmed
    // before the report.
    field->selectAll();
    QTest::keyClicks(field, " Piano ");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(subject.renamed, (std::vector<std::pair<Uuid, std::string>>{{keys, "Piano"}}));
    EXPECT_EQ(subject.view.editingTrackNameID(), std::nullopt);

    // An unchanged name only ends the edit.
    QTest::mouseClick(reinterpret_cast<QWidget*>(first->nameField()->label()), Qt::RightButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return first->nameField()->textField()->hasFocus(); }, 1000));
    QTest::keyClick(first->nameField()->textField(), Qt::Key_Return);
    // Still the one from before; the caller has not written "Piano" back, which does not matter to
    // the first row.
    EXPECT_EQ(subject.renamed.size(), 1u);
    EXPECT_EQ(subject.view.editingTrackNameID(), std::nullopt);

    // No selection, or one of another song: no row is tinted.
    for (const std::optional<Uuid>& selection : {std::optional<Uuid>(), std::optional<Uuid>(Uuid::random())}) {
        subject.timeline.selectedTrackID = selection;
        subject.view.setTimeline(subject.timeline);
        const QImage image = subject.view.grab().toImage();
        // No theme was set on this view, so the tint is computed from the default tokens. The
        // whole image is searched, so a tint on either row would be found.
        const QColor tint = test::over(test::opaque(DesignTokens().surface()), DesignTokens().accent().fadedTo(0.12));
        EXPECT_FALSE(test::regionHolds(image, image.rect(), tint, 1));
    }
}

} // namespace
} // namespace cadenzio
