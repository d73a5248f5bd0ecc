/*
 * Drives the ruler's mouse tracker without a window and compares what comes out with expected
 * lists. Most of the checking is one table: a case adjusts a ruler, plays its mouse steps into a
 * fresh tracker, and states the expected reports and fade calls. Those are two separate channels:
 * scrubs, trims and markers queue up as reports until they are taken, while fades call their
 * callbacks directly. The remaining tests look at the state between events, at tips, at callbacks
 * that replace the fades while running, and at the delivery of reports to callbacks. Expected
 * times are written as points divided by 4, since the test ruler has 4 pt per second.
 */
#include "ui/lanes/RulerScrubTracker.hpp"

#include "ui/lanes/RulerScrubCallbacks.hpp"

#include "ui/lanes/RulerScrubReportPrinting.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace cadenzio {
namespace {

using R = RulerScrubReport;
using Mode = RulerScrubTracker::Mode;

// A ruler 256 pt wide over 64 s, so that one point is exactly a quarter second:
// playhead at 16 s (x 64), trims at 8 s (x 32) and 56 s (x 224).
RulerScrubGeometry baseGeometry() {
    RulerScrubGeometry geometry;
    geometry.width = 256;
    geometry.height = 40;
    geometry.durationSeconds = 64;
    geometry.playheadSeconds = 16;
    // The scrub limits span the whole duration here, so they only show in the cases that narrow
    // them.
    geometry.scrubMinSeconds = 0;
    geometry.scrubMaxSeconds = 64;
    geometry.trimStartSeconds = 8;
    geometry.trimEndSeconds = 56;
    return geometry;
}

const Uuid verse = *Uuid::fromString("00000000-0000-4000-8000-000000000001");
const Uuid chorus = *Uuid::fromString("00000000-0000-4000-8000-000000000002");
const Uuid bridge = *Uuid::fromString("00000000-0000-4000-8000-000000000003");

// What the fade callbacks received, in order.
struct FadeCall {
    // The order of these values is the index into the names in PrintTo below, so a new kind needs
    // its name at the same position.
    enum Kind { inDrag, outDrag, ended, doubleIn, doubleOut } kind;
    // Stays 0 for the end of a drag and for double-clicks, whose callbacks pass no time.
    double seconds = 0;
    friend bool operator==(const FadeCall&, const FadeCall&) = default;
};

void PrintTo(const FadeCall& call, std::ostream* out) {
    static const char* const names[] = {"in", "out", "ended", "doubleIn", "doubleOut"};
    *out << names[call.kind] << "(" << call.seconds << ")";
}

// Fade-in 4 s (ends at x 48, handle at 52), fade-out 8 s (starts at x 192, handle at 188).
RulerFades fadesRecordingInto(std::vector<FadeCall>& calls, double fadeIn = 4, double fadeOut = 8) {
    // The callbacks hold a reference to the vector, so it must outlive the fades and whatever copy
    // of them the tracker keeps.
    RulerFades fades;
    fades.fadeInSeconds = fadeIn;
    fades.fadeOutSeconds = fadeOut;
    fades.fadeInTip = "Fade-in tip";
    fades.fadeOutTip = "Fade-out tip";
    // Receives the fade's length, not a position. Pressing at x 53 and dragging to 61 moves the
    // fade's end from x 48 to 56, which is 14 s; less the trim start at 8 s that makes 6.
    fades.onFadeInDrag = [&calls](double seconds) { calls.push_back({FadeCall::inDrag, seconds}); };
    // The length counts back from the trim end. Pressing at 188 and dragging to 400 would put the
    // fade's start at x 404, past the trim end at 224, so the length is held at 0.
    fades.onFadeOutDrag = [&calls](double seconds) { calls.push_back({FadeCall::outDrag, seconds}); };
    fades.onDragEnded = [&calls] { calls.push_back({FadeCall::ended}); };
    fades.onDoubleClick = [&calls](bool isFadeIn) {
        calls.push_back({isFadeIn ? FadeCall::doubleIn : FadeCall::doubleOut});
    };
    return fades;
}

// One mouse event. Presses default to y = 30, below the fade handles and marker labels.
struct Step {
    // Only down and right use y. The methods for dragging and releasing take x alone, so what a
    // gesture grabs cannot depend on y after the press.
    enum Kind { down, drag, up, right } kind;
    double x;
    double y = 30;
    int clicks = 1;
};
Step down(double x, double y = 30) { return {Step::down, x, y}; }
Step doubleDown(double x, double y = 30) { return {Step::down, x, y, 2}; }
Step drag(double x) { return {Step::drag, x}; }
Step up(double x) { return {Step::up, x}; }
Step right(double x, double y = 30) { return {Step::right, x, y}; }

R scrub(TimelineScrubEvent event) { return R::Scrub{event}; }
const R began = scrub(TimelineScrubEvent::began());
R moved(double seconds) { return scrub(TimelineScrubEvent::moved(seconds)); }
R ended(double seconds) { return scrub(TimelineScrubEvent::ended(seconds)); }
// A release repeats the last value before the end is reported. Grabbing the start line at x 32
// from x 40 and dragging to 50 moves it to x 42, so 10.5 s is reported for the drag and again for
// the release.
R trimStart(double seconds) { return R::TrimStartDrag{seconds}; }
// Near the right edge the value snaps: x 254 is 2 pt away and gives 63.5 s, while 254.5 is 1.5 pt
// away and gives 64 instead of 63.625.
R trimEnd(double seconds) { return R::TrimEndDrag{seconds}; }
const R trimBegan = R::TrimDragBegan{};
const R trimEnded = R::TrimDragEnded{};
// Marker drags have no report for their beginning. The first sign of one is a time, and the
// release repeats the last time before markerEnded.
R markerDrag(const Uuid& id, double seconds) { return R::MarkerDrag{id, seconds}; }
const R markerEnded = R::MarkerDragEnded{};
R doubleClick(std::optional<Uuid> id, double seconds) { return R::MarkerDoubleClick{id, seconds}; }
R deleted(const Uuid& id) { return R::MarkerDelete{id}; }

// What a case may change before its tracker is built. Without withFades the tracker gets no fades,
// and the two lengths are ignored.
struct Ruler {
    RulerScrubGeometry geometry = baseGeometry();
    std::vector<RulerMarker> markers;
    bool withFades = false;
    double fadeIn = 4;
    double fadeOut = 8;
};

struct Case {
    const char* name;
    std::function<void(Ruler&)> setUp;
    std::vector<Step> steps;
    std::vector<R> reports;
    // Empty by default, so a case that names no fade calls also asserts that none were made.
    std::vector<FadeCall> fadeCalls = {};
};

void run(RulerScrubTracker& tracker, const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        switch (step.kind) {
        case Step::down: tracker.mouseDown(step.x, step.y, step.clicks); break;
        case Step::drag: tracker.mouseDragged(step.x); break;
        case Step::up: tracker.mouseUp(step.x); break;
        case Step::right: tracker.rightMouseDown(step.x, step.y); break;
        }
    }
}

const auto plain = [](Ruler&) {};
const auto withFades = [](Ruler& ruler) { ruler.withFades = true; };

TEST(RulerScrubTrackerTest, EventSequencesGiveTheirReportsInOrder) {
    // Scrubs are measured from the playhead at x 64. Pressing at 120 and dragging to 150 is 30 pt
    // of travel, so the playhead goes to x 94, which is 23.5 s. Travel below 2 pt reports nothing:
    // from a press at 100, x 101.9 is still a click, while 102 starts the scrub and gives 66 / 4 =
    // 16.5 s. A drag after the release has no gesture to belong to and is ignored.
    const std::vector<Case> cases = {
        // Scrubbing the playhead.
        {"a click on empty ruler space that stays inside the dead zone reports nothing",
         plain,
         {down(100), drag(101.5), drag(98.5), up(101.9)},
         {}},
        {"a scrub moves the playhead by the pointer's travel, not to the pointer, and stops at release",
         plain,
         {down(120), drag(150), up(150), drag(170)},
         {began, moved(94 / 4.0), ended(94 / 4.0)}},
        {"the drag that leaves the dead zone (2 pt is out) gives began and moved at once",
         plain,
         {down(100), drag(101), drag(102), drag(110), up(110)},
         {began, moved(66 / 4.0), moved(74 / 4.0), ended(74 / 4.0)}},
        {"a scrub is held between the earliest and latest scrub times",
         [](Ruler& ruler) {
             // Dragging to 300 asks for x 264, or 66 s, and is held at 20. Dragging to -200 asks
             // for -59 s and is held at 12.
             ruler.geometry.scrubMinSeconds = 12;
             ruler.geometry.scrubMaxSeconds = 20;
         },
         {down(100), drag(300), drag(-200), up(-200)},
         {began, moved(20), moved(12), ended(12)}},
        {"with the scrub range upside down the latest time wins",
         [](Ruler& ruler) {
             // The drag asks for 67 / 4 = 16.75 s. Applying the earliest time last would give 30,
             // so the expected 20 fixes the order of the two limits. std::clamp would not do here,
             // as its behaviour is undefined when the bounds are reversed.
             ruler.geometry.scrubMinSeconds = 30;
             ruler.geometry.scrubMaxSeconds = 20;
         },
         {down(100), drag(103), up(103)},
         {began, moved(20), ended(20)}},
        {"with no duration every scrubbed time is 0",
         [](Ruler& ruler) { ruler.geometry.durationSeconds = 0; },
         {down(100), drag(130), up(130)},
         {began, moved(0), ended(0)}},

        // Trims.
        {"a press on a trim line without moving reports grab, value and end",
         plain,
         {down(32), up(32)},
         {trimBegan, trimStart(8), trimEnded}},
        {"a trim drag is relative to the grab point and has no dead zone",
         plain,
         {down(40), drag(41), drag(50), up(50)},
         {trimBegan, trimStart(33 / 4.0), trimStart(42 / 4.0), trimStart(42 / 4.0), trimEnded}},
        {"the trim start stops 0.05 s before the trim end",
         plain,
         {down(32), drag(400), up(400)},
         {trimBegan, trimStart(56 - 0.05), trimStart(56 - 0.05), trimEnded}},
        {"against a trim end below 0.05 s the trim start stops at 0",
         [](Ruler& ruler) {
             // The usual limit would be 0.03 - 0.05 = -0.02 s, so 0 has to be applied as well or
             // the trim start would turn negative.
             ruler.geometry.trimStartSeconds = 0;
             ruler.geometry.trimEndSeconds = 0.03;
         },
         {down(0), drag(100), up(100)},
         {trimBegan, trimStart(0), trimStart(0), trimEnded}},
        {"the trim end snaps to the whole duration within 1.5 pt of the right edge",
         plain,
         {down(224), drag(254), drag(254.5), up(254.5)},
         {trimBegan, trimEnd(63.5), trimEnd(64), trimEnd(64), trimEnded}},
        {"the trim end stops 0.05 s after the trim start",
         plain,
         {down(224), drag(0), up(0)},
         {trimBegan, trimEnd(8 + 0.05), trimEnd(8 + 0.05), trimEnded}},
        {"trim lines at one x: a press at the line grabs the start",
         [](Ruler& ruler) { ruler.geometry.trimEndSeconds = 8; },
         {down(32), up(32)},
         {trimBegan, trimStart(8 - 0.05), trimEnded}},
        {"trim lines at one x: a press left of the line grabs the start",
         [](Ruler& ruler) { ruler.geometry.trimEndSeconds = 8; },
         {down(31), up(31)},
         {trimBegan, trimStart(8 - 0.05), trimEnded}},
        {"trim lines at one x: a press right of the line grabs the end",
         [](Ruler& ruler) { ruler.geometry.trimEndSeconds = 8; },
         {down(33), up(33)},
         {trimBegan, trimEnd(8 + 0.05), trimEnded}},

        // Markers.
        {"a marker within 7 pt wins over a trim line within 14 pt; its drag has no dead zone",
         [](Ruler& ruler) {
             // The marker stands at x 40 and the trim start at x 32, so a press at 38 is in reach
             // of both. The press is 2 pt left of the marker and that offset stays: dragging to
             // 38.5 gives x 40.5, or 10.125 s.
             ruler.markers = {{verse, 10, 30, "Verse"}};
         },
         {down(38), drag(38.5), drag(48), up(48)},
         {markerDrag(verse, 40.5 / 4), markerDrag(verse, 50 / 4.0), markerDrag(verse, 50 / 4.0), markerEnded}},
        {"the nearest marker line wins; on equal distance the earlier in the list",
         [](Ruler& ruler) {
             // The lines are at x 106 and x 100. From 102 the bridge is nearer, 2 pt against 4;
             // from 103 both are 3 pt away and the chorus wins as the first in the list; from 104
             // the chorus is nearer.
             ruler.markers = {{chorus, 26.5, 0, ""}, {bridge, 25, 0, ""}};
         },
         {right(102), right(103), right(104)},
         {deleted(bridge), deleted(chorus), deleted(chorus)}},
        {"a marker's label area counts only in the top 14 pt; a right-click elsewhere does nothing",
         [](Ruler& ruler) {
             // The line is at x 160, so 185 and 192 hit only through the label area, which still
             // includes x 192 but not 193. At y 15 the press at 185 is below that area and too far
             // from the line.
             ruler.markers = {{verse, 40, 30, "Verse"}};
         },
         {right(185, 14), right(185, 15), right(192, 0), right(193, 0), right(100)},
         {deleted(verse), deleted(verse)}},

        // Double-clicks.
        {"a double-click on empty ruler space reports no marker and the time under the pointer",
         plain,
         {down(100), up(100), doubleDown(100), up(100)},
         {doubleClick(std::nullopt, 25)}},
        {"a double-click on a marker reports it with the time under the pointer",
         [](Ruler& ruler) {
             // The time is the pointer's, 40.25 s, and not the marker's own 40 s.
             ruler.markers = {{verse, 40, 30, "Verse"}};
         },
         {doubleDown(161), up(161)},
         {doubleClick(verse, 161 / 4.0)}},
        {"a double-click on a trim line is a double-click after the first click's trim report",
         plain,
         {down(32), up(32), doubleDown(32), up(32)},
         {trimBegan, trimStart(8), trimEnded, doubleClick(std::nullopt, 8)}},
        {"a double-click on a fade handle reports only the fades' double-click",
         withFades,
         {doubleDown(52, 10), up(52), doubleDown(188, 10), up(188)},
         {},
         {{FadeCall::doubleIn}, {FadeCall::doubleOut}}},

        // Fades.
        {"a fade drag starts from the fade's end point, not the handle, and reports from the first drag",
         withFades,
         {down(53, 10), drag(54), drag(61), up(61)},
         {},
         {{FadeCall::inDrag, 49 / 4.0 - 8}, {FadeCall::inDrag, 6}, {FadeCall::inDrag, 6}, {FadeCall::ended}}},
        {"with a fade-out of 3 s on a 10 s trimmed region the fade-in stops at 7 s",
         [](Ruler& ruler) {
             // The region runs from 8 to 18 s and the fade-in ends at x 36, with its handle at 40.
             // Dragging to 250 would make it 53.5 s long, so it is held at 10 - 3 = 7 and the two
             // fades cannot overlap.
             ruler.withFades = true;
             ruler.geometry.trimEndSeconds = 18;
             ruler.fadeIn = 1;
             ruler.fadeOut = 3;
         },
         {down(40, 5), drag(250), up(250)},
         {},
         {{FadeCall::inDrag, 7}, {FadeCall::inDrag, 7}, {FadeCall::ended}}},
        {"the fade-out stops at the trimmed length less the fade-in, and at 0",
         withFades,
         {down(188, 10), drag(-100), drag(400), up(400)},
         {},
         {{FadeCall::outDrag, 48 - 4}, {FadeCall::outDrag, 0}, {FadeCall::outDrag, 0}, {FadeCall::ended}}},
        {"a press at equal distance from both fade handles grabs the fade-in",
         [](Ruler& ruler) {
             // The fade-in ends at x 36 and the fade-out starts at x 44. Their handles sit 4 pt
             // inside those points, so both are exactly at x 40.
             ruler.withFades = true;
             ruler.geometry.trimEndSeconds = 12;
             ruler.fadeIn = 1;
             ruler.fadeOut = 1;
         },
         {down(40, 5), up(40)},
         {},
         {{FadeCall::inDrag, 1}, {FadeCall::ended}}},
        {"20 pt below the top edge is on a fade handle, 21 pt is not",
         withFades,
         {down(52, 21), up(52), down(52, 20), up(52)},
         {},
         {{FadeCall::inDrag, 4}, {FadeCall::ended}}},
        {"with no duration the fade-in handle stands at x 4",
         [](Ruler& ruler) {
             // The handle keeps its 4 pt offset from x 0, where the fade's end falls without a
             // duration. The fade can still be grabbed, and its length is reported as 0 rather
             // than the 4 s it was set to.
             ruler.withFades = true;
             ruler.geometry.durationSeconds = 0;
         },
         {down(4, 5), up(4)},
         {},
         {{FadeCall::inDrag, 0}, {FadeCall::ended}}},
    };

    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        Ruler ruler;
        testCase.setUp(ruler);
        // Declared before the tracker so that it is destroyed after it, because the tracker's
        // fades refer to this vector.
        std::vector<FadeCall> fadeCalls;
        RulerScrubTracker tracker;
        tracker.setGeometry(ruler.geometry);
        tracker.setMarkers(ruler.markers);
        if (ruler.withFades) tracker.setFades(fadesRecordingInto(fadeCalls, ruler.fadeIn, ruler.fadeOut));
        run(tracker, testCase.steps);
        EXPECT_EQ(tracker.takeReports(), testCase.reports);
        EXPECT_EQ(fadeCalls, testCase.fadeCalls);
        // A gesture left open would leak into the next press, so a case has to release what it
        // pressed.
        EXPECT_EQ(tracker.mode(), Mode::of(Mode::idle));
    }
}

TEST(RulerScrubTrackerTest, ModeFollowsTheGestureAndReportsAreTakenOnce) {
    RulerScrubTracker tracker;
    tracker.setGeometry(baseGeometry());
    tracker.setMarkers({{verse, 40, 30, "Verse"}});

    tracker.mouseDown(100, 30, 1);
    // A press alone does not scrub yet. The anchor is the playhead's x and not the pointer's;
    // travel from downX is added to it later.
    EXPECT_EQ(tracker.mode(), Mode::of(Mode::playheadPending));
    EXPECT_EQ(tracker.anchorX(), 64);
    EXPECT_EQ(tracker.downX(), 100);
    tracker.mouseDragged(103);
    EXPECT_EQ(tracker.mode(), Mode::of(Mode::playhead));
    // Leaving the dead zone queues two reports, began and moved. Taking them empties the queue, so
    // the second call finds nothing.
    EXPECT_EQ(tracker.takeReports().size(), 2u);
    EXPECT_TRUE(tracker.takeReports().empty());
    tracker.mouseUp(103);

    tracker.mouseDown(160, 30, 1);
    // The mode carries the id of the dragged marker, so dragging another marker compares as a
    // different mode.
    EXPECT_EQ(tracker.mode(), Mode::draggingMarker(verse));
    EXPECT_NE(tracker.mode(), Mode::draggingMarker(chorus));
    // For a marker the anchor is its own line, 40 s at x 160.
    EXPECT_EQ(tracker.anchorX(), 160);
}

TEST(RulerScrubTrackerTest, TipsShowTheFadeHandleOverTheMarkerUnderThePointer) {
    std::vector<FadeCall> calls;
    RulerScrubTracker tracker;
    tracker.setGeometry(baseGeometry());
    tracker.setMarkers({{verse, 13, 0, "Verse"}}); // x 52, on the fade-in handle
    EXPECT_EQ(tracker.tipAt(52, 10), "Verse");
    tracker.setFades(fadesRecordingInto(calls));
    EXPECT_EQ(tracker.tipAt(52, 10), "Fade-in tip");
    // At y 25 the pointer is below the 20 pt reach of the fade handles, so the marker at the same
    // x shows its tip again.
    EXPECT_EQ(tracker.tipAt(52, 25), "Verse");
    // The pointer is 2 pt from the fade-out handle at x 188, so a tip does not need an exact hit.
    EXPECT_EQ(tracker.tipAt(190, 0), "Fade-out tip");
    EXPECT_EQ(tracker.tipAt(120, 0), "");
}

// The lane keeps a dragged fade as a preview and hands the ruler new fades at
// once, from inside the fade callback; the running callback must survive that.
TEST(RulerScrubTrackerTest, FadeCallbacksMayReplaceTheFadesWhileTheyRun) {
    RulerScrubTracker tracker;
    tracker.setGeometry(baseGeometry());
    std::vector<double> lengths;
    std::vector<std::string> handles;
    int ends = 0;
    // A named std::function, because the callback built inside has to call it again to make the
    // next fades.
    std::function<RulerFades(double)> fadesWithIn = [&](double fadeIn) {
        RulerFades fades;
        fades.fadeInSeconds = fadeIn;
        // The string is captured by value and so lives inside the callback itself. If the tracker
        // ran its stored callback in place, setFades would destroy the string before it is read
        // below.
        fades.onFadeInDrag = [&, handle = std::string("fade-in handle of the lane's first song")](double seconds) {
            tracker.setFades(fadesWithIn(seconds));
            handles.push_back(handle); // read after the fades it belongs to were replaced
            lengths.push_back(seconds);
        };
        fades.onDragEnded = [&] { ++ends; };
        return fades;
    };
    tracker.setFades(fadesWithIn(4));
    tracker.mouseDown(52, 10, 1);
    tracker.mouseDragged(60);
    tracker.mouseUp(64);
    // The travel counts from the press even though the fades changed in between: x 60 puts the
    // fade's end at 56, or 6 s long, and x 64 puts it at 60, or 7 s long.
    EXPECT_EQ(lengths, (std::vector<double>{6, 7}));
    EXPECT_EQ(handles, std::vector<std::string>(2, "fade-in handle of the lane's first song"));
    // The end must reach the fades that were set during the drag, and just once.
    EXPECT_EQ(ends, 1);
}

TEST(RulerScrubTrackerTest, ReportsReachOnlyTheCallbacksThatAreSet) {
    int trimEnds = 0;
    std::vector<TimelineScrubEvent> scrubs;
    RulerScrubCallbacks callbacks;
    callbacks.onTrimDragEnded = [&] { ++trimEnds; };
    callbacks.onScrub = [&](const TimelineScrubEvent& event) { scrubs.push_back(event); };
    // Ten reports are delivered but only two callbacks are set, so the others have to be dropped
    // quietly. Note that trimEnd is a drag value and trimEnded the end of the gesture; only the
    // latter is counted.
    for (const R& report : {trimStart(1), trimEnded, markerDrag(verse, 2), markerEnded, began,
                            doubleClick(std::nullopt, 3), deleted(verse), ended(4), trimBegan, trimEnd(5)})
        callbacks.deliver(report);
    EXPECT_EQ(trimEnds, 1);
    EXPECT_EQ(scrubs, (std::vector<TimelineScrubEvent>{TimelineScrubEvent::began(), TimelineScrubEvent::ended(4)}));
}

} // namespace
} // namespace cadenzio
