/*
 * Checks the widgets around the track timeline: a vertical scroll view that rebuilds its rows on
 * each update without losing its position, the small automation chips, and chips wired to a lane
 * view. The scroll view receives a builder function and calls it for fresh rows, while its
 * document widget and scroll bar stay. Chips only report clicks; their owner changes the display
 * state and hands the new state back to chips and lane. The last test plays that owner, so it
 * follows the whole path from click to pixels.
 */
#include "ui/timeline/qt/TrackTimelineScrollView.hpp"

#include "core/automation/AutomationParameterScale.hpp"
#include "support/SongFixtures.hpp"
#include "ui/timeline/qt/TrackAutomationLaneEditorView.hpp"
#include "ui/timeline/qt/TrackAutomationToggleButton.hpp"

#include "ui/support/PixelProbes.hpp"
#include "ui/support/RenderOutput.hpp"
#include "ui/support/ViewProbe.hpp"
#include "ui/tracks/TrackMenuTesting.hpp"

#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <string>

namespace cadenzio {
namespace {

/// Rows of 60 pt each, as the show timeline's track rows stack up.
TrackTimelineScrollView::Content rows(int count) {
    // The count is captured by value because the builder runs after this function has returned.
    // Each call makes a new column without a parent, and adding the rows to its layout makes them
    // children of that column.
    return [count] {
        auto* column = new QWidget;
        auto* layout = new QVBoxLayout(column);
        // Without margins and spacing the column is exactly 60 pt times the count, which the
        // document heights below rely on.
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        for (int i = 0; i < count; ++i) {
            auto* row = new QWidget;
            row->setFixedHeight(60);
            layout->addWidget(row);
        }
        return column;
    };
}

TEST(TrackTimelineScrollViewTest, AnUpdateKeepsTheRowsWhereTheOperatorLeftThem) {
    int builds = 0;
    // Wraps the builder so that each call is counted. The counter is held by reference and must
    // outlive the view.
    const auto counted = [&](int count) {
        return [&builds, make = rows(count)] {
            ++builds;
            return make();
        };
    };
    TrackTimelineScrollView view(counted(20));
    view.resize(500, 400);
    view.show();
    // Geometry and scroll range are settled once the window is shown, so the checks wait for that.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_EQ(builds, 1);
    QScrollBar* bar = view.verticalScrollBar();
    // 20 rows of 60 pt give 1200 pt. With 400 pt visible, the scroll range ends at 800.
    EXPECT_EQ(view.document()->height(), 1200);
    EXPECT_EQ(bar->maximum(), 800);
    EXPECT_EQ(view.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(view.document()->width(), view.viewport()->width()) << "as wide as the visible area";

    // Scrolled 300 pt down, an update that only redraws (the playhead moved).
    bar->setValue(300);
    QWidget* document = view.document();
    // The old pointer is kept just to compare addresses. It must not be dereferenced after the
    // update, which may have deleted those rows.
    QWidget* before = view.rows();
    view.setContent(counted(20));
    // The builder has run once more by the time setContent returns, without waiting for the event
    // loop.
    EXPECT_EQ(builds, 2);
    EXPECT_NE(view.rows(), before) << "the rows are built afresh";
    EXPECT_EQ(view.document(), document) << "in the same document";
    EXPECT_EQ(bar->value(), 300);
    // The scroll bar value alone could be right while the new rows sit at the top. Mapping their
    // origin into the view shows that they are really moved up by 300 pt.
    EXPECT_EQ(view.rows()->mapTo(&view, QPoint(0, 0)).y(), -300);

    // Scrolled to the bottom, a track goes: the nearest position the shorter rows allow.
    bar->setValue(bar->maximum());
    view.setContent(counted(19));
    // 19 rows give 1140 pt and a range up to 740, so the old position 800 no longer exists and is
    // lowered to 740.
    EXPECT_EQ(view.document()->height(), 1140);
    EXPECT_EQ(bar->maximum(), 740);
    EXPECT_EQ(bar->value(), 740);

    // A wider window widens the document; rows that fit hide the scroller.
    view.resize(700, 400);
    // A turn of the event loop lets pending resize and layout events run before the width is read.
    QTest::qWait(1);
    EXPECT_EQ(view.document()->width(), view.viewport()->width());
    // Three rows need 180 of the 400 pt. The range shrinks to nothing, which pulls the position
    // back to 0 and gives the scroller's width to the document.
    view.setContent(counted(3));
    QTest::qWait(1);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_FALSE(bar->isVisible()) << "no scroller while all rows fit";
    EXPECT_EQ(view.document()->width(), 700);
    EXPECT_EQ(view.frameShape(), QFrame::NoFrame);
    EXPECT_FALSE(view.document()->autoFillBackground()) << "no background of its own";
    EXPECT_FALSE(view.viewport()->autoFillBackground());
}

TEST(TrackTimelineScrollViewTest, TheAutomationChipShowsOffOnAndFocusAndReportsEachClickOnce) {
    // The tooltip by the exact title.
    const std::pair<const char*, const char*> titles[] = {{"V", "Volume automation"},
                                                          {"P", "Panorama automation"},
                                                          {"v", "Automation"},
                                                          {"Vol", "Automation"},
                                                          {"", "Automation"}};
    const auto titled = [](const char* title) {
        TrackAutomationToggle toggle;
        toggle.title = title;
        return toggle;
    };
    for (const auto& [title, help] : titles) EXPECT_EQ(titled(title).help(), help) << title;
    {
        // The language object lives in this inner block, so that the Czech texts do not reach the
        // checks that follow.
        const test::InterfaceLanguage czech(AppLanguage::czech);
        EXPECT_EQ(titled("P").help(), "Automatizace panor\u00E1my");
    }

    for (const AppTheme theme : allAppThemes) {
        SCOPED_TRACE(std::string(rawValue(theme)));
        const DesignTokens tokens(theme);
        QWidget header;
        header.resize(100, 30);
        int clicks = 0;
        // The index of a look is also the index of its chip below. The last entry, focused but
        // off, is a state the chip must draw as plain off.
        const struct { bool on, focused; } looks[] = {{false, false}, {true, false}, {true, true}, {false, true}};
        std::vector<TrackAutomationToggleButton*> chips;
        for (int i = 0; i < 4; ++i) {
            auto* chip = new TrackAutomationToggleButton(&header);
            chip->setTokens(tokens);
            chip->setToggle({"V", tokens.automationVolume(), looks[i].on, looks[i].focused, [&] { ++clicks; }});
            // A chip is 20 pt wide and the step is 24, which leaves 4 pt between neighbours, so an
            // outline is not mistaken for the next chip.
            chip->move(4 + 24 * i, 4);
            chips.push_back(chip);
        }
        EXPECT_EQ(chips[0]->size(), QSize(20, 22));
        const QColor background = test::opaque(tokens.trackHeaderBackground());
        const QImage image = test::renderWidget(header, background);
        test::saveRender(image, "automation-chips-" + std::string(rawValue(theme)));
        // Translates a position inside a chip to the image, using the same offsets as the
        // placement above: chip 2 at (0, 11) is image pixel (52, 15).
        const auto at = [&](int chip, int x, int y) { return image.pixelColor(4 + 24 * chip + x, 4 + y); };
        // Three points in from the left at half height lies on the chip's face, beside the letter.
        EXPECT_TRUE(test::colorsClose(at(0, 3, 11), test::opaque(tokens.surfaceElevated()), 2)) << "off";
        // Where the letter's strokes fall depends on the font, so the chip's whole area is
        // searched for its colour instead of one fixed pixel.
        EXPECT_TRUE(test::regionHolds(image, chips[0]->geometry(),
                                      test::over(test::opaque(tokens.surfaceElevated()), tokens.textSecondary()), 20));
        EXPECT_TRUE(test::colorsClose(at(1, 3, 11), test::opaque(tokens.automationVolume()), 2)) << "on";
        EXPECT_TRUE(test::regionHolds(image, chips[1]->geometry(), test::opaque(tokens.background()), 20))
            << "the letter cut out in the background colour";
        const QColor ring = test::over(test::opaque(tokens.automationVolume()), tokens.textPrimary().fadedTo(0.85));
        // Column 0 is the chip's outermost edge, where the outline runs. The tolerance of 30
        // allows for antialiasing there.
        EXPECT_TRUE(test::colorsClose(at(2, 0, 11), ring, 30)) << "on with focus: the outline";
        EXPECT_FALSE(test::colorsClose(at(1, 0, 11), ring, 30)) << "no outline without focus";
        EXPECT_TRUE(test::colorsClose(at(3, 0, 11), at(0, 0, 11), 2)) << "focus without on looks off";

        // The click lands on a chip that is on. It must call the handler once and leave the chip
        // on, because the state changes only through setToggle.
        QTest::mouseClick(chips[1], Qt::LeftButton);
        EXPECT_EQ(clicks, 1);
        EXPECT_TRUE(chips[1]->toggle().isOn) << "the chip changes nothing itself";
    }
}

// The chips of a track header switch its lanes on, and each value stands at the
// height of the core's parameter scale, at x = width × time / duration.
TEST(TrackTimelineScrollViewTest, TheChipsShowTheCurvesAtTheirParameterHeights) {
    const DesignTokens tokens;
    const ViewSize size{400, 80};
    TrackDefinition track = testing::makeTrack(TrackKind::audioStereo);
    // Volume at 0 dB from 30 s, pan half right from 90 s, in a 120 s song.
    track.automation = {
        AutomationLane(Uuid::random(), AutomatableParameter::volume, AutomationInterpolation::linear,
                       {{Uuid::random(), 30, 1.0}}),
        AutomationLane(Uuid::random(), AutomatableParameter::pan, AutomationInterpolation::linear,
                       {{Uuid::random(), 90, 0.5}}),
    };
    TrackAutomationDisplayState display = TrackAutomationDisplayState::hidden;

    QWidget window;
    window.resize(460, 90);
    auto* lane = new TrackAutomationLaneEditorView(&window);
    lane->move(50, 5);
    auto* volume = new TrackAutomationToggleButton(&window);
    auto* pan = new TrackAutomationToggleButton(&window);
    volume->move(2, 5);
    pan->move(2, 30);
    // Declared before it is filled because the two functions need each other: a click handler
    // calls update, and update creates the click handlers.
    std::function<void()> update;
    const auto toggle = [&](bool TrackAutomationDisplayState::*shown, AutomatableParameter parameter) {
        // The two arguments are captured by value, since they are gone once toggle returns. The
        // display state and update are shared by reference with the test body.
        return [&, shown, parameter] {
            // The member pointer selects which flag to flip. The focus moves to the clicked
            // parameter even when the click hides its lane.
            display.*shown = !(display.*shown);
            display.editFocus = parameter;
            update();
        };
    };
    // Hands the current display state to the lane and both chips in one go, so that they cannot
    // disagree after a click.
    update = [&] {
        TrackAutomationLaneEditor editor;
        editor.track = track;
        editor.display = display;
        editor.laneSize = size;
        editor.durationSeconds = 120;
        lane->setEditor(editor);
        volume->setToggle({"V", tokens.automationVolume(), display.showVolume,
                           display.editFocus == AutomatableParameter::volume,
                           toggle(&TrackAutomationDisplayState::showVolume, AutomatableParameter::volume)});
        pan->setToggle({"P", tokens.automationPan(), display.showPan, display.editFocus == AutomatableParameter::pan,
                        toggle(&TrackAutomationDisplayState::showPan, AutomatableParameter::pan)});
    };
    // Needed once before showing: it gives the lane its size and the chips their titles and
    // handlers.
    update();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    const QColor background = test::opaque(tokens.timelineBackground());
    // The scale counts from the bottom and widget coordinates from the top, hence the 1 minus.
    // Volume 1.0 has fraction 0.75 and lands at 80 * 0.25 = 20; pan 0.5 has fraction 0.25 and
    // lands at 60.
    const auto yOf = [&](double value, AutomatableParameter parameter) {
        return static_cast<int>(
            std::lround(size.height * (1 - AutomationParameterScale::verticalFraction(value, parameter))));
    };
    const int volumeY = yOf(1.0, AutomatableParameter::volume);
    const int panY = yOf(0.5, AutomatableParameter::pan);
    EXPECT_EQ(volumeY, 20) << "0 dB at three quarters of the height";
    EXPECT_EQ(panY, 60) << "half right a quarter from the bottom";
    const auto render = [&](const std::string& name) {
        const QImage image = test::renderWidget(window, background);
        test::saveRender(image, name);
        // Cropping to the lane makes the probes below lane coordinates, free of the lane's offset
        // in the window.
        return image.copy(QRect(lane->pos(), lane->size()));
    };
    const QImage hidden = render("automation-chips-lane-hidden");
    EXPECT_FALSE(test::regionHolds(hidden, hidden.rect(), test::opaque(tokens.automationVolume()), 20));

    // The order matters for the focus: pan is clicked last and ends up focused, while volume stays
    // shown.
    QTest::mouseClick(volume, Qt::LeftButton);
    QTest::mouseClick(pan, Qt::LeftButton);
    EXPECT_TRUE(display.showVolume && display.showPan);
    EXPECT_TRUE(pan->toggle().isOn && pan->toggle().isFocused);
    const QImage shown = render("automation-chips-lane-shown");
    // The volume point's dot at 30 s of 120 s (x 100), the pan point's at 90 s (x 300).
    EXPECT_TRUE(test::colorsClose(shown.pixelColor(100, volumeY), test::opaque(tokens.automationVolume()), 12));
    EXPECT_TRUE(test::colorsClose(shown.pixelColor(300, panY), test::opaque(tokens.automationPan()), 12));
    // The curves hold the values to the lane's edges.
    EXPECT_TRUE(test::regionHolds(shown, QRect(1, volumeY - 1, 4, 3), test::opaque(tokens.automationVolume()), 40));
    EXPECT_TRUE(test::regionHolds(shown, QRect(395, panY - 1, 4, 3), test::opaque(tokens.automationPan()), 40));
    // The counter-check looks at rows 52 to 55, just above the pan line at 60. Finding no pan
    // colour there shows that the line is thin and that the probe does not match everything.
    EXPECT_FALSE(test::regionHolds(shown, QRect(1, panY - 8, 4, 4), test::opaque(tokens.automationPan()), 40));
}

} // namespace
} // namespace cadenzio
