/*
 * Feeds presses, drags and releases into the state behind a tile's drag handle and compares the
 * ordered log of what it reports. A drag begins only once the pointer is 5 pt from the press; then
 * the closed-hand cursor is pushed, and it is popped after the drag has ended or been cancelled.
 * Reports and cursor changes share one log, so their relative order is checked too. The item comes
 * from the last update before the press.
 */
#include "ui/setlist/SetlistReorderDragHandleState.hpp"

#include "core/text/Format.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cadenzio {
namespace {

const Uuid itemA = *Uuid::fromString("00000000-0000-4000-8000-00000000000A");
const Uuid itemB = *Uuid::fromString("00000000-0000-4000-8000-00000000000B");

// %g drops trailing zeros, so a width of 5 and a height of 0 read as "5,0" in the expected logs.
std::string text(ViewSize size) { return format("%g,%g", {size.width, size.height}); }

/// A grip whose reports and cursor changes go into one log, in order.
struct Grip {
    std::vector<std::string> log;
    // The cursor closures, push first and pop second, write to log through this, so a Grip must
    // not be copied or moved.
    SetlistReorderDragHandleState state{{[this] { log.push_back("push"); }, [this] { log.push_back("pop"); }}};

    // The tag is put in front of each report, which shows whether the closures of an earlier or a
    // later update were called.
    SetlistReorderDragHandleState::Reports reports(const std::string& tag = "") {
        return {[this, tag](const Uuid& id) { log.push_back(tag + "began " + (id == itemA ? "A" : "B")); },
                [this, tag](ViewSize t) { log.push_back(tag + "changed " + text(t)); },
                [this, tag](ViewSize t) { log.push_back(tag + "ended " + text(t)); },
                [this, tag] { log.push_back(tag + "cancelled"); }};
    }
};

// One step of a press: a window point with y growing downwards.
struct Step {
    // update installs item A with untagged reports, updateB item B with reports tagged "new ".
    // Only press, drag and release use the point.
    enum Kind { update, updateB, press, drag, release, cutOff } kind;
    double x = 0;
    double y = 0;
};

struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> log;
};

void run(Grip& grip, const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        switch (step.kind) {
        case Step::update: grip.state.update(itemA, grip.reports()); break;
        case Step::updateB: grip.state.update(itemB, grip.reports("new ")); break;
        case Step::press: grip.state.press({step.x, step.y}); break;
        case Step::drag: grip.state.drag({step.x, step.y}); break;
        case Step::release: grip.state.release({step.x, step.y}); break;
        case Step::cutOff: grip.state.cutOff(); break;
        }
    }
}

TEST(SetlistReorderDragHandle, TurnsOnePressIntoBeganChangedAndEnded) {
    using S = Step;
    // For the diagonal case, the press at (50, 50) and the drag to (53, 46) are sqrt(9 + 16) = 5
    // apart, so the drag starts and reports "changed 3,4": the height is 50 - 46, positive
    // upwards. The limit is inclusive, as 54.99 stays silent and 55 starts. An update in the
    // middle of a drag switches the closures without a second "began", while the item picked up
    // stays the one from the press.
    const std::vector<Case> cases = {
        {"a click reports nothing", {{S::update}, {S::press, 50, 50}, {S::release, 50, 50}}, {}},
        {"a drag under 5 pt reports nothing and keeps the cursor",
         {{S::update}, {S::press, 50, 50}, {S::drag, 54.99, 50}, {S::release, 54.99, 50}},
         {}},
        {"exactly 5 pt starts the drag in that event",
         {{S::update}, {S::press, 50, 50}, {S::drag, 55, 50}, {S::release, 60, 50}},
         {"began A", "push", "changed 5,0", "ended 10,0", "pop"}},
        {"a diagonal of 3 across and 4 up is 5 pt away",
         {{S::update}, {S::press, 50, 50}, {S::drag, 53, 46}, {S::release, 53, 46}},
         {"began A", "push", "changed 3,4", "ended 3,4", "pop"}},
        {"once started, moving back onto the press still reports",
         {{S::update},
          {S::press, 50, 50},
          {S::drag, 60, 50},
          {S::drag, 52, 50},
          {S::drag, 50, 50},
          {S::release, 50, 50}},
         {"began A", "push", "changed 10,0", "changed 2,0", "changed 0,0", "ended 0,0", "pop"}},
        {"moving up is a positive height",
         {{S::update}, {S::press, 50, 50}, {S::drag, 50, 40}, {S::release, 50, 40}},
         {"began A", "push", "changed 0,10", "ended 0,10", "pop"}},
        {"a drag without a press is ignored", {{S::update}, {S::drag, 90, 50}, {S::release, 90, 50}}, {}},
        {"a press before the first update has no item",
         {{S::press, 50, 50}, {S::update}, {S::drag, 90, 50}, {S::release, 90, 50}},
         {}},
        {"an update mid-drag sends later reports to the new closures with the press's id",
         {{S::update}, {S::press, 50, 50}, {S::drag, 60, 50}, {S::updateB}, {S::drag, 70, 50}, {S::release, 80, 50}},
         {"began A", "push", "changed 10,0", "new changed 20,0", "new ended 30,0", "pop"}},
        {"the next press takes the new id",
         {{S::update}, {S::updateB}, {S::press, 50, 50}, {S::drag, 60, 50}, {S::release, 60, 50}},
         {"new began B", "push", "new changed 10,0", "new ended 10,0", "pop"}},
        {"a drag cut off is cancelled and gives the cursor back",
         {{S::update}, {S::press, 50, 50}, {S::drag, 60, 50}, {S::cutOff}, {S::drag, 70, 50}, {S::release, 70, 50}},
         {"began A", "push", "changed 10,0", "cancelled", "pop"}},
        {"cutting off a press that never started reports nothing",
         {{S::update}, {S::press, 50, 50}, {S::drag, 52, 50}, {S::cutOff}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Grip grip;
        run(grip, c.steps);
        EXPECT_EQ(grip.log, c.log);
        // Whatever the course of the press, nothing may stay behind: a hand cursor left pushed
        // would outlast the drag.
        EXPECT_FALSE(grip.state.isPressed());
        EXPECT_FALSE(grip.state.closedHandPushed());
    }
}

// A press that arrives while a drag is still active continues that drag. It logs neither a second
// "began" nor a second "push", so the one "pop" at the end still balances the cursor.
TEST(SetlistReorderDragHandle, ADragWhoseReleaseWasLostBeginsNoSecondTime) {
    Grip grip;
    grip.state.update(itemA, grip.reports());
    grip.state.press({50, 50});
    grip.state.drag({60, 50});
    ASSERT_TRUE(grip.state.isDragActive());
    // The release never came; the next press of the same grip only goes on.
    grip.state.press({20, 20});
    // Measured from the new press, 30 - 20 = 10; the old press point would have given -20 across
    // and 30 up.
    grip.state.drag({30, 20});
    grip.state.release({35, 20});
    EXPECT_EQ(grip.log,
              (std::vector<std::string>{"began A", "push", "changed 10,0", "changed 10,0", "ended 15,0", "pop"}));
    EXPECT_FALSE(grip.state.isDragActive());
}

} // namespace
} // namespace cadenzio
