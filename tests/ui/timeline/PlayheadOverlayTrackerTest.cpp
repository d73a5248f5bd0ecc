/*
 * Feeds pointer travel to a PlayheadOverlayTracker and checks the scrub events it sends and where
 * it puts the line. An overlay value gives the tracker its geometry, playhead and scrub range;
 * dragChanged and dragEnded then turn travel into times held to that range. While a drag lasts the
 * line follows the pointer, and afterwards it stands at the overlay's playhead again. The last
 * test checks the rectangles of the line and of its drag strip without a drag.
 */
#include "ui/timeline/PlayheadOverlayTracker.hpp"

#include "ui/lanes/RulerScrubReportPrinting.hpp"
#include "ui/support/ViewGeometryPrinting.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace cadenzio {
namespace {

const TimelineScrubEvent began = TimelineScrubEvent::began();
TimelineScrubEvent moved(double seconds) { return TimelineScrubEvent::moved(seconds); }
TimelineScrubEvent ended(double seconds) { return TimelineScrubEvent::ended(seconds); }

// A timeline 1000 pt wide over 100 s (10 pt a second), the playhead at 30 s.
TimelinePlayheadOverlay baseOverlay() {
    TimelinePlayheadOverlay overlay;
    overlay.timelineWidth = 1000;
    overlay.height = 120;
    overlay.durationSeconds = 100;
    overlay.playheadSeconds = 30;
    return overlay;
}

// One change of the drag, or its end, with the pointer's travel from the press.
struct Step {
    // The travel counts from the press and not from the step before: changes of 20 and then 55 put
    // the line at 320 and then 355.
    bool end;
    double translation;
};
Step change(double translation) { return {false, translation}; }
Step end(double translation) { return {true, translation}; }

// The first change of a drag sends began and a move together, even at a travel of 0. No case hands
// over a new playhead, so after its end the line falls back to the old one, mostly x 300.
TEST(PlayheadOverlayTrackerTest, DragsSendBeganMovedAndEndedHeldToTheScrubRange) {
    struct Case {
        const char* name;
        std::function<void(TimelinePlayheadOverlay&)> setUp;
        std::vector<Step> steps;
        std::vector<TimelineScrubEvent> events;
        // One entry for each step, the end included, whereas events can hold two for the first
        // change and none for a stray end.
        std::vector<double> lineXs; // after each step
    };
    const auto asIs = [](TimelinePlayheadOverlay&) {};
    const auto tenToTwenty = [](TimelinePlayheadOverlay& overlay) {
        // The base playhead at 30 s lies outside this range. The drag therefore starts at 20 s, x
        // 200, but the line returns to x 300 afterwards: the range binds the drag, not the resting
        // playhead.
        overlay.scrubMinSeconds = 10;
        overlay.scrubMaxSeconds = 20;
    };
    const std::vector<Case> cases = {
        {"a press and release without movement reports the line's own time",
         asIs,
         {change(0), end(0)},
         {began, moved(30), ended(30)},
         {300, 300}},
        {"the line moves by the pointer's travel",
         asIs,
         {change(0), change(20), change(55), end(55)},
         {began, moved(30), moved(32), moved(35.5), ended(35.5)},
         {300, 320, 355, 300}},
        {"without a range the whole timeline",
         asIs,
         {change(0), change(-900), change(1900), end(1900)},
         {began, moved(30), moved(0), moved(100), ended(100)},
         {300, 0, 1000, 300}},
        {"dragged far left within 10 ... 20 s",
         [](TimelinePlayheadOverlay& overlay) {
             overlay.scrubMinSeconds = 10;
             overlay.scrubMaxSeconds = 20;
             overlay.playheadSeconds = 15;
         },
         {change(0), change(-1000), end(-1000)},
         {began, moved(15), moved(10), ended(10)},
         {150, 100, 150}},
        {"dragged far right within 10 ... 20 s from a playhead outside the range",
         tenToTwenty,
         {change(0), change(1000), end(1000)},
         {began, moved(20), moved(20), ended(20)},
         {200, 200, 300}},
        {"with the range upside down the latest time wins",
         [](TimelinePlayheadOverlay& overlay) {
             // The maximum is applied last. A travel of -300 means 0 s, which is raised to 40 and
             // then lowered to 20.
             overlay.scrubMinSeconds = 40;
             overlay.scrubMaxSeconds = 20;
         },
         {change(0), change(-300), end(-300)},
         {began, moved(20), moved(20), ended(20)},
         {200, 200, 300}},
        {"with no duration the line stands at the left edge and every time is 0",
         [](TimelinePlayheadOverlay& overlay) { overlay.durationSeconds = 0; },
         {change(0), change(300), end(300)},
         {began, moved(0), moved(0), ended(0)},
         {0, 0, 0}},
        {"with no width likewise",
         [](TimelinePlayheadOverlay& overlay) { overlay.timelineWidth = 0; },
         {change(0), change(300), end(300)},
         {began, moved(0), moved(0), ended(0)},
         {0, 0, 0}},
        {"an end without a drag sends nothing", asIs, {end(40)}, {}, {300}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        std::vector<TimelineScrubEvent> events;
        std::vector<double> lineXs;
        TimelinePlayheadOverlay overlay = baseOverlay();
        testCase.setUp(overlay);
        // Set before the overlay is handed to the tracker, so that the first event already has a
        // receiver.
        overlay.onScrub = [&](const TimelineScrubEvent& event) { events.push_back(event); };
        PlayheadOverlayTracker tracker;
        tracker.setOverlay(overlay);
        for (const Step& step : testCase.steps) {
            step.end ? tracker.dragEnded(step.translation) : tracker.dragChanged(step.translation);
            lineXs.push_back(tracker.playheadX());
        }
        EXPECT_EQ(events, testCase.events);
        EXPECT_EQ(lineXs, testCase.lineXs);
        // Holds for the stray end too, which must not open a drag.
        EXPECT_FALSE(tracker.isDragging());
    }
}

// The line is 2 pt wide and its strip 16 pt, both centred on the playhead: at x 300 they start at
// 299 and 292.
TEST(PlayheadOverlayTrackerTest, TheLineAndItsStripStandAtThePlayheadHeldInsideTheTimeline) {
    PlayheadOverlayTracker tracker;
    TimelinePlayheadOverlay overlay = baseOverlay();
    tracker.setOverlay(overlay);
    EXPECT_EQ(tracker.lineRect(), (ViewRect{299, 0, 2, 120}));
    EXPECT_EQ(tracker.dragStrip(), (ViewRect{292, 0, 16, 120}));

    // 150 s would be x 1500; the line is held at the width of 1000, and half of it reaches past
    // the edge.
    overlay.playheadSeconds = 150;
    tracker.setOverlay(overlay);
    EXPECT_EQ(tracker.playheadX(), 1000) << "a playhead past the end stands on the right edge";

    // Only the strip goes away. The line is still drawn, so the playhead stays visible when the
    // drags are handled elsewhere.
    overlay.usesExternalInteraction = true;
    tracker.setOverlay(overlay);
    EXPECT_FALSE(tracker.dragStrip()) << "another view does the mouse work";
    EXPECT_EQ(tracker.lineRect(), (ViewRect{999, 0, 2, 120}));
}

} // namespace
} // namespace cadenzio
