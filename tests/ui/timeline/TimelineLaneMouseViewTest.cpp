/*
 * Sends Qt mouse events to the lane's mouse layer and compares the calls that come out with
 * expected lists. A router describes the lane and carries the callbacks, a recorder wired to it
 * notes the calls, and the view turns presses, moves and releases into them. Automation calls
 * arrive while the event is handled, whereas scrub and trim calls are posted for a later turn, so
 * the tests run the event loop before they compare. Further tests cover which presses pass through
 * to the widget below, and what happens when router, size or view change between events.
 */
#include "ui/timeline/qt/TimelineLaneMouseView.hpp"

#include "LaneMouseCalls.hpp"
#include "ui/support/ViewGeometryPrinting.hpp"
#include "ui/support/ViewProbe.hpp"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace cadenzio {
namespace {

using test::added;
using test::LaneCall;
using test::moved;
using test::removed;
using test::scrubbed;
using test::trimBegan;
using test::trimDone;
using test::trimStarted;

constexpr AutomatableParameter volume = AutomatableParameter::volume;

// Turns decibels into a linear factor: 0 dB gives 1, and -30 dB gives 10 to the power of -1.5,
// about 0.0316.
double gain(double decibels) { return std::pow(10.0, decibels / 20); }

// Fixed identifiers let the expected calls name the very point that was moved or removed.
const Uuid loud = *Uuid::fromString("00000000-0000-4000-8000-00000000000a");
const Uuid quiet = *Uuid::fromString("00000000-0000-4000-8000-00000000000b");

// The lane of the tracker's tests: 400 x 100 pt over 40 s, trims at x 50 and
// x 350, the playhead at x 200, volume points at (100, 25) and (300, 62.5); the
// volume curve passes y 36.25 at x 160.
TimelineLaneMouseRouter router(bool volumeShown) {
    TimelineLaneMouseRouter router;
    router.laneSize = {400, 100};
    // 400 pt over 40 s is 10 pt per second, the scale behind the x positions and times in most of
    // these tests.
    router.durationSeconds = 40;
    router.playheadSeconds = 20;
    router.trimStartSeconds = 5;
    router.trimEndSeconds = 35;
    router.scrubMaxSeconds = 40;
    router.automationDisplay = {volumeShown, false, volume};
    // The points stand at 10 s with 0 dB and at 30 s with -30 dB, and the line between them is
    // straight in decibels. At x 160, or 16 s, it is 6 / 20 of the way along: 0.3 × -30 = -9 dB,
    // and y is 25 + 0.3 × 37.5 = 36.25. That is where the value of the added point comes from.
    router.track.automation = {
        AutomationLane(Uuid::random(), volume, AutomationInterpolation::linear,
                       {{loud, 10, 1}, {quiet, 30, gain(-30)}}),
    };
    return router;
}

// A view that counts the presses that reach it, laid beneath the lane's mouse layer.
class PressCounter final : public QWidget {
public:
    using QWidget::QWidget;
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override {
        ++presses;
        // An accepted press ends here; Qt would hand an ignored one on to the parent widget.
        event->accept();
    }
};

// A timeline lane: something beneath, the mouse layer on top.
struct Lane {
    // Declared first because both children are created with its address. It owns them and deletes
    // them when the lane goes.
    QWidget parent;
    PressCounter* beneath = new PressCounter(&parent);
    // Created after the counter, so it is stacked above it and gets the first chance at a press.
    TimelineLaneMouseView* view = new TimelineLaneMouseView(&parent);

    explicit Lane(const TimelineLaneMouseRouter& router) {
        parent.resize(400, 100);
        beneath->resize(400, 100);
        // This also sizes the mouse layer, which takes its frame from the router's lane size.
        view->setRouter(router);
    }
};

QPoint at(int x, int y = 50) { return {x, y}; }

TEST(TimelineLaneMouseViewTest, QtMouseEventsRunTheLanesSequences) {
    struct Case {
        const char* name;
        std::function<void(QWidget*)> mouse;
        std::vector<LaneCall> calls;
    };
    // In the cases below a handle keeps the distance at which it was grabbed. A click 8 pt beside
    // the playhead therefore ends the scrub at 20 s, not at 20.8.
    const std::vector<Case> cases = {
        {"a trim start dragged",
         [](QWidget* view) {
             // The press is 8 pt right of the trim start at x 50. Moving on by 10 pt means one
             // second more, from 5 to 6; a handle that jumped to the pointer would report 6.8.
             QTest::mousePress(view, Qt::LeftButton, {}, at(58));
             QTest::mouseMove(view, at(68));
             // The release has moved another 10 pt, so it reports the last value, 7, before the
             // end of the trim.
             QTest::mouseRelease(view, Qt::LeftButton, {}, at(78));
         },
         {trimBegan, trimStarted(6), trimStarted(7), trimDone}},
        {"the playhead grabbed beside its line and released",
         [](QWidget* view) { QTest::mouseClick(view, Qt::LeftButton, {}, at(208)); },
         {scrubbed(TimelineScrubEvent::began()), scrubbed(TimelineScrubEvent::ended(20))}},
        {"a point dragged",
         [](QWidget* view) {
             QTest::mousePress(view, Qt::LeftButton, {}, at(100, 25));
             QTest::mouseMove(view, at(150, 25));
             // Released where the pointer already was, so the whole drag gives a single call: 15
             // s, with the value still 1 because y did not change.
             QTest::mouseRelease(view, Qt::LeftButton, {}, at(150, 25));
         },
         {moved(volume, loud, 15, 1)}},
        {"a click 10 pt below the curve adds a point with the curve's value",
         [](QWidget* view) { QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(160, 46)); },
         {added(volume, 16, gain(-9))}},
        {"a Ctrl-click on a point removes it and adds none",
         [](QWidget* view) { QTest::mouseClick(view, Qt::LeftButton, Qt::ControlModifier, at(300, 62)); },
         {removed(volume, quiet)}},
        {"an Alt-click that arrives does the same",
         [](QWidget* view) { QTest::mouseClick(view, Qt::LeftButton, Qt::AltModifier, at(300, 62)); },
         {removed(volume, quiet)}},
        {"a double-click on a point removes it and adds none",
         [](QWidget* view) { test::doubleClick(view, at(300, 62)); },
         {removed(volume, quiet)}},
        {"the right button does nothing",
         [](QWidget* view) { QTest::mouseClick(view, Qt::RightButton, {}, at(160)); },
         {}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        test::LaneCallRecorder recorder;
        // The callbacks are wired in before the router goes to the view.
        TimelineLaneMouseRouter wired = router(true);
        recorder.wire(wired);
        Lane lane(wired);
        // Marks the time in which Qt events are being delivered, so that the recorder can tell a
        // direct call from a posted one.
        recorder.insideEvent = true;
        testCase.mouse(lane.view);
        recorder.insideEvent = false;
        // Runs the posted scrub and trim calls; without it they would be missing from the
        // comparison.
        QApplication::processEvents();
        EXPECT_EQ(recorder.calls, testCase.calls);
        EXPECT_TRUE(recorder.timingsRight())
            << "scrub and trim calls must come on a later turn, automation calls inside the event";
    }
}

TEST(TimelineLaneMouseViewTest, PressesAwayFromTheHandlesReachTheViewBeneathWhileNoLaneIsShown) {
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "volume shown" : "no lane shown");
        Lane lane(router(shown));
        lane.parent.show();
        // The click further down goes through the native window, which has to be on screen first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&lane.parent));
        // The trims at 50 and 350 take presses at least 17 pt to either side, the playhead at 200
        // at least 10 pt.
        for (const int x : {33, 67, 190, 210, 332, 367})
            EXPECT_EQ(lane.parent.childAt(x, 50), lane.view) << "x " << x << ", near a handle";
        // Positions just outside those zones, plus both ends and the open middle. With the volume
        // lane shown the layer covers the full width, because a click anywhere may edit the curve.
        for (const int x : {0, 31, 69, 120, 189, 211, 331, 369, 399})
            EXPECT_EQ(lane.parent.childAt(x, 50), shown ? static_cast<QWidget*>(lane.view) : lane.beneath) << "x " << x;

        // A real click, routed by the window to the widget under the pointer.
        QTest::mouseClick(lane.parent.windowHandle(), Qt::LeftButton, {}, QPoint(120, 80));
        // x 120 is far from the handles, so the press falls through only while no lane is shown.
        EXPECT_EQ(lane.beneath->presses, shown ? 0 : 1);
    }
}

TEST(TimelineLaneMouseViewTest, PostedCallsGoToTheUpdateBeforeTheirEventEvenWhenTheViewIsGone) {
    test::LaneCallRecorder first, second;
    TimelineLaneMouseRouter firstRouter = router(false), secondRouter = router(false);
    first.wire(firstRouter);
    second.wire(secondRouter);
    // Held by pointer so that the view can be destroyed while its calls are still waiting.
    auto lane = std::make_unique<Lane>(firstRouter);
    QTest::mousePress(lane->view, Qt::LeftButton, {}, at(50));
    QTest::mouseMove(lane->view, at(60));
    // Swapped in the middle of a drag. The drag carries on, and what follows belongs to the new
    // router.
    lane->view->setRouter(secondRouter);
    QTest::mouseRelease(lane->view, Qt::LeftButton, {}, at(70));
    // Destroys the view before any posted call has run. The recorders live until the end of the
    // test, so the calls still have somewhere to go.
    lane.reset();
    QApplication::processEvents();
    // The press and the first move came before the swap, so they stay with the first recorder
    // although they run after it.
    EXPECT_EQ(first.calls, (std::vector<LaneCall>{trimBegan, trimStarted(6)}));
    EXPECT_EQ(second.calls, (std::vector<LaneCall>{trimStarted(7), trimDone}));
}

TEST(TimelineLaneMouseViewTest, TheLaneSizeFramesTheViewAndItsSizeIsReadAfreshForEveryEvent) {
    test::LaneCallRecorder recorder;
    TimelineLaneMouseRouter fractional = router(true);
    fractional.laneSize = {400.4, 100};
    recorder.wire(fractional);
    Lane lane(fractional);
    // The width is rounded up to whole pixels, so the last 0.4 pt of the lane is still covered.
    EXPECT_EQ(lane.view->geometry(), QRect(0, 0, 401, 100));
    EXPECT_EQ(lane.view->tracker().laneSize(), (ViewSize{400.4, 100})) << "whole pixels on screen, exact measures";

    lane.view->resize(800, 200); // 20 pt a second: the trim start now stands at x 100
    // y 150 exists only in the enlarged view. At the old scale x 100 would be 10 s, well away from
    // the trim start.
    QTest::mouseClick(lane.view, Qt::LeftButton, {}, QPoint(100, 150));
    QApplication::processEvents();
    // A click without movement still reports the unchanged start, 5 s, between beginning and end.
    EXPECT_EQ(recorder.calls, (std::vector<LaneCall>{trimBegan, trimStarted(5), trimDone}));

    TimelineLaneMouseRouter unsized = router(true);
    unsized.laneSize = {0, 0};
    lane.view->setRouter(unsized);
    // The enlarged frame from above is kept; a size of zero does not collapse the view.
    EXPECT_EQ(lane.view->geometry(), QRect(0, 0, 800, 200)) << "a lane without a size leaves the frame alone";
}

} // namespace
} // namespace cadenzio
