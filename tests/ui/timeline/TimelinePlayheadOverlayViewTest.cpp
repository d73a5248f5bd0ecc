/*
 * Tests the playhead overlay as it appears inside a parent widget, both its pixels and its
 * handling of the mouse. A helper builds an overlay whose scrub callback appends to the test's own
 * list. In its normal mode the view takes presses on a narrow strip around the line and moves the
 * line along with the drag. With external interaction it still draws the line, but leaves presses
 * to the widget beneath.
 */
#include "ui/timeline/qt/TimelinePlayheadOverlayView.hpp"

#include "ui/lanes/RulerScrubReportPrinting.hpp"
#include "ui/support/PixelProbes.hpp"
#include "ui/support/RenderOutput.hpp"
#include "ui/support/ViewProbe.hpp"
#include "ui/theme/qt/QtColor.hpp"

#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cadenzio {
namespace {

// A timeline 400 pt wide over 40 s, the playhead at 10 s (x 100).
TimelinePlayheadOverlay overlay(std::vector<TimelineScrubEvent>& events, bool external = false) {
    TimelinePlayheadOverlay overlay;
    // 400 pt over 40 s is 10 pt per second, so a drag of 30 pt means 3 s.
    overlay.timelineWidth = 400;
    overlay.height = 60;
    overlay.durationSeconds = 40;
    overlay.playheadSeconds = 10;
    overlay.usesExternalInteraction = external;
    // Holds the list by reference, so the list must outlive the overlay; the tests declare it
    // before the view.
    overlay.onScrub = [&events](const TimelineScrubEvent& event) { events.push_back(event); };
    return overlay;
}

// Stands in for the lane beneath the overlay and counts the presses that get through. It accepts
// them, so they do not travel on to the parent.
class PressCounter final : public QWidget {
public:
    using QWidget::QWidget;
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override {
        ++presses;
        event->accept();
    }
};

TEST(TimelinePlayheadOverlayViewTest, DrawsAThinPlayheadLineInBothThemes) {
    std::vector<TimelineScrubEvent> events;
    for (const AppTheme theme : allAppThemes) {
        SCOPED_TRACE(std::string(rawValue(theme)));
        const DesignTokens tokens(theme);
        // Rendered through its parent, as it shows on screen: the view's mask
        // shapes what it draws.
        QWidget parent;
        parent.resize(400, 60);
        auto* view = new TimelinePlayheadOverlayView(&parent);
        view->setTokens(tokens);
        view->setOverlay(overlay(events));
        // The view takes its size from the overlay's width and height, with no resize call.
        ASSERT_EQ(view->size(), QSize(400, 60));
        const QColor lane = test::opaque(tokens.timelineBackground());
        const QImage image = test::renderWidget(parent, lane);
        test::saveRender(image, "playhead-" + std::string(rawValue(theme)));
        const QColor playhead = test::opaque(tokens.playhead());
        // One expected colour for both themes: the playhead does not change with the theme.
        EXPECT_TRUE(test::colorsClose(playhead, QColor::fromRgbF(1.0f, 0.45f, 0.12f)));
        // Top row, middle and bottom row: the line spans the full height.
        for (const int y : {0, 30, 59}) {
            // The line is 2 pt wide and centred on x 100, so it fills columns 99 and 100 and
            // leaves 98 and 101 to the lane.
            EXPECT_TRUE(test::colorsClose(image.pixelColor(99, y), playhead));
            EXPECT_TRUE(test::colorsClose(image.pixelColor(100, y), playhead));
            EXPECT_TRUE(test::colorsClose(image.pixelColor(98, y), lane));
            EXPECT_TRUE(test::colorsClose(image.pixelColor(101, y), lane));
        }
    }
}

TEST(TimelinePlayheadOverlayViewTest, DraggingTheStripScrubsAndTheLineFollowsUntilRelease) {
    std::vector<TimelineScrubEvent> events;
    QWidget parent;
    parent.resize(400, 60);
    auto* beneath = new PressCounter(&parent);
    // As large as the overlay, so a press that misses the strip lands here.
    beneath->resize(400, 60);
    auto* view = new TimelinePlayheadOverlayView(&parent);
    view->setOverlay(overlay(events));
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    EXPECT_EQ(view->toolTip(), "Playhead");
    EXPECT_EQ(view->cursor().shape(), Qt::SizeHorCursor);
    // The strip is 16 columns wide, 8 on either side of the line: 92 to 107. Outside it the parent
    // finds the widget beneath.
    for (const int x : {92, 100, 107}) EXPECT_EQ(parent.childAt(x, 30), view) << "x " << x << " is on the strip";
    for (const int x : {91, 108, 300}) EXPECT_EQ(parent.childAt(x, 30), beneath) << "x " << x;

    // Grabbed 5 pt right of the line and dragged 30 pt: the line moves by 30 pt.
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(105, 30));
    // The first position is 10, not the 10.5 under the pointer, because the distance to the line
    // is kept.
    EXPECT_EQ(events, (std::vector<TimelineScrubEvent>{TimelineScrubEvent::began(), TimelineScrubEvent::moved(10)}))
        << "a press already starts the drag";
    QTest::mouseMove(view, QPoint(135, 30));
    const QImage dragging = test::renderWidget(parent, Qt::black);
    test::saveRender(dragging, "playhead-dragging-dark");
    // The pointer is at 135 but the line at 130, still 5 pt to its left as when it was grabbed.
    EXPECT_TRUE(test::colorsClose(dragging.pixelColor(130, 30), test::opaque(DesignTokens().playhead())));
    // The line has moved rather than been drawn a second time, so its old place is bare.
    EXPECT_TRUE(test::colorsClose(dragging.pixelColor(100, 30), Qt::black));
    // x 136 lay outside the strip before the drag. Around the line at 130 the strip runs from 122
    // to 137.
    EXPECT_EQ(parent.childAt(136, 30), view) << "the strip follows the line";
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(135, 30));
    // The release is at the last position, so it adds the end of the scrub but no further move.
    EXPECT_EQ(events, (std::vector<TimelineScrubEvent>{TimelineScrubEvent::began(), TimelineScrubEvent::moved(10),
                                                       TimelineScrubEvent::moved(13), TimelineScrubEvent::ended(13)}));
    // The overlay set at the start still says 10 s. The dragged position is dropped on release,
    // and it is up to the host to set a new one.
    const QImage after = test::renderWidget(parent, Qt::black);
    EXPECT_TRUE(test::colorsClose(after.pixelColor(100, 30), test::opaque(DesignTokens().playhead())))
        << "the host has not moved the playhead: the line is back at its position";
    // The strip kept the press to itself throughout the drag.
    EXPECT_EQ(beneath->presses, 0);
}

TEST(TimelinePlayheadOverlayViewTest, WithExternalInteractionItOnlyDraws) {
    std::vector<TimelineScrubEvent> events;
    QWidget parent;
    parent.resize(400, 60);
    auto* beneath = new PressCounter(&parent);
    beneath->resize(400, 60);
    auto* view = new TimelinePlayheadOverlayView(&parent);
    view->setOverlay(overlay(events, true));
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    // x 100 is on the line itself, and even there the overlay is passed over.
    EXPECT_EQ(parent.childAt(100, 30), beneath);
    // Sent to the window rather than to the view, so that Qt decides which widget gets it.
    QTest::mouseClick(parent.windowHandle(), Qt::LeftButton, {}, QPoint(100, 30));
    EXPECT_EQ(beneath->presses, 1);
    // The scrub callback is set in this mode too, but the click does not reach it.
    EXPECT_TRUE(events.empty());
    // The resize cursor would promise a drag that the overlay does not offer here.
    EXPECT_NE(view->cursor().shape(), Qt::SizeHorCursor);
    const QImage image = test::renderWidget(parent, Qt::black);
    // Being closed to the mouse must not hide the line.
    EXPECT_TRUE(test::colorsClose(image.pixelColor(100, 30), test::opaque(DesignTokens().playhead())));
}

} // namespace
} // namespace cadenzio
