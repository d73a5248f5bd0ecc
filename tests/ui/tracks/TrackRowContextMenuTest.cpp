/*
 * Checks the context menu of a track row in two parts: the value that decides which entries exist
 * and which mouse events are taken, and the overlay widget that shows it. The overlay lies over
 * the row's controls, opens the menu on a right click or a Control-click, and lets plain clicks
 * and scrolling through to the control beneath. Optional entries appear when their closures are
 * set, and choosing an enabled entry calls its closure at once. An opening uses the menu last
 * passed to setMenu.
 */
#include "ui/tracks/qt/TrackRowContextMenuView.hpp"

#include "ui/support/RenderOutput.hpp"
#include "ui/tracks/TrackMenuTesting.hpp"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cadenzio {
namespace {

using Lines = std::vector<std::string>;

TEST(TrackRowContextMenuTest, TheOptionalItemsComeWithTheirDividersOnlyWhenOffered) {
    const auto none = [] {};
    struct Case {
        const char* name;
        bool importAudio, resetVolume, resetPan;
        Lines menu;
    };
    // In these lines parentheses mark an entry that cannot be chosen, and a lone dash marks a
    // divider. Import has a divider of its own, while the two resets share one: with all three
    // offered there are three dividers, with only the pan reset there are two, and with none the
    // one before Delete remains.
    const Case cases[] = {
        {"none of the optional items", false, false, false, {"Copy", "(Paste)", "\u2014", "Delete track\u2026"}},
        {"all of them",
         true,
         true,
         true,
         {"Copy", "(Paste)", "\u2014", "Import audio\u2026", "\u2014", "Reset volume automation",
          "Reset pan automation", "\u2014", "Delete track\u2026"}},
        {"only the pan reset",
         false,
         false,
         true,
         {"Copy", "(Paste)", "\u2014", "Reset pan automation", "\u2014", "Delete track\u2026"}},
        {"only the import",
         true,
         false,
         false,
         {"Copy", "(Paste)", "\u2014", "Import audio\u2026", "\u2014", "Delete track\u2026"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrackRowContextMenu menu;
        // Setting the closure is what offers the entry, so one that does nothing is enough here.
        if (c.importAudio) menu.onImportAudio = none;
        if (c.resetVolume) menu.onResetVolumeAutomation = none;
        if (c.resetPan) menu.onResetPanAutomation = none;
        EXPECT_EQ(test::menuLines(menu.menu()), c.menu);
        // Paste sits at index 1 in every case, because the optional entries come after it.
        menu.canPaste = true;
        EXPECT_EQ(test::menuLines(menu.menu())[1], "Paste");
    }
    {
        // The braces keep the Czech language object alive for this one check only.
        const test::InterfaceLanguage czech(AppLanguage::czech);
        EXPECT_EQ(test::menuLines(TrackRowContextMenu().menu()),
                  (Lines{"Kop\u00EDrovat", "(Vlo\u017Eit)", "\u2014", "Smazat stopu\u2026"}));
    }
    const std::vector<TrackMenuEntry> entries = TrackRowContextMenu().menu();
    EXPECT_EQ(entries[0].shortcut, "Ctrl+C");
    EXPECT_EQ(entries[1].shortcut, "Ctrl+V");

    using Event = TrackRowContextMenu::MouseEvent;
    // A left press or release is taken just when Control is down, so the expected value is the
    // flag itself. Right ones are taken either way, and other events not at all.
    for (const bool control : {false, true}) {
        EXPECT_EQ(TrackRowContextMenu::takes(Event::leftPress, control), control);
        EXPECT_EQ(TrackRowContextMenu::takes(Event::leftRelease, control), control);
        EXPECT_TRUE(TrackRowContextMenu::takes(Event::rightPress, control));
        EXPECT_TRUE(TrackRowContextMenu::takes(Event::rightRelease, control));
        EXPECT_FALSE(TrackRowContextMenu::takes(Event::other, control));
    }
}

/// A row's header with a button under the overlay, which lies over all of it.
struct Header {
    // The overlay is created after the button, so Qt stacks it on top, and its geometry covers the
    // whole window, the button included.
    Header() {
        window.resize(240, 60);
        button = new QPushButton("Mute", &window);
        button->setGeometry(10, 10, 80, 30);
        overlay = new TrackRowContextMenuView(&window);
        overlay->setGeometry(window.rect());
        overlay->setMenu(menu());
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Leaves both resets and canPaste unset, so the menu has no reset entries and Paste is greyed.
    // The closures point to this Header, so it must stay where it is while the overlay can call
    // them.
    TrackRowContextMenu menu() {
        TrackRowContextMenu menu;
        menu.onCopy = [this] { chosen.push_back("copy"); };
        menu.onPaste = [this] { chosen.push_back("paste"); };
        menu.onDelete = [this] { chosen.push_back("delete"); };
        menu.onImportAudio = [this] { chosen.push_back("import"); };
        return menu;
    }

    QWidget window;
    QPushButton* button;
    TrackRowContextMenuView* overlay;
    std::vector<std::string> chosen;
};

TEST(TrackRowContextMenuTest, RightAndControlClicksOpenTheMenuAndEverythingElseReachesTheControlsBeneath) {
    Header header;
    int clicks = 0;
    QObject::connect(header.button, &QPushButton::clicked, [&] { ++clicks; });

    QTest::mouseClick(header.button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1) << "a plain click reaches the button";
    EXPECT_EQ(header.overlay->openMenu(), nullptr);
    int wheels = 0;
    // Counts the wheel events that arrive at the button, and returns false so that they are still
    // delivered to it.
    struct WheelCounter : QObject {
        int& count;
        explicit WheelCounter(int& count) : count(count) {}
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Wheel) ++count;
            return false;
        }
    } counter(wheels);
    header.button->installEventFilter(&counter);
    QWheelEvent wheel(QPointF(20, 20), header.button->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(header.button, &wheel);
    EXPECT_EQ(wheels, 1) << "scrolling is never taken";

    // Qt::KeyboardModifiers is spelled out so that both pairs have the same type, which the braced
    // list needs.
    for (const auto& [button, modifiers] : {std::pair{Qt::RightButton, Qt::KeyboardModifiers(Qt::NoModifier)},
                                            std::pair{Qt::LeftButton, Qt::KeyboardModifiers(Qt::ControlModifier)}}) {
        QTest::mouseClick(header.button, button, modifiers, QPoint(20, 15));
        ASSERT_NE(header.overlay->openMenu(), nullptr);
        EXPECT_EQ(test::menuLines(*header.overlay->openMenu()),
                  (Lines{"Copy", "(Paste)", "\u2014", "Import audio\u2026", "\u2014", "Delete track\u2026"}));
        EXPECT_EQ(clicks, 1) << "the button beneath gets neither click";
        // The short wait runs the event loop, so that work left over from closing is done before
        // the next click.
        header.overlay->openMenu()->close();
        QTest::qWait(1);
    }
    // The shortcuts are shown beside Copy and Paste.
    QTest::mouseClick(&header.window, Qt::RightButton, Qt::NoModifier, QPoint(200, 50));
    ASSERT_NE(header.overlay->openMenu(), nullptr);
    EXPECT_EQ(header.overlay->openMenu()->actions()[0]->shortcut(), QKeySequence(QKeySequence::Copy));
    EXPECT_EQ(header.overlay->openMenu()->actions()[1]->shortcut(), QKeySequence(QKeySequence::Paste));
    // Paste cannot be chosen while there is nothing to paste.
    EXPECT_TRUE(test::chooseMenuItem(header.overlay->openMenu(), "Paste"));
    // chooseMenuItem returns true for the greyed entry too, so the proof is that no closure ran.
    EXPECT_TRUE(header.chosen.empty());
    ASSERT_NE(header.overlay->openMenu(), nullptr) << "a greyed item leaves the menu open";
    ASSERT_TRUE(test::chooseMenuItem(header.overlay->openMenu(), "Delete track\u2026"));
    EXPECT_EQ(header.chosen, Lines{"delete"}) << "reported at once, without asking";
    QTest::qWait(1);

    // Through the window, as the pointer does it: Qt finds the button beneath the overlay.
    int menuRequests = 0;
    // With this policy the button emits a signal when a context menu request reaches it, which
    // makes a right click that slips through countable.
    header.button->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(header.button, &QWidget::customContextMenuRequested, [&] { ++menuRequests; });
    QTest::mouseClick(header.window.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 25));
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(header.overlay->openMenu(), nullptr);
    QTest::mouseClick(header.window.windowHandle(), Qt::RightButton, Qt::NoModifier, QPoint(30, 25));
    ASSERT_NE(header.overlay->openMenu(), nullptr);
    EXPECT_EQ(menuRequests, 0) << "the button beneath asks for no menu of its own";
    EXPECT_EQ(clicks, 2);
    header.overlay->openMenu()->close();
}

TEST(TrackRowContextMenuTest, EachOpeningUsesTheLatestValues) {
    Header header;
    // Choosing an entry ends that opening, so each choice below needs a fresh one.
    const auto open = [&] {
        QTest::mouseClick(header.button, Qt::RightButton, Qt::NoModifier, QPoint(20, 15));
        return header.overlay->openMenu();
    };
    // Starts from the header's own menu, so onCopy and onDelete keep their closures while the rest
    // change; that is why the last choice still records "copy".
    TrackRowContextMenu menu = header.menu();
    menu.canPaste = true;
    menu.onPaste = [&] { header.chosen.push_back("new paste"); };
    // Clearing the closure withdraws the entry together with its divider.
    menu.onImportAudio = nullptr;
    menu.onResetVolumeAutomation = [&] { header.chosen.push_back("reset volume"); };
    header.overlay->setMenu(menu);
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(test::menuLines(*header.overlay->openMenu()),
              (Lines{"Copy", "Paste", "\u2014", "Reset volume automation", "\u2014", "Delete track\u2026"}));
    ASSERT_TRUE(test::chooseMenuItem(header.overlay->openMenu(), "Paste"));
    ASSERT_NE(open(), nullptr);
    ASSERT_TRUE(test::chooseMenuItem(header.overlay->openMenu(), "Reset volume automation"));
    ASSERT_NE(open(), nullptr);
    ASSERT_TRUE(test::chooseMenuItem(header.overlay->openMenu(), "Copy"));
    EXPECT_EQ(header.chosen, (Lines{"new paste", "reset volume", "copy"}));

    // Dismissing the menu reports nothing.
    ASSERT_NE(open(), nullptr);
    // Escape closes the menu without a choice, so the three names recorded so far must stay the
    // only ones.
    QTest::keyClick(header.overlay->openMenu(), Qt::Key_Escape);
    EXPECT_EQ(header.chosen.size(), 3u);
}

} // namespace
} // namespace cadenzio
