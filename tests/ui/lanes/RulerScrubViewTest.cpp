/*
 * Sends Qt mouse events to the ruler widget and checks that they give the same reports as the
 * tracker does on its own. The timing differs by channel: reports reach the router's callbacks
 * only when the event loop runs again, while fade callbacks run inside the mouse event. So the
 * tests first look at what has arrived right after the mouse, then process events and look again.
 * A recording router turns callbacks back into reports, which lets whole sequences be compared.
 * Tool tips under a hovering pointer are covered last.
 */
#include "ui/lanes/qt/RulerScrubView.hpp"

#include "ui/lanes/RulerScrubReportPrinting.hpp"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace cadenzio {
namespace {

using R = RulerScrubReport;

const Uuid verse = *Uuid::fromString("00000000-0000-4000-8000-000000000001");

// The same ruler as the tracker's tests: 256 pt over 64 s, playhead at x 64,
// trims at x 32 and x 224, a marker "Verse" at x 160.
TimelineRulerScrubRouter recordingRouter(std::vector<R>& reports) {
    // The callbacks keep a reference to the vector, and they may run after the view is gone, so
    // the vector has to live until the events were processed.
    TimelineRulerScrubRouter router;
    // Filled by position, in the order width, height, duration, playhead, scrub limits and trims.
    // Reordering the fields would change the meaning without a compile error.
    router.geometry = {256, 40, 64, 16, 0, 64, 8, 56};
    router.markers = {{verse, 40, 30, "Verse"}};
    router.callbacks.onScrub = [&reports](const TimelineScrubEvent& event) { reports.push_back(R::Scrub{event}); };
    router.callbacks.onTrimStartDrag = [&reports](double seconds) { reports.push_back(R::TrimStartDrag{seconds}); };
    router.callbacks.onTrimEndDrag = [&reports](double seconds) { reports.push_back(R::TrimEndDrag{seconds}); };
    router.callbacks.onTrimDragBegan = [&reports] { reports.push_back(R::TrimDragBegan{}); };
    router.callbacks.onTrimDragEnded = [&reports] { reports.push_back(R::TrimDragEnded{}); };
    router.callbacks.onMarkerDrag = [&reports](const Uuid& id, double seconds) {
        reports.push_back(R::MarkerDrag{id, seconds});
    };
    router.callbacks.onMarkerDragEnded = [&reports] { reports.push_back(R::MarkerDragEnded{}); };
    router.callbacks.onMarkerDoubleClick = [&reports](const std::optional<Uuid>& id, double seconds) {
        reports.push_back(R::MarkerDoubleClick{id, seconds});
    };
    router.callbacks.onMarkerDelete = [&reports](const Uuid& id) { reports.push_back(R::MarkerDelete{id}); };
    return router;
}

std::unique_ptr<RulerScrubView> rulerView(const TimelineRulerScrubRouter& router) {
    auto view = std::make_unique<RulerScrubView>();
    // The widget has the size of the geometry, so a mouse position in the widget is the same
    // number as a ruler point.
    view->resize(256, 40);
    view->setRouter(router);
    return view;
}

QPoint at(int x, int y = 30) { return {x, y}; }

TEST(RulerScrubViewTest, QtMouseEventsGiveTheSameReportsOnALaterTurn) {
    struct Case {
        const char* name;
        std::function<void(RulerScrubView&)> mouse;
        std::vector<R> reports;
    };
    const std::vector<Case> cases = {
        {"a click on empty ruler space",
         [](RulerScrubView& view) { QTest::mouseClick(&view, Qt::LeftButton, {}, at(100)); },
         {}},
        {"a scrub 30 pt to the right of a press far from the playhead",
         [](RulerScrubView& view) {
             QTest::mousePress(&view, Qt::LeftButton, {}, at(120));
             // One point of travel is inside the dead zone and adds no report. The move to 150
             // then takes the playhead from x 64 to 94, or 23.5 s.
             QTest::mouseMove(&view, at(121));
             QTest::mouseMove(&view, at(150));
             QTest::mouseRelease(&view, Qt::LeftButton, {}, at(150));
         },
         {R::Scrub{TimelineScrubEvent::began()}, R::Scrub{TimelineScrubEvent::moved(23.5)},
          R::Scrub{TimelineScrubEvent::ended(23.5)}}},
        {"a trim end dragged to the right edge",
         [](RulerScrubView& view) {
             QTest::mousePress(&view, Qt::LeftButton, {}, at(224));
             // At x 255 the line is 1 pt from the right edge and snaps to the full 64 s instead of
             // 63.75.
             QTest::mouseMove(&view, at(255));
             QTest::mouseRelease(&view, Qt::LeftButton, {}, at(255));
         },
         {R::TrimDragBegan{}, R::TrimEndDrag{64}, R::TrimEndDrag{64}, R::TrimDragEnded{}}},
        {"a double-click on empty ruler space",
         [](RulerScrubView& view) {
             QTest::mouseClick(&view, Qt::LeftButton, {}, at(100));
             QTest::mouseDClick(&view, Qt::LeftButton, {}, at(100));
             QTest::mouseRelease(&view, Qt::LeftButton, {}, at(100));
         },
         {R::MarkerDoubleClick{std::nullopt, 25}}},
        {"a marker dragged, then right-clicked",
         [](RulerScrubView& view) {
             QTest::mousePress(&view, Qt::LeftButton, {}, at(162));
             // The marker was grabbed 2 pt right of its line, so it goes to x 168, or 42 s.
             QTest::mouseMove(&view, at(170));
             QTest::mouseRelease(&view, Qt::LeftButton, {}, at(170));
             // The recording callbacks do not move the marker in the router, so it is still found
             // at its old place, x 160.
             QTest::mouseClick(&view, Qt::RightButton, {}, at(161));
         },
         {R::MarkerDrag{verse, 42}, R::MarkerDrag{verse, 42}, R::MarkerDragEnded{}, R::MarkerDelete{verse}}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        std::vector<R> reports;
        auto view = rulerView(recordingRouter(reports));
        testCase.mouse(*view);
        // Checked before the event loop runs: a callback called straight from the mouse event
        // would already have filled the vector.
        EXPECT_TRUE(reports.empty()) << "reports must wait for a later turn of the main loop";
        QApplication::processEvents();
        EXPECT_EQ(reports, testCase.reports);
    }
}

TEST(RulerScrubViewTest, ReportsGoToTheCallbacksOfTheUpdateBeforeTheirMouseEvent) {
    std::vector<R> first, second;
    auto view = rulerView(recordingRouter(first));
    QTest::mousePress(view.get(), Qt::LeftButton, {}, at(120));
    QTest::mouseMove(view.get(), at(150));
    // The update comes in the middle of a scrub. The gesture goes on, as the release still ends at
    // 23.5 s, but reports already queued stay with the first callbacks.
    view->setRouter(recordingRouter(second));
    QTest::mouseRelease(view.get(), Qt::LeftButton, {}, at(150));
    view.reset(); // gone before the reports arrive: they still do
    QApplication::processEvents();
    EXPECT_EQ(first,
              (std::vector<R>{R::Scrub{TimelineScrubEvent::began()}, R::Scrub{TimelineScrubEvent::moved(23.5)}}));
    EXPECT_EQ(second, (std::vector<R>{R::Scrub{TimelineScrubEvent::ended(23.5)}}));
}

TEST(RulerScrubViewTest, FadeCallbacksRunInsideTheMouseEvent) {
    std::vector<R> reports;
    std::vector<double> fadeIns;
    bool doubleClickedIn = false;
    TimelineRulerScrubRouter router = recordingRouter(reports);
    RulerFades fades;
    fades.fadeInSeconds = 4; // the handle stands at x 52
    fades.onFadeInDrag = [&](double seconds) { fadeIns.push_back(seconds); };
    fades.onDoubleClick = [&](bool isFadeIn) { doubleClickedIn = isFadeIn; };
    router.fades = fades;
    auto view = rulerView(router);

    QTest::mousePress(view.get(), Qt::LeftButton, {}, at(52, 10));
    QTest::mouseMove(view.get(), at(60, 10));
    // No events were processed since the move, so this value can only have come from within the
    // mouse event. The fade's end went from x 48 to 56, which makes the fade 6 s long.
    EXPECT_EQ(fadeIns, (std::vector<double>{6}));
    QTest::mouseRelease(view.get(), Qt::LeftButton, {}, at(60, 10));
    // The router still holds a fade-in of 4 s, so the handle is again at x 52. The double-click
    // adds no drag value: the second 6 below is from the release before it.
    QTest::mouseDClick(view.get(), Qt::LeftButton, {}, at(52, 10));
    QTest::mouseRelease(view.get(), Qt::LeftButton, {}, at(52, 10));
    EXPECT_EQ(fadeIns, (std::vector<double>{6, 6}));
    EXPECT_TRUE(doubleClickedIn);
    QApplication::processEvents();
    // Even after the event loop has run, fade gestures leave nothing in the report channel.
    EXPECT_TRUE(reports.empty());
}

TEST(RulerScrubViewTest, HoveringShowsTheTipOfWhatIsUnderThePointer) {
    std::vector<R> reports;
    TimelineRulerScrubRouter router = recordingRouter(reports);
    RulerFades fades;
    fades.fadeOutSeconds = 8; // the handle stands at x 188
    fades.fadeOutTip = "Fade-out 8.0 s";
    router.fades = fades;
    auto view = rulerView(router);
    view->show();
    view->activateWindow();
    // Hovering is tested on an active window, and the test stops here if the platform does not
    // give it one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));

    QTest::mouseMove(view.get(), at(161));
    EXPECT_EQ(view->toolTip(), "Verse");
    QTest::mouseMove(view.get(), at(188, 5));
    EXPECT_EQ(view->toolTip(), "Fade-out 8.0 s");
    // Moving to empty ruler space has to clear the tip, or the last one would stay on the widget.
    QTest::mouseMove(view.get(), at(100));
    EXPECT_EQ(view->toolTip(), "");
}

} // namespace
} // namespace cadenzio
