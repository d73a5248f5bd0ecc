/*
 * Drives the title label's state through scripted clicks, keys and title updates, without a real
 * view. A case starts with a fresh label, replays its steps in order, then compares two results:
 * the ordered log of what the state reported through its callbacks, and the text the field shows.
 * The log catches a report that is missing, extra or out of order; the field text catches a name
 * kept or lost against the rules.
 */
#include "ui/setlist/SongTitleLabelState.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cadenzio {
namespace {

/// A label titled "Intro" whose reports go into one log.
struct Label {
    // Holds the reports in the order they came, so a case can demand that "ended" precedes the
    // commit.
    std::vector<std::string> log;
    SongTitleLabelState state;

    // Goes through update so that the callbacks are in place before the first step. They capture
    // this, so a copied Label would go on writing into the log of the one it was copied from.
    Label() { update("Intro"); }
    // Passes a title together with its callbacks, as a caller would on a refresh. It adds nothing
    // to the log itself, so a step that updates during editing leaves no trace there.
    void update(const std::string& title) {
        state.update(title, {[this] { log.push_back("select"); },
                             [this](const std::string& text) { log.push_back("commit «" + text + "»"); },
                             [this](bool editing) { log.push_back(editing ? "editing" : "ended"); }});
    }
};

// One input to replay. x counts only for press, doublePress and drag, and text only for returnKey,
// focusLost and update; the other kinds ignore both, which is why {S::release} is enough.
struct Step {
    enum Kind { press, doublePress, drag, release, rightPress, returnKey, escape, focusLost, update } kind;
    double x = 0;
    std::string text = {};
};

TEST(SongTitleLabel, SelectsOnAClickAndRenamesInPlace) {
    using S = Step;
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::string> log;
        std::string fieldText;
    };
    // Drag positions are absolute: after a press at 10, a drag to 16 is a move of 6 pt. In the
    // canonically equal case no commit is reported, yet the field keeps the spelling that was
    // typed.
    const std::vector<Case> cases = {
        {"a click selects at its release", {{S::press, 10}, {S::release}}, {"select"}, "Intro"},
        {"a press does not select before the release", {{S::press, 10}}, {}, "Intro"},
        {"a move of exactly 6 pt still selects", {{S::press, 10}, {S::drag, 16}, {S::release}}, {"select"}, "Intro"},
        {"6.01 pt drops the click, even back at the press",
         {{S::press, 10}, {S::drag, 16.01}, {S::drag, 10}, {S::release}},
         {},
         "Intro"},
        {"a double click selects at the first release, then edits",
         {{S::press, 10}, {S::release}, {S::doublePress, 10}, {S::release}},
         {"select", "editing"},
         "Intro"},
        {"a right click edits without selecting", {{S::rightPress}, {S::release}}, {"editing"}, "Intro"},
        {"Return commits the name without the blanks around it",
         {{S::rightPress}, {S::returnKey, 0, "  New  name \n"}},
         {"editing", "ended", "commit «New  name»"},
         "New  name"},
        {"the same title is no rename", {{S::rightPress}, {S::returnKey, 0, " Intro "}}, {"editing", "ended"}, "Intro"},
        {"a canonically equal title is no rename",
         {{S::update, 0, "Caf\u00e9"}, {S::rightPress}, {S::returnKey, 0, "Cafe\u0301"}},
         {"editing", "ended"},
         "Cafe\u0301"},
        {"an empty name is dropped and the title shown again",
         {{S::rightPress}, {S::returnKey, 0, " \t "}},
         {"editing", "ended"},
         "Intro"},
        {"Escape abandons what was typed", {{S::rightPress}, {S::escape}}, {"editing", "ended"}, "Intro"},
        {"moving the focus away commits as Return does",
         {{S::rightPress}, {S::focusLost, 0, "Outro"}},
         {"editing", "ended", "commit «Outro»"},
         "Outro"},
        {"a later end of editing does nothing",
         {{S::rightPress}, {S::escape}, {S::focusLost, 0, "Outro"}, {S::returnKey, 0, "Outro"}},
         {"editing", "ended"},
         "Intro"},
        {"presses while editing go to the editor",
         {{S::rightPress}, {S::press, 10}, {S::release}, {S::rightPress}, {S::doublePress, 10}},
         {"editing"},
         "Intro"},
        {"a new title while editing: Escape restores it",
         {{S::rightPress}, {S::update, 0, "Opening"}, {S::escape}},
         {"editing", "ended"},
         "Opening"},
        {"a new title while editing: a commit compares with it",
         {{S::rightPress}, {S::update, 0, "Opening"}, {S::returnKey, 0, "Opening"}},
         {"editing", "ended"},
         "Opening"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Label label;
        for (const Step& step : c.steps) {
            switch (step.kind) {
            // The first argument is the click count, 1 here and 2 for a double press. The height
            // stays at 5, so the distances tested are purely horizontal.
            case S::press: label.state.press(1, {step.x, 5}); break;
            case S::doublePress: label.state.press(2, {step.x, 5}); break;
            case S::drag: label.state.drag({step.x, 5}); break;
            case S::release: label.state.release(); break;
            case S::rightPress: label.state.rightPress(); break;
            case S::returnKey: label.state.returnPressed(step.text); break;
            case S::escape: label.state.escapePressed(); break;
            case S::focusLost: label.state.editorLostFocus(step.text); break;
            case S::update: label.update(step.text); break;
            }
        }
        EXPECT_EQ(label.log, c.log);
        EXPECT_EQ(label.state.fieldText(), c.fieldText);
    }
}

// After a commit the field runs ahead of the caller's title. The second update passes the same
// "Intro" as the constructor did and must still replace "Outro", so an update may not be skipped
// because its title is unchanged.
TEST(SongTitleLabel, TheCommittedTextShowsUntilTheCallerPassesItsTitle) {
    Label label;
    label.state.rightPress();
    label.state.returnPressed("Outro");
    EXPECT_EQ(label.state.fieldText(), "Outro");
    label.update("Intro");
    EXPECT_EQ(label.state.fieldText(), "Intro") << "the caller did not take the rename";
}

} // namespace
} // namespace cadenzio
