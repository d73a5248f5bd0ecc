// The keyboard control through the installed key monitor: which keys the model
// takes, which it leaves to the window, and what each one does.
#include "app/model/OrvoModel.hpp"
#include "app/model/support/ModelRig.hpp"

#include <gtest/gtest.h>

namespace cadenzio {
namespace {

using testing::ModelRig;
using Key = OrvoKeyEvent::Key;

// The fields left at their defaults make up the state in which the model takes a key: no modifier
// held, the window active, nothing else holding the keyboard. The blocked cases below each change
// one of them.
OrvoKeyEvent press(Key key) {
    OrvoKeyEvent event;
    event.key = key;
    return event;
}

struct KeyRig {
    // The library is written before the model starts, so the model comes up with four songs at
    // indexes 0 to 3. Waiting for the decodes lets Space start the first one at once.
    KeyRig() {
        rig.writeLibrary({5, 5, 5, 5});
        rig.start();
        rig.awaitDecodes();
    }
    OrvoModel& model() { return *rig.model; }
    bool key(const OrvoKeyEvent& event) { return rig.keys->press(event); }

    ModelRig rig;
};

TEST(OrvoModelKeys, NothingIsTakenWithAModifierOrWhileSomethingElseHasTheKeyboard) {
    KeyRig test;
    const std::pair<const char*, std::function<void(OrvoKeyEvent&)>> blocked[] = {
        {"Ctrl", [](OrvoKeyEvent& e) { e.control = true; }},
        {"Alt", [](OrvoKeyEvent& e) { e.alt = true; }},
        {"Meta", [](OrvoKeyEvent& e) { e.meta = true; }},
        {"a dialog is up", [](OrvoKeyEvent& e) { e.modalIsShown = true; }},
        {"the window is not active", [](OrvoKeyEvent& e) { e.windowIsActive = false; }},
        {"a popup has the keyboard", [](OrvoKeyEvent& e) { e.popupHasFocus = true; }},
        {"typing in a text field", [](OrvoKeyEvent& e) { e.textFieldHasFocus = true; }},
    };
    // Seven conditions times four keys give 28 presses on one model. A key that acted in spite of
    // its condition would leave a trace for the checks after the loop.
    for (const auto& [name, change] : blocked) {
        for (const Key key : {Key::space, Key::s, Key::right, Key::backspace}) {
            OrvoKeyEvent event = press(key);
            change(event);
            EXPECT_FALSE(test.key(event)) << name;
        }
    }
    // Commands show in the snapshot only after a heartbeat. Then a Space that slipped through
    // would show as playing, an S as a stop mark, and a Right as a pending index.
    test.rig.tick();
    EXPECT_EQ(test.model().snapshot().state, TransportState::stopped);
    EXPECT_FALSE(test.model().stopAfterItemID());
    EXPECT_FALSE(test.model().pendingCurrentIndex());
}

TEST(OrvoModelKeys, TransportKeysAct) {
    KeyRig test;
    OrvoModel& model = test.model();
    EXPECT_TRUE(test.key(press(Key::space)));
    test.rig.tick();
    EXPECT_EQ(model.snapshot().state, TransportState::playing);

    // With no song chosen yet, Down starts from the current one: 0 becomes 1. The next Down and Up
    // go to 2 and back to 1.
    EXPECT_TRUE(test.key(press(Key::down)));
    EXPECT_EQ(model.preselectedIndex(), 1);
    EXPECT_TRUE(test.key(press(Key::down)));
    EXPECT_TRUE(test.key(press(Key::up)));
    EXPECT_EQ(model.preselectedIndex(), 1);
    EXPECT_TRUE(test.key(press(Key::s)));
    EXPECT_EQ(model.stopAfterItemID(), OrvoLibrary::playlist(model.document())->items[1].id)
        << "S marks the chosen song";
    // The same key on the same song takes the mark off again, so S toggles.
    EXPECT_TRUE(test.key(press(Key::s)));
    EXPECT_FALSE(model.stopAfterItemID());

    EXPECT_TRUE(test.key(press(Key::returnKey)));
    // The requested index is reported at once; the snapshot follows only when the song is decoded
    // and the heartbeat has run.
    EXPECT_EQ(model.currentIndex(), 1) << "Return starts the chosen song";
    test.rig.awaitDecodes();
    test.rig.tick(2);
    EXPECT_EQ(model.snapshot().playlistIndex, 1);
    EXPECT_EQ(model.snapshot().state, TransportState::playing) << "cued while playing";
    // Return used up the choice when it started the song, so the next Enter finds none and goes to
    // the window.
    EXPECT_FALSE(test.key(press(Key::keypadEnter))) << "without a chosen song Return is the window's";

    EXPECT_TRUE(test.key(press(Key::right)));
    EXPECT_EQ(model.currentIndex(), 2);
    test.rig.awaitDecodes();
    EXPECT_TRUE(test.key(press(Key::left)));
    EXPECT_EQ(model.currentIndex(), 1);
    test.rig.awaitDecodes();
    EXPECT_TRUE(test.key(press(Key::space)));
    test.rig.tick();
    EXPECT_EQ(model.snapshot().state, TransportState::paused);
    EXPECT_FALSE(test.key(press(Key::other)));
}

TEST(OrvoModelKeys, SelectionKeys) {
    KeyRig test;
    OrvoModel& model = test.model();
    EXPECT_FALSE(test.key(press(Key::escape))) << "outside selection mode Escape is the window's";
    EXPECT_FALSE(test.key(press(Key::forwardDelete)));
    EXPECT_TRUE(test.key(press(Key::backspace))) << "taken in every mode; nothing selected, nothing asked";
    EXPECT_TRUE(test.rig.questions->asked.empty());

    model.toggleSelected(2);
    model.toggleSelected(3);
    // No answer is scripted here, and the question then counts as cancelled: both songs stay
    // selected.
    EXPECT_TRUE(test.key(press(Key::forwardDelete)));
    ASSERT_EQ(test.rig.questions->asked.size(), 1u);
    EXPECT_EQ(test.rig.questions->asked[0].title, "Remove the selected songs (2) from the playlist?");
    EXPECT_TRUE(model.isSelecting()) << "Cancel keeps the selection";
    EXPECT_TRUE(test.key(press(Key::escape)));
    EXPECT_FALSE(model.isSelecting());
    EXPECT_TRUE(model.selectedItemIDs().empty());

    // Index 1 is “Song 2”. Its removal takes the item and the song it refers to, so both lists go
    // from four to three.
    model.toggleSelected(1);
    test.rig.questions->answer = "Remove";
    EXPECT_TRUE(test.key(press(Key::backspace)));
    EXPECT_EQ(test.rig.questions->asked.back().title, "Remove “Song 2” from the playlist?");
    EXPECT_EQ(OrvoLibrary::playlist(model.document())->items.size(), 3u);
    EXPECT_EQ(model.document().songs.size(), 3u);
    EXPECT_FALSE(model.isSelecting()) << "a removal leaves selection mode";
    EXPECT_TRUE(model.isDirty());
}

} // namespace
} // namespace cadenzio
