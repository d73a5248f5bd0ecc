/*
 * Drives a LanePointerTracker with scripted mouse events on a lane of known geometry and compares
 * the callbacks it makes, their order and their timing with values worked out by hand. baseRouter
 * supplies the lane, a Case alters it and lists the steps, and run feeds these to a fresh tracker
 * while a recorder collects the calls. The tracker posts to a queue that the test turns itself, so
 * deferred calls arrive when runDue is called. The later tests ask the tracker directly about its
 * mode, hit testing and size, and replace its router while one of its callbacks is running.
 */
#include "ui/timeline/LanePointerTracker.hpp"

#include "LaneMouseCalls.hpp"
#include "ui/support/ManualMainQueue.hpp"
#include "ui/support/ViewGeometryPrinting.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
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
using test::trimEnded;
using test::trimStarted;
using Mode = LanePointerTracker::Mode;

} // namespace

// GoogleTest finds this by argument-dependent lookup in the namespace of LanePointerTracker, and
// that lookup does not see into an unnamed namespace. Hence the unnamed namespace is closed before
// this function and opened again after it; inside it, failures would fall back to GoogleTest's
// generic printing.
void PrintTo(const LanePointerTracker::Mode& mode, std::ostream* out) {
    // Indexed by the mode's kind, so the names must stand in the order of the enumerators. A new
    // kind needs its name here too, or the index runs past the end.
    static const char* const names[] = {"idle", "automationPoint", "playhead", "trimStart", "trimEnd", "pointRemoved"};
    *out << names[mode.kind];
    // The ID tells points apart in a failure message. The parameter is not printed, so modes that
    // differ in it alone look the same.
    if (mode.kind == Mode::automationPoint) *out << "(" << mode.pointID.string() << ")";
}

namespace {

constexpr AutomatableParameter volume = AutomatableParameter::volume;
constexpr AutomatableParameter pan = AutomatableParameter::pan;

// Lanes hold volume as a linear factor while the cases think in decibels: gain(0) is 1, gain(-20)
// is 0.1.
double gain(double decibels) { return std::pow(10.0, decibels / 20); }

// Fixed IDs let the expected calls name a point. The first two belong to the volume lane, the last
// two to the pan lane.
const Uuid loud = *Uuid::fromString("00000000-0000-4000-8000-00000000000a");
const Uuid quiet = *Uuid::fromString("00000000-0000-4000-8000-00000000000b");
const Uuid centre = *Uuid::fromString("00000000-0000-4000-8000-00000000000c");
const Uuid right = *Uuid::fromString("00000000-0000-4000-8000-00000000000d");

// A lane 400 x 100 pt over 40 s, so that 10 pt are a second: trims at 5 s (x 50)
// and 35 s (x 350), the playhead at 20 s (x 200). The volume lane ramps from 0 dB
// at 10 s (x 100, y 25) to -30 dB at 30 s (x 300, y 62.5); the pan lane from the
// centre at 12 s (x 120, y 50) to full right at 28 s (x 280, y 100). At 16 s (x 160)
// the volume curve passes y 36.25 at -9 dB, the pan curve y 62.5 at 0.25.
TimelineLaneMouseRouter baseRouter() {
    // Volume heights follow two straight scales that meet at 0 dB, y 25. Upwards it is 0.4 dB a
    // pt, reaching +10 dB at y 0; downwards it is 0.8 dB a pt, so y 50 is -20 dB. Pan runs evenly
    // from -1 at y 0 to 1 at y 100. The expected values of the cases rest on these figures and on
    // the times set here, so a change to the lane shifts them too.
    TimelineLaneMouseRouter router;
    router.laneSize = {400, 100};
    router.durationSeconds = 40;
    router.playheadSeconds = 20;
    router.trimStartSeconds = 5;
    router.trimEndSeconds = 35;
    // The range is the whole song, so it cuts no scrub short until a case narrows it.
    router.scrubMinSeconds = 0;
    router.scrubMaxSeconds = 40;
    // Volume is shown and has the edit focus; pan is hidden but stays in the track, which lets a
    // case check that hidden points cannot be hit.
    router.automationDisplay = {true, false, volume};
    // The lanes can have random IDs because the expected calls name the parameter, and for a move
    // or removal the point, but no lane.
    router.track.automation = {
        AutomationLane(Uuid::random(), volume, AutomationInterpolation::linear,
                       {{loud, 10, 1}, {quiet, 30, gain(-30)}}),
        AutomationLane(Uuid::random(), pan, AutomationInterpolation::linear, {{centre, 12, 0}, {right, 28, 1}}),
    };
    return router;
}

// One mouse event at a point of the lane.
struct Step {
    // The click count and the option flag count on a press alone: run passes them to mouseDown and
    // leaves them out of drags and releases.
    enum Kind { down, drag, up } kind;
    ViewPoint point;
    int clicks = 1;
    bool option = false;
};
// The default height is the middle of the lane. It suits the trim handles and the playhead, which
// are grabbed by x at whatever height.
Step down(double x, double y = 50) { return {Step::down, {x, y}}; }
Step optionDown(double x, double y) { return {Step::down, {x, y}, 1, true}; }
// Stands for the second press of a double-click only; the case plays an ordinary down and up
// before it.
Step doubleDown(double x, double y) { return {Step::down, {x, y}, 2}; }
Step drag(double x, double y = 50) { return {Step::drag, {x, y}}; }
Step up(double x, double y = 50) { return {Step::up, {x, y}}; }

// A row of the table. calls is the complete list the steps must give, so a surplus call fails the
// case just as a missing one does.
struct Case {
    const char* name;
    std::function<void(TimelineLaneMouseRouter&)> setUp;
    std::vector<Step> steps;
    std::vector<LaneCall> calls;
};

const auto asIs = [](TimelineLaneMouseRouter&) {};
// This and the next differ in the edit focus alone, which decides when both curves are about
// equally near. At x 160 they pass y 36.25 and y 62.5: a press at y 49.375 is 13.125 pt from each
// and follows the focus, while one at y 51 is 14.75 pt from volume and 11.5 pt from pan and goes
// to pan.
const auto bothShown = [](TimelineLaneMouseRouter& router) { router.automationDisplay = {true, true, volume}; };
const auto bothShownPanFocused = [](TimelineLaneMouseRouter& router) { router.automationDisplay = {true, true, pan}; };

// Runs the steps one event at a time, each followed by a turn of the main loop.
test::LaneCallRecorder run(const Case& testCase, std::vector<Mode>* modes = nullptr) {
    // The recorder and the queue are declared before the tracker and so outlive it.
    test::LaneCallRecorder recorder;
    test::ManualMainQueue queue;
    TimelineLaneMouseRouter router = baseRouter();
    // The case changes the router before it is handed over, so the tracker knows the finished lane
    // from the first event on.
    testCase.setUp(router);
    recorder.wire(router);
    LanePointerTracker tracker(queue.post());
    tracker.setRouter(router);
    for (const Step& step : testCase.steps) {
        // Set while the tracker handles the event and cleared before the queue runs, this lets the
        // recorder tell calls made inside the event from deferred ones.
        recorder.insideEvent = true;
        switch (step.kind) {
        case Step::down: tracker.mouseDown(step.point, {step.option, false}, step.clicks); break;
        case Step::drag: tracker.mouseDragged(step.point); break;
        case Step::up: tracker.mouseUp(step.point); break;
        }
        recorder.insideEvent = false;
        // Read before the queue is turned, so this is the mode the event itself left behind.
        if (modes) modes->push_back(tracker.mode());
        queue.runDue();
    }
    return recorder;
}

// Many cases stand on the two sides of a limit: 6 pt of travel is still a click and 7 pt is not;
// 16 pt from a point grabs it and 17 pt does not; 14 pt from a curve takes the curve's value and
// 15 pt the value of the height. Where targets overlap, the trim start goes before the trim end
// and the playhead, and the playhead before a point.
TEST(LanePointerTrackerTest, EventSequencesGiveTheirCallsInOrder) {
    // The grab offset worked through: a press at x 58 is 8 pt right of the trim start, so a drag
    // to x 68 means x 60, or 6 s, and the release at x 78 means 7 s. The point pressed at (104,
    // 29) is 4 pt off both ways, so (324, 4) puts it at (320, 0): 32 s and +10 dB. A trim release
    // reports its time again even when the last drag already did; a point's release adds no
    // further move.
    const std::vector<Case> cases = {
        // Trim handles: relative drags, the start before the end, at least 0.05 s apart.
        {"a trim start grabbed off its line moves by the pointer's travel",
         asIs,
         {down(58), drag(68), up(78)},
         {trimBegan, trimStarted(6), trimStarted(7), trimDone}},
        {"a press within reach of both trim handles grabs the start",
         [](TimelineLaneMouseRouter& router) { router.trimEndSeconds = 7; },
         {down(60), up(60)},
         {trimBegan, trimStarted(5), trimDone}},
        {"the trim start stops 0.05 s before the trim end",
         asIs,
         {down(50), drag(390), up(390)},
         {trimBegan, trimStarted(35 - 0.05), trimStarted(35 - 0.05), trimDone}},
        {"the trim end stops 0.05 s after the trim start",
         asIs,
         {down(350), drag(10), up(10)},
         {trimBegan, trimEnded(5 + 0.05), trimEnded(5 + 0.05), trimDone}},
        {"the trim end snaps to the song's end within 1.5 pt of the right edge",
         asIs,
         {down(350), drag(398), drag(398.5), up(398.5)},
         {trimBegan, trimEnded(39.8), trimEnded(40), trimEnded(40), trimDone}},
        {"a trim end at the right edge is grabbed anywhere in the lane's last 18 pt",
         [](TimelineLaneMouseRouter& router) { router.trimEndSeconds = 40; },
         {down(382), drag(372), up(372)},
         {trimBegan, trimEnded(39), trimEnded(39), trimDone}},

        // The playhead: grabbed within 10 pt, never jumps to the pointer.
        {"the playhead grabbed 8 pt to its right and released reports its own time",
         asIs,
         {down(208), up(208)},
         {scrubbed(TimelineScrubEvent::began()), scrubbed(TimelineScrubEvent::ended(20))}},
        {"a playhead dragged past the latest scrub time stops there",
         [](TimelineLaneMouseRouter& router) { router.scrubMaxSeconds = 25; },
         {down(195), drag(215), drag(395), up(395)},
         {scrubbed(TimelineScrubEvent::began()), scrubbed(TimelineScrubEvent::moved(22)),
          scrubbed(TimelineScrubEvent::moved(25)), scrubbed(TimelineScrubEvent::ended(25))}},
        {"with the scrub range upside down every position is the latest scrub time",
         [](TimelineLaneMouseRouter& router) {
             // The result is as if the time were raised to the minimum and then lowered to the
             // maximum: 15 s at x 150 becomes 30, then 25. std::clamp cannot stand in for this, as
             // its behaviour is undefined when the lower bound is above the upper.
             router.scrubMinSeconds = 30;
             router.scrubMaxSeconds = 25;
         },
         {down(200), drag(150), up(150)},
         {scrubbed(TimelineScrubEvent::began()), scrubbed(TimelineScrubEvent::moved(25)),
          scrubbed(TimelineScrubEvent::ended(25))}},
        {"the trim start wins over the playhead on the same spot",
         [](TimelineLaneMouseRouter& router) { router.playheadSeconds = 5; },
         {down(52), up(54)},
         {trimBegan, trimStarted(5.2), trimDone}},
        {"the playhead wins over an automation point under it",
         [](TimelineLaneMouseRouter& router) { router.playheadSeconds = 10; },
         {down(100, 25), up(100, 25)},
         {scrubbed(TimelineScrubEvent::began()), scrubbed(TimelineScrubEvent::ended(10))}},

        // Points: grabbed within 16 pt, dragged with their grab offset, removed.
        {"a point grabbed off-centre keeps its offset and may pass its neighbour",
         asIs,
         {down(104, 29), drag(154, 29), drag(324, 4), up(324, 4)},
         {moved(volume, loud, 15, 1), moved(volume, loud, 32, gain(10))}},
        {"a press 16 pt from a point grabs it",
         asIs,
         {down(100, 41), drag(110, 41), up(110, 41)},
         {moved(volume, loud, 11, 1)}},
        {"Option on a point removes it, and its release adds nothing",
         asIs,
         {optionDown(300, 62), up(300, 62)},
         {removed(volume, quiet)}},
        {"the second click of a double-click removes the point, and its release adds nothing",
         asIs,
         {down(300, 62), up(300, 62), doubleDown(300, 62), up(300, 62)},
         {removed(volume, quiet)}},
        {"a hidden lane's points are not hit: the click adds to the shown lane",
         asIs,
         {down(120, 50), up(120, 50)},
         {added(volume, 12, gain(-20))}},

        // New points.
        {"a click 14 pt below the volume curve adds the curve's own value",
         asIs,
         {down(160, 50.25), up(160, 50.25)},
         {added(volume, 16, gain(-9))}},
        {"a click 15 pt above the volume curve adds the value of its height",
         asIs,
         {down(160, 21.25), up(160, 21.25)},
         {added(volume, 16, gain(1.5))}},
        {"a click that moved 6 pt adds a point where it was released",
         asIs,
         {down(160, 46), drag(166, 46), up(166, 46)},
         {added(volume, 16.6, gain(-9.9))}},
        {"a click that moved 7 pt adds nothing", asIs, {down(160, 46), up(167, 46)}, {}},
        {"a press 17 pt from a point is a click that adds a point at the height of the click",
         asIs,
         {down(100, 42), up(100, 42)},
         {added(volume, 10, gain(-13.6))}},
        {"with both lanes shown a click nearer the pan curve by more than 1 pt adds to pan",
         bothShown,
         {down(160, 51), up(160, 51)},
         {added(pan, 16, 0.25)}},
        {"with both lanes shown a click as near to both adds to volume",
         bothShown,
         {down(160, 49.375), up(160, 49.375)},
         {added(volume, 16, gain(-9))}},
        {"... or to pan when pan has the edit focus",
         bothShownPanFocused,
         {down(160, 49.375), up(160, 49.375)},
         {added(pan, 16, 0.25)}},
        {"a track without a volume lane adds the mix volume near its flat line",
         [](TimelineLaneMouseRouter& router) {
             // With no lanes in the track, volume is a flat line at the mix level. The press at y
             // 40 is about 7.5 pt below it, near enough to take the line's exact 0.5 and not the
             // -12 dB of its height.
             router.track.automation.clear();
             router.track.mix.volume = 0.5; // -6.02 dB, drawn at y 32.53
         },
         {down(160, 40), up(160, 40)},
         {added(volume, 16, 0.5)}},
        {"with no lane shown a click adds nothing",
         [](TimelineLaneMouseRouter& router) { router.automationDisplay = TrackAutomationDisplayState::hidden; },
         {down(160, 46.25), up(160, 46.25)},
         {}},

        // A lane without a duration maps every time to the left edge and every x to 0 s.
        {"with no duration the trim start sits at the left edge and reports 0",
         [](TimelineLaneMouseRouter& router) { router.durationSeconds = 0; },
         {down(10), drag(200), up(200)},
         {trimBegan, trimStarted(0), trimStarted(0), trimDone}},
        {"with no duration a new point is added at 0 s",
         [](TimelineLaneMouseRouter& router) { router.durationSeconds = 0; },
         {down(300, 25), up(300, 25)},
         {added(volume, 0, 1)}},
    };
    // run builds a new router, queue and tracker for each case, so nothing carries over from one
    // to the next.
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const test::LaneCallRecorder recorder = run(testCase);
        EXPECT_EQ(recorder.calls, testCase.calls);
        EXPECT_TRUE(recorder.timingsRight())
            << "scrub and trim calls must come on a later turn, automation calls inside the event";
    }
}

// One mode is expected per step. A press on the empty lane leaves the mode idle although its
// release may add a point, so idle does not mean that no button is down. After a removal the mode
// stays pointRemoved through the drag, which keeps the rest of that press from counting as a new
// gesture.
TEST(LanePointerTrackerTest, TheModeLastsFromAPressToItsRelease) {
    struct ModeCase {
        // Its list of calls is left empty and is not compared; the modes alone are judged here.
        Case events;
        std::vector<Mode> modes;
    };
    const Mode idle = Mode::of(Mode::idle);
    const std::vector<ModeCase> cases = {
        {{"trim start", asIs, {down(50), drag(60), up(60)}, {}},
         {Mode::of(Mode::trimStart), Mode::of(Mode::trimStart), idle}},
        {{"trim end", asIs, {down(340), up(340)}, {}}, {Mode::of(Mode::trimEnd), idle}},
        {{"playhead", asIs, {down(205), drag(260), up(260)}, {}},
         {Mode::of(Mode::playhead), Mode::of(Mode::playhead), idle}},
        {{"point", asIs, {down(300, 60), drag(310, 60), up(310, 60)}, {}},
         {Mode::draggingPoint(volume, quiet), Mode::draggingPoint(volume, quiet), idle}},
        {{"removed point", asIs, {optionDown(300, 60), drag(320, 60), up(320, 60)}, {}},
         {Mode::of(Mode::pointRemoved), Mode::of(Mode::pointRemoved), idle}},
        {{"empty lane", asIs, {down(160, 80), drag(250, 80), up(250, 80)}, {}}, {idle, idle, idle}},
        {{"a release without a press", asIs, {up(160, 80)}, {}}, {idle}},
    };
    for (const ModeCase& testCase : cases) {
        SCOPED_TRACE(testCase.events.name);
        std::vector<Mode> modes;
        run(testCase.events, &modes);
        EXPECT_EQ(modes, testCase.modes);
    }
}

// Distances 0.4 pt apart count as equal and leave the choice to the focus; at 1 pt apart the
// nearer point wins against the focus.
TEST(LanePointerTrackerTest, AmongPointsAtNearlyTheSameDistanceTheFocusedParameterWins) {
    // The press at (240, 50); a volume point straight above it at `volumeDistance`
    // and a pan point straight below it at `panDistance`.
    struct HitCase {
        const char* name;
        double volumeDistance;
        double panDistance;
        AutomatableParameter focus;
        AutomatableParameter taken;
    };
    const std::vector<HitCase> cases = {
        {"10 and 10.4 pt, focus on pan: the pan point", 10, 10.4, pan, pan},
        {"10.4 and 10 pt, focus on volume: the volume point", 10.4, 10, volume, volume},
        {"10.4 and 10 pt, focus on pan: the pan point", 10.4, 10, pan, pan},
        {"10 and 11 pt, focus on pan: the nearer volume point", 10, 11, pan, volume},
        {"11 and 10 pt, focus on volume: the nearer pan point", 11, 10, volume, pan},
    };
    for (const HitCase& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        TimelineLaneMouseRouter router = baseRouter();
        // The heights are turned back into lane values so that the points land at the chosen
        // distances. A volume distance of 10 gives y 40, and -60 + 0.6 / 0.75 * 60 = -12 dB; a pan
        // distance of 10.4 gives y 60.4, or 0.208. The volume formula is the scale below 0 dB and
        // holds from y 25 downwards. The distances used give y 39 to 40; a point above y 25 would
        // need the other scale.
        const double volumeY = 50 - testCase.volumeDistance;
        const double panY = 50 + testCase.panDistance;
        router.track.automation = {
            AutomationLane(Uuid::random(), volume, AutomationInterpolation::linear,
                           {{loud, 24, gain(-60 + (1 - volumeY / 100) / 0.75 * 60)}}),
            AutomationLane(Uuid::random(), pan, AutomationInterpolation::linear, {{centre, 24, 2 * panY / 100 - 1}}),
        };
        router.automationDisplay = {true, true, testCase.focus};
        test::ManualMainQueue queue;
        LanePointerTracker tracker(queue.post());
        tracker.setRouter(router);
        const auto hit = tracker.automationHit({240, 50});
        // Must stop the test here, because an empty hit cannot be dereferenced below.
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->parameter, testCase.taken);
    }
}

// With automation hidden, a press is taken up to 18 pt from a trim line and up to 10 pt from the
// playhead, both limits included, and a hidden curve or point does not count. With a lane shown
// the whole area is taken, since a click there can add a point.
TEST(LanePointerTrackerTest, PressesFarFromTheHandlesFallThroughUnlessAnAutomationLaneIsShown) {
    struct Probe {
        ViewPoint point;
        bool takenWithLaneHidden;
    };
    const std::vector<Probe> probes = {
        {{32, 50}, true},   // 18 pt left of the trim start
        {{68, 99}, true},   // 18 pt right of it
        {{69, 50}, false},  // 19 pt
        {{190, 0}, true},   // 10 pt left of the playhead
        {{211, 50}, false}, // 11 pt right of it
        {{160, 36}, false}, // on the volume curve
        {{300, 62}, false}, // on a volume point
        {{368, 50}, true},  // 18 pt right of the trim end
        {{369, 50}, false},
    };
    for (const bool shown : {false, true}) {
        TimelineLaneMouseRouter router = baseRouter();
        // Pan alone is shown while volume has the focus: a shown lane is enough, even if it is not
        // the focused one.
        router.automationDisplay =
            shown ? TrackAutomationDisplayState{false, true, volume} : TrackAutomationDisplayState::hidden;
        test::ManualMainQueue queue;
        LanePointerTracker tracker(queue.post());
        tracker.setRouter(router);
        for (const Probe& probe : probes) {
            SCOPED_TRACE("x " + std::to_string(probe.point.x) + (shown ? ", pan shown" : ", hidden"));
            EXPECT_EQ(tracker.takesPress(probe.point), shown || probe.takenWithLaneHidden);
        }
        // x 50 is right on the trim start, so the height alone refuses this press. Both checks
        // hold with the lane shown as well as hidden.
        EXPECT_FALSE(tracker.takesPress({50, -1})) << "outside the lane";
        EXPECT_FALSE(tracker.takesPress({401, 50}));
    }
}

// At 800 pt the travel of 40 pt is 2 s, which takes the trim start from 5 s to 7 s. Against the
// router's 400 pt the press at x 100 would be 50 pt from the trim start and miss it, so the result
// shows which size was used.
TEST(LanePointerTrackerTest, MeasuresAgainstTheViewsSizeOnceItHasOne) {
    test::ManualMainQueue queue;
    LanePointerTracker tracker(queue.post());
    TimelineLaneMouseRouter router = baseRouter();
    std::vector<double> trimStarts;
    router.onTrimStartDrag = [&](double seconds) { trimStarts.push_back(seconds); };
    tracker.setRouter(router);

    tracker.setBoundsSize({1, 1}); // not yet laid out: the caller's lane size
    EXPECT_EQ(tracker.laneSize(), (ViewSize{400, 100}));
    tracker.setBoundsSize({800, 200}); // 20 pt a second: the trim start stands at x 100
    EXPECT_EQ(tracker.laneSize(), (ViewSize{800, 200}));
    tracker.mouseDown({100, 100}, {}, 1);
    tracker.mouseUp({140, 100});
    // Trim calls wait in the queue; without this turn the list would still be empty.
    queue.runDue();
    EXPECT_EQ(trimStarts, (std::vector<double>{7}));
}

// The callback that runs belongs to the router that setRouter replaces, so the tracker must not
// lean on that router's contents once the call is made.
TEST(LanePointerTrackerTest, CallbacksMayHandOverANewRouterFromInsideTheCall) {
    test::ManualMainQueue queue;
    LanePointerTracker tracker(queue.post());
    std::vector<Uuid> removedPoints;
    TimelineLaneMouseRouter router = baseRouter();
    router.onRemovePoint = [&](AutomatableParameter, const Uuid& id) {
        // Recorded before the router is replaced, so the record does not depend on what becomes of
        // the callback and its arguments afterwards.
        removedPoints.push_back(id);
        // The caller stores the edit and updates the lane at once, replacing the
        // callback that is running.
        TimelineLaneMouseRouter updated = baseRouter();
        // The tracker goes on with a track in which the point it has just reported no longer
        // exists.
        updated.track.automation.clear();
        tracker.setRouter(updated);
    };
    tracker.setRouter(router);
    tracker.mouseDown({100, 25}, {true, false}, 1);
    // The release comes after the swap and must still end the press. No turn of the queue is
    // needed, as automation calls are made inside the event.
    tracker.mouseUp({100, 25});
    EXPECT_EQ(removedPoints, (std::vector<Uuid>{loud}));
    EXPECT_EQ(tracker.mode(), Mode::of(Mode::idle));
}

} // namespace
} // namespace cadenzio
