/*
 * Checks renaming a track in place at three levels: the click tracker that turns presses, drags
 * and releases into select or rename reports, the state that holds the draft and decides what a
 * commit reports, and the widget that swaps a label for a text field. The editing flag and the
 * name belong to the caller: the state asks for a change through setEditing, and the caller hands
 * its new values back with setInputs. The focus follows on a later turn, so tests run the queue or
 * wait before they rely on it.
 */
#include "ui/tracks/qt/TrackNameField.hpp"

#include "ui/support/ManualMainQueue.hpp"
#include "ui/support/PixelProbes.hpp"
#include "ui/support/RenderOutput.hpp"
#include "ui/support/ViewProbe.hpp"
#include "ui/tracks/TrackMenuTesting.hpp"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace cadenzio {
namespace {

using Report = TrackNameClickTracker::Report;

TEST(TrackNameFieldTest, ClicksSelectUnlessTheyTurnIntoADragAndDoubleOrRightClicksRename) {
    struct Step {
        enum Kind { press, drag, release, doublePress, doubleRelease } kind;
        double x = 0;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<Report> reports;
    };
    // Travel is measured from the press at x = 10: to 16 it is 6 pt and the release still selects,
    // to 17 it is 7 pt and nothing is reported. Once a drag has gone too far, coming back to 10
    // does not make it a click again. A double-click reports beginRename at both the second press
    // and the second release, so whoever handles the reports must accept the repeat.
    const Case cases[] = {
        {"a click", {{Step::press, 10}, {Step::release}}, {Report::select}},
        {"a drag of 6 pt is still a click", {{Step::press, 10}, {Step::drag, 16}, {Step::release}}, {Report::select}},
        {"a drag of 7 pt is not", {{Step::press, 10}, {Step::drag, 17}, {Step::release}}, {}},
        {"away and back again", {{Step::press, 10}, {Step::drag, 20}, {Step::drag, 10}, {Step::release}}, {}},
        {"a double-click selects, then renames at the second press and release",
         {{Step::press, 10}, {Step::release}, {Step::doublePress, 10}, {Step::doubleRelease}},
         {Report::select, Report::beginRename, Report::beginRename}},
        {"a release without a press", {{Step::release}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new tracker for each row, so that a press or drag left over from one row cannot affect
        // the next.
        TrackNameClickTracker tracker;
        std::vector<Report> reports;
        // Reports of none are dropped, so a row with an empty list means that no step asked for
        // anything.
        const auto note = [&](Report report) {
            if (report != Report::none) reports.push_back(report);
        };
        for (const Step& step : c.steps) {
            switch (step.kind) {
            case Step::press: note(tracker.leftPress({step.x, 5}, 1)); break;
            // Nothing is noted for a drag; its effect shows only in what the later release
            // returns.
            case Step::drag: tracker.leftDrag({step.x, 5}); break;
            case Step::release: note(tracker.leftRelease(1)); break;
            // The second argument is the click count: 2 marks the second press of a double-click,
            // which follows a full press and release with count 1.
            case Step::doublePress: note(tracker.leftPress({step.x, 5}, 2)); break;
            case Step::doubleRelease: note(tracker.leftRelease(2)); break;
            }
        }
        EXPECT_EQ(reports, c.reports);
    }
    // A right press needs no tracker object, since its report does not depend on earlier events.
    EXPECT_EQ(TrackNameClickTracker::rightPress(), Report::beginRename);
}

/// The caller of a field: owns the editing flag and records what the field reports.
struct Caller {
    bool editing = false;
    std::string name;
    // Kept as a list rather than the last value, so that a second commit of the same name would
    // show.
    std::vector<std::string> commits;
    int selects = 0;

    // Takes a snapshot of the flag and the name, so it must be called again and passed to
    // setInputs after either changes. The closures hold a pointer to this Caller, which therefore
    // must neither move nor go away while they can still be called.
    TrackNameFieldInputs inputs() {
        TrackNameFieldInputs inputs;
        inputs.isEditing = editing;
        // Only the caller's own flag is written; nothing is handed back to the state until the
        // test calls setInputs.
        inputs.setEditing = [this](bool value) { editing = value; };
        inputs.name = name;
        inputs.onSelect = [this] { ++selects; };
        inputs.onCommit = [this](const std::string& committed) { commits.push_back(committed); };
        return inputs;
    }
};

TEST(TrackNameFieldTest, ACommitReportsTheTrimmedNameOnceAndOnlyWhenItChanged) {
    struct Case {
        const char* name;
        std::string stored;
        std::string typed;
        std::vector<std::string> commits;
    };
    // The typed text is trimmed, an empty result becomes "Track", and what is left is compared
    // with the stored name as it stands. So " Bass " typed over a stored "Bass" reports nothing,
    // while the same text over a stored " Bass " reports "Bass", because that differs from the
    // untrimmed name. Emptying a track called "Track" gives "Track" again and stays silent.
    const Case cases[] = {
        {"a new name, trimmed", "Bass", "  Keys \n", {"Keys"}},
        {"the same name", "Bass", "Bass", {}},
        {"the same name with blanks around it", "Bass", " Bass ", {}},
        {"a stored name with blanks, committed unchanged", " Bass ", " Bass ", {"Bass"}},
        {"emptied", "Bass", "", {"Track"}},
        {"blanks only", "Bass", " \t ", {"Track"}},
        {"emptied when the name already is the placeholder", "Track", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ManualMainQueue queue;
        Caller caller{false, c.stored, {}, 0};
        // The queue is never run in this test, so the commit must work without waiting for the
        // focus to arrive.
        TrackNameFieldState state(queue.post());
        state.setInputs(caller.inputs());
        state.beginRename();
        EXPECT_TRUE(caller.editing);
        EXPECT_EQ(state.draft(), c.stored);
        // Hands the raised editing flag back, as a caller would before the user types.
        state.setInputs(caller.inputs());
        state.editDraft(c.typed);
        state.commit();
        EXPECT_EQ(caller.commits, c.commits);
        EXPECT_FALSE(caller.editing) << "a commit always ends editing";
        EXPECT_FALSE(state.isEditing());
        // Return and the loss of focus that follows it can both try to commit, so both ways are
        // tried here after editing has ended.
        state.commit();
        state.fieldFocusChanged(false);
        EXPECT_EQ(caller.commits, c.commits) << "nothing is committed twice";
    }
}

TEST(TrackNameFieldTest, TheLabelTheDraftAndTheFocusFollowTheCallersValues) {
    // One state is carried through the whole sequence, so each step builds on the flag, the name
    // and the draft left by the one before.
    test::ManualMainQueue queue;
    Caller caller{false, "   ", {}, 0};
    TrackNameFieldState state(queue.post());
    state.setInputs(caller.inputs());
    EXPECT_EQ(state.displayName(), "Track") << "a name of blanks";
    EXPECT_EQ(state.toolTip(), "   ");

    // A new name from outside: the next rename starts from it.
    caller.name = "Drums";
    state.setInputs(caller.inputs());
    EXPECT_EQ(state.draft(), "Drums");
    // The caller starts editing: the draft is loaded and the focus asked for on a later turn.
    caller.editing = true;
    state.setInputs(caller.inputs());
    EXPECT_TRUE(state.isEditing());
    // Not focused yet: the request sits in the queue until runDue.
    EXPECT_FALSE(state.fieldFocused());
    queue.runDue();
    EXPECT_TRUE(state.fieldFocused());
    // While editing, the typed text survives a new name.
    state.editDraft("Drum kit");
    caller.name = "Percussion";
    state.setInputs(caller.inputs());
    EXPECT_EQ(state.draft(), "Drum kit");
    // The caller ends editing (another row began a rename): the focus goes without a commit.
    caller.editing = false;
    state.setInputs(caller.inputs());
    EXPECT_FALSE(state.fieldFocused());
    // The loss of focus is reported after the flag is already down. With editing over, the text
    // typed so far must not be committed.
    state.fieldFocusChanged(false);
    EXPECT_TRUE(caller.commits.empty());
    // Losing the focus while editing commits.
    state.beginRename();
    queue.runDue();
    state.editDraft("Perc");
    state.fieldFocusChanged(false);
    EXPECT_EQ(caller.commits, std::vector<std::string>{"Perc"});
    EXPECT_FALSE(caller.editing);
}

/// A field in a window, its caller handing every change back at once.
struct FieldWindow {
    // The name is set before update() reads it. The window has to be active, because Qt gives the
    // keyboard focus to a widget of the active window.
    explicit FieldWindow(std::string name) {
        caller.name = std::move(name);
        window.resize(200, 40);
        field = new TrackNameField(&window);
        field->setGeometry(10, 10, 150, 20);
        field->setFieldFont(DrawFont{10, DrawFont::Weight::semibold, DrawFont::Design::standard});
        update();
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Passes the caller's current values to the field, with setEditing replaced by one that also
    // schedules a setInputs.
    void update() {
        TrackNameFieldInputs inputs = caller.inputs();
        // The setInputs call is queued so that it does not run while the field is still inside the
        // handler that called setEditing. The window is its context object, so Qt drops a pending
        // call if the window is destroyed first.
        inputs.setEditing = [this](bool value) {
            caller.editing = value;
            // The caller's next update, as a declarative parent would run it.
            QMetaObject::invokeMethod(
                &window, [this] { field->setInputs(caller.inputs()); }, Qt::QueuedConnection);
        };
        field->setInputs(inputs);
    }

    // Declared before the window so that it is destroyed after it: the window deletes the field as
    // its child, and the field's closures point into this caller.
    Caller caller;
    QWidget window;
    TrackNameField* field = nullptr;
};

TEST(TrackNameFieldTest, ADoubleClickRenamesAndReturnCommitsTheTrimmedNameOnce) {
    FieldWindow row("Guitar");
    QWidget* label = reinterpret_cast<QWidget*>(row.field->label());
    EXPECT_TRUE(label->isVisible());
    EXPECT_FALSE(row.field->textField()->isVisible());

    // The flag goes up within the click itself, but the text field gets its focus on a later turn,
    // hence the wait below.
    test::doubleClick(label, QPoint(20, 10));
    EXPECT_EQ(row.caller.selects, 1) << "the first click of a double-click selects";
    EXPECT_TRUE(row.caller.editing);
    ASSERT_TRUE(QTest::qWaitFor([&] { return row.field->textField()->hasFocus(); }, 1000));
    EXPECT_TRUE(row.field->textField()->isVisible());
    EXPECT_EQ(row.field->textField()->text().toStdString(), "Guitar");
    EXPECT_EQ(row.field->textField()->placeholderText().toStdString(), "Track name");

    // Selecting everything makes the typing replace "Guitar" instead of adding to it.
    row.field->textField()->selectAll();
    QTest::keyClicks(row.field->textField(), "  Lead guitar  ");
    QTest::keyClick(row.field->textField(), Qt::Key_Return);
    EXPECT_EQ(row.caller.commits, std::vector<std::string>{"Lead guitar"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return label->isVisible(); })) << "the label is back";
    EXPECT_FALSE(row.caller.editing);
    EXPECT_FALSE(row.field->textField()->isVisible());
    EXPECT_EQ(row.caller.commits.size(), 1u) << "losing the focus after Return commits nothing more";
    // Still 1: the second click of the double-click renames and does not select again.
    EXPECT_EQ(row.caller.selects, 1);
}

TEST(TrackNameFieldTest, ARightClickRenamesWithoutSelectingAndLeavingTheFieldCommits) {
    FieldWindow row("Keys");
    QWidget* label = reinterpret_cast<QWidget*>(row.field->label());
    QTest::mouseClick(label, Qt::RightButton, Qt::NoModifier, QPoint(20, 10));
    EXPECT_TRUE(row.caller.editing);
    EXPECT_EQ(row.caller.selects, 0);
    EXPECT_EQ(row.field->contextMenu(), nullptr) << "no menu from the label";
    ASSERT_TRUE(QTest::qWaitFor([&] { return row.field->textField()->hasFocus(); }, 1000));
    row.field->textField()->selectAll();
    QTest::keyClicks(row.field->textField(), "Piano");

    // Clicking elsewhere takes the focus away: that commits.
    auto* elsewhere = new QLineEdit(&row.window);
    elsewhere->setGeometry(10, 32, 50, 8);
    elsewhere->show();
    QTest::mouseClick(elsewhere, Qt::LeftButton);
    // Asks for the focus directly as well, so that the field has lost it by the next check even if
    // the simulated click did not move it.
    elsewhere->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(row.caller.commits, std::vector<std::string>{"Piano"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !row.caller.editing; }));
}

TEST(TrackNameFieldTest, AClickSelectsADragDoesNotAndTheMenuOffersRename) {
    FieldWindow row("Vocals");
    QWidget* label = reinterpret_cast<QWidget*>(row.field->label());
    QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    EXPECT_EQ(row.caller.selects, 1);
    // The same limits as in the tracker's table, now through mouse events on the label: 27 - 20 =
    // 7 is a drag, 26 - 20 = 6 is a click.
    test::drag(label, QPoint(20, 10), QPoint(27, 10));
    EXPECT_EQ(row.caller.selects, 1) << "7 pt of travel is a drag";
    test::drag(label, QPoint(20, 10), QPoint(26, 10));
    EXPECT_EQ(row.caller.selects, 2) << "6 pt is still a click";
    EXPECT_FALSE(row.caller.editing);

    // The field's context menu, asked for from the keyboard.
    QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(5, 5), row.field->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(label, &request);
    ASSERT_NE(row.field->contextMenu(), nullptr);
    EXPECT_EQ(test::menuLines(*row.field->contextMenu()), std::vector<std::string>{"Rename\u2026"});
    ASSERT_TRUE(test::chooseMenuItem(row.field->contextMenu(), "Rename\u2026"));
    EXPECT_TRUE(row.caller.editing);
    EXPECT_EQ(row.caller.selects, 2);
}

TEST(TrackNameFieldTest, RendersTheLabelCutToItsWidthInBothThemes) {
    for (const AppTheme theme : allAppThemes) {
        SCOPED_TRACE(std::string(rawValue(theme)));
        const DesignTokens tokens(theme);
        QWidget window;
        // The fields cover x = 4 to 123, which leaves a strip of 6 pixels on the right where no
        // text may show.
        window.resize(130, 70);
        const char* names[] = {"Lead vocal with a very long name", "  ", "Bass"};
        for (int i = 0; i < 3; ++i) {
            auto* field = new TrackNameField(&window);
            field->setTokens(tokens);
            field->setFieldFont(DrawFont{10, DrawFont::Weight::semibold, DrawFont::Design::standard});
            TrackNameFieldInputs inputs;
            inputs.name = names[i];
            // Only the third field is editing, so one picture shows the cut label, the placeholder
            // and the open text field together.
            inputs.isEditing = i == 2;
            field->setInputs(inputs);
            // Puts the rows at y = 4, 26 and 48.
            field->setGeometry(4, 4 + 22 * i, 120, field->sizeHint().height());
            EXPECT_GE(field->sizeHint().height(), 16);
            EXPECT_EQ(field->minimumSizeHint().width(), 0) << "the label never asks for width";
        }
        const QColor background = test::opaque(tokens.trackHeaderBackground());
        const QImage image = test::renderWidget(window, background);
        // Qt lists children in the order they were added, so the indices match names[].
        const auto fields = window.findChildren<TrackNameField*>();
        EXPECT_TRUE(fields[0]->label()->shownText().endsWith(QChar(0x2026)));
        EXPECT_EQ(fields[1]->label()->shownText().toStdString(), "Track");
        // The tooltip keeps the name as stored, two blanks, although the label shows the
        // placeholder.
        EXPECT_EQ(fields[1]->label()->toolTip().toStdString(), "  ");
        test::saveRender(image, "track-name-field-" + std::string(rawValue(theme)));
        EXPECT_TRUE(test::regionHolds(image, QRect(4, 4, 120, 18), test::opaque(tokens.textPrimary()), 30));
        // Covers x = 124 to 129 and y = 0 to 47, the strip beside the first two rows. The third
        // row begins at y = 48 and is left out.
        EXPECT_FALSE(test::regionHolds(image, QRect(124, 0, 6, 48), test::opaque(tokens.textPrimary()), 30));
    }
}

} // namespace
} // namespace cadenzio
