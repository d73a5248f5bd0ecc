// The application's window on a real model without a sound card: its title and
// smallest size, every menu command (by its shortcut as the keyboard gives it,
// or from its menu) reaching the model, the update item following the driver,
// the content built anew for another theme or language with the settings card
// kept open, the commands while a save writes the playlist file (each acts or is
// refused with a word), a quit during a save waiting for it with the offer to
// quit without waiting, and the close button asking to quit instead of closing.
#include "app/window/qt/OrvoMainWindow.hpp"
#include "app/window/MainViewTestSupport.hpp"
#include "app/window/OrvoAppDelegate.hpp"
#include "app/window/WindowTestSupport.hpp"
#include "app/window/qt/OrvoAboutBox.hpp"
#include "app/window/qt/OrvoMainView.hpp"
#include "app/window/qt/OrvoSavingBadge.hpp"
#include "app/window/qt/OrvoSettingsFlyout.hpp"
#include "app/window/qt/OrvoTopBar.hpp"
#include "app/window/qt/WrappedText.hpp"
#include "core/product/AppVersion.hpp"
#include "support/ScratchFolder.hpp"
#include "ui/support/RenderOutput.hpp"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace cadenzio {
namespace {

using test::OfflineModel;

/// The window over a model that plays its first song, its quit requests
/// answered by the delegate as the application does.
struct ShownWindow {
    // The members are built in their declared order before this body runs: first the model with
    // three songs, 20 seconds each, then the window over its changes. The body returns once the
    // window is active, because Qt gives shortcuts only to the active window. The last check is an
    // EXPECT, as a failing ASSERT returns from its function and cannot stand in a constructor.
    explicit ShownWindow(std::optional<OrvoSettingsPanel> panel = std::nullopt,
                         std::shared_ptr<OrvoBusyWork> busyWork = nullptr)
        : offline(OfflineModel::Options{.seconds = {20, 20, 20}, .busyWork = std::move(busyWork)}),
          window(*offline.changes, panel,
                 {.requestQuit = [this] { replies.push_back(delegate.shouldTerminate()); },
                  .quitWithoutWaiting = [this] { ++quitsWithoutWaiting; },
                  .contentShown =
                      [this] {
                          // Runs at each build of the content, so the count tells a rebuild from a
                          // mere repaint. The delegate gets the model here, before a quit request
                          // can ask shouldTerminate() for an answer.
                          ++contentShown;
                          delegate.setModel(&offline.model());
                      },
                  .firstPainted =
                      [this] {
                          // The exposure is read at the moment of the report, since a later look
                          // could find a window that has appeared in the meantime. windowHandle()
                          // is null until the native window exists, hence the test before
                          // isExposed().
                          ++firstPaints;
                          exposedAtFirstPaint = window.windowHandle() && window.windowHandle()->isExposed();
                      }}) {
        window.resize(1280, 720);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    OrvoModel& model() { return offline.model(); }
    // playPause() toggles, so this is meant for a model that is not playing yet. A failing ASSERT
    // leaves only this helper; the calling test goes on.
    void play() {
        offline.playPause();
        ASSERT_EQ(model().snapshot().state, TransportState::playing);
    }
    /// The heartbeat takes in what the engine did.
    void settle() {
        // The order matters: the first pass of events lets a queued command reach the model, the
        // decodes it started are waited for, the tick takes in their result, and the second pass
        // brings the change to the view.
        QApplication::processEvents();
        offline.rig.awaitDecodes();
        offline.rig.tick();
        QApplication::processEvents();
    }
    // The titles come in the order the questions were asked, and the list is empty if there were
    // none. Tests compare the whole list, so one question too many fails as well.
    std::vector<std::string> askedTitles() const {
        std::vector<std::string> titles;
        for (const auto& question : offline.rig.questions->asked) titles.push_back(question.title);
        return titles;
    }

    // The order of these members is a rule. The window's callbacks use the delegate, the replies
    // and the counters, so all of them stand before the window: they are initialised before it can
    // call back, and they outlive it, as members are destroyed in reverse. A counter declared
    // after the window would be set back to 0 after the window had already counted.
    OfflineModel offline;
    OrvoAppDelegate delegate;
    std::vector<OrvoModel::TerminateReply> replies;
    int quitsWithoutWaiting = 0;
    int contentShown = 0;
    int firstPaints = 0;
    bool exposedAtFirstPaint = false;
    OrvoMainWindow window;
};

TEST(OrvoMainWindow, IsTitledWithTheVersionAndNeverSmallerThan1100By560) {
    ShownWindow shown;
    // The version is written out in full here, so a new version number needs this line changed
    // too.
    EXPECT_EQ(shown.window.windowTitle().toStdString(), "Cadenzio Orvo 0.47.0");
    EXPECT_EQ(shown.window.minimumSize(), QSize(1100, 560));
    // Both sides are below the minimum, so both must be raised: 600 by 300 becomes 1100 by 560.
    shown.window.resize(600, 300);
    QApplication::processEvents();
    EXPECT_EQ(shown.window.size(), QSize(1100, 560));
    // The model reaches the delegate once the content is shown.
    EXPECT_EQ(shown.delegate.model(), &shown.model());
}

TEST(OrvoMainWindow, ItsFirstPaintIsReportedOnceTheWindowIsOnTheScreenAndOnlyOnce) {
    ShownWindow shown;
    // The paint comes through the event loop, so it is waited for instead of being expected right
    // after the constructor.
    ASSERT_TRUE(test::eventually([&] { return shown.firstPaints > 0; }));
    EXPECT_TRUE(shown.exposedAtFirstPaint);
    // Hiding, showing and repainting give the window fresh reasons to report a paint; the count
    // must still be 1 after the wait.
    shown.window.hide();
    shown.window.show();
    shown.window.mainView()->repaint();
    QTest::qWait(1100); // past the patience for a window that is not on the screen
    EXPECT_EQ(shown.firstPaints, 1);
}

// One row of the table below. The command is the name the window finds its action by, and also the
// suffix of the test's name, so it must be unique and made only of letters, digits and
// underscores, as GoogleTest demands.
struct MenuCase {
    std::string command;
    /// The keys that give it; empty: chosen from its menu.
    QKeySequence keys;
    // Runs once the song plays and before the command, and may be empty. It sets up a state in
    // which a command without effect would fail the check: previousSong first plays 60 ticks of
    // 0.05 s, which is 3 s, so a playhead below 0.5 s afterwards shows that the command moved it.
    std::function<void(ShownWindow&)> prepare;
    // Called without a test for emptiness, so each row needs one; an empty std::function would
    // throw.
    std::function<void(ShownWindow&)> check;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of MenuCase.
// Without it a failure would print the bytes of the row instead of the command.
void PrintTo(const MenuCase& menuCase, std::ostream* out) { *out << menuCase.command; }

class MenuCommands : public ::testing::TestWithParam<MenuCase> {};

TEST_P(MenuCommands, ReachTheModelWhileASongPlays) {
    const MenuCase& row = GetParam();
    ShownWindow shown;
    shown.play();
    if (row.prepare) row.prepare(shown);
    QAction* item = shown.window.command(QString::fromStdString(row.command));
    ASSERT_NE(item, nullptr);
    // Compared for rows without keys too: an empty sequence there demands that the action has no
    // shortcut at all.
    EXPECT_EQ(item->shortcut(), row.keys);
    // With keys the sequence goes to the window, so the test also covers the way from the keyboard
    // to the action. trigger() would skip that way and serves only the rows without a shortcut.
    if (row.keys.isEmpty())
        item->trigger();
    else
        QTest::keySequence(&shown.window, row.keys);
    shown.settle();
    row.check(shown);
}

void asksWhetherToStop(ShownWindow& shown) {
    // Exactly one question, with this title: a command that asks twice, or asks something else
    // besides, fails here.
    EXPECT_EQ(shown.askedTitles(), std::vector<std::string>{"Playback is running"});
}

void asksToQuit(ShownWindow& shown) {
    asksWhetherToStop(shown);
    // at() throws if nothing was asked, which matters because the failed EXPECT before it would
    // let the function run on to this line.
    EXPECT_EQ(shown.offline.rig.questions->asked.at(0).message, "Quitting stops the music.");
    // Closed without an answer: the application stays, and so does the music.
    EXPECT_EQ(shown.replies, std::vector{OrvoModel::TerminateReply::cancel});
    EXPECT_TRUE(shown.window.isVisible());
    EXPECT_EQ(shown.model().snapshot().state, TransportState::playing);
}

// Makes a check for one row. The title is captured by value, since the returned function is called
// long after the parameter has gone.
std::function<void(ShownWindow&)> opensPanel(std::string title) {
    return [title](ShownWindow& shown) {
        const auto& requests = shown.offline.rig.panels->openRequests;
        // An ASSERT, because the next line reads the first request and must not run on an empty
        // list.
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].title, title);
    };
}

void opensSavePanel(ShownWindow& shown) {
    const auto& requests = shown.offline.rig.panels->saveRequests;
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].title, "Save playlist");
}

/// Plays on for a while (the heartbeat moves an offline transport by 0.05 s).
void playThreeSeconds(ShownWindow& shown) { shown.offline.rig.tick(60); }

INSTANTIATE_TEST_SUITE_P(
    OrvoMainWindow, MenuCommands,
    ::testing::Values(
        MenuCase{"newPlaylist", QKeySequence(Qt::CTRL | Qt::Key_N), {}, asksWhetherToStop},
        MenuCase{"openPlaylist", QKeySequence(Qt::CTRL | Qt::Key_O), {}, opensPanel("Open playlist")},
        MenuCase{"addSongs", QKeySequence(Qt::CTRL | Qt::Key_I), {}, opensPanel("Add songs")},
        // The playlist has no file yet: Save asks where.
        MenuCase{"save", QKeySequence(Qt::CTRL | Qt::Key_S), {}, opensSavePanel},
        MenuCase{"saveAs", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), {}, opensSavePanel},
        MenuCase{"closeWindow", QKeySequence(Qt::CTRL | Qt::Key_W), {}, asksToQuit},
        MenuCase{"quit", QKeySequence(Qt::CTRL | Qt::Key_Q), {}, asksToQuit},
        MenuCase{
            "settings", QKeySequence(Qt::CTRL | Qt::Key_Comma),
            [](ShownWindow& shown) { shown.window.mainView()->setSettingsPanel(OrvoSettingsPanel::phone); },
            [](ShownWindow& shown) { EXPECT_EQ(shown.window.mainView()->settingsPanel(), OrvoSettingsPanel::audio); }},
        MenuCase{"stop",
                 QKeySequence(Qt::CTRL | Qt::Key_Period),
                 {},
                 [](ShownWindow& shown) { EXPECT_EQ(shown.model().snapshot().state, TransportState::stopped); }},
        MenuCase{"fadeOut",
                 QKeySequence(Qt::CTRL | Qt::Key_F),
                 {},
                 [](ShownWindow& shown) { EXPECT_TRUE(shown.model().snapshot().isFadingOut); }},
        MenuCase{"playPause",
                 {},
                 {},
                 [](ShownWindow& shown) { EXPECT_EQ(shown.model().snapshot().state, TransportState::paused); }},
        MenuCase{
            "stopAfter", {}, {}, [](ShownWindow& shown) { EXPECT_TRUE(shown.model().stopAfterItemID().has_value()); }},
        MenuCase{"previousSong",
                 {},
                 playThreeSeconds,
                 [](ShownWindow& shown) { EXPECT_LT(shown.model().playheadSeconds(), 0.5); }},
        MenuCase{"nextSong", {}, {}, [](ShownWindow& shown) { EXPECT_EQ(shown.model().currentIndex(), 1); }},
        MenuCase{"chooseBelow", {}, {}, [](ShownWindow& shown) { EXPECT_EQ(shown.model().preselectedIndex(), 1); }},
        MenuCase{"chooseAbove",
                 {},
                 [](ShownWindow& shown) {
                     // Two steps down from the playing song 0 choose song 2, so that chooseAbove
                     // has to bring the choice back to 1. After a single step the choice would
                     // already be 1, and a command that did nothing would pass.
                     shown.model().movePreselection(1);
                     shown.model().movePreselection(1);
                     shown.settle();
                 },
                 [](ShownWindow& shown) { EXPECT_EQ(shown.model().preselectedIndex(), 1); }},
        MenuCase{"goToChosen",
                 {},
                 [](ShownWindow& shown) {
                     // Song 0 is playing and song 1 is chosen, so a current index of 1 can only
                     // come from going to the chosen song.
                     shown.model().movePreselection(1);
                     shown.settle();
                 },
                 [](ShownWindow& shown) { EXPECT_EQ(shown.model().currentIndex(), 1); }},
        MenuCase{"reportProblem", {}, {}, [](ShownWindow& shown) { EXPECT_TRUE(shown.model().showsReportSheet()); }},
        MenuCase{"help",
                 QKeySequence(Qt::Key_F1),
                 {},
                 [](ShownWindow& shown) {
                     EXPECT_TRUE(shown.window.mainView()->showsHelp());
                     // Opening the help must not disturb the music that was started before the
                     // command.
                     EXPECT_EQ(shown.model().snapshot().state, TransportState::playing);
                 }},
        MenuCase{"about",
                 {},
                 {},
                 [](ShownWindow& shown) {
                     OrvoAboutBox* box = shown.window.aboutBox();
                     // Stops here if no box was made, as the lines below use the pointer.
                     ASSERT_NE(box, nullptr);
                     EXPECT_TRUE(box->isVisible());
                     EXPECT_EQ(box->versionLabel()->text().toStdString(), "Version " + AppVersion::orvoWithBuild());
                     EXPECT_EQ(shown.model().snapshot().state, TransportState::playing);
                 }}),
    [](const ::testing::TestParamInfo<MenuCase>& info) { return info.param.command; });

TEST(OrvoMainWindow, TheMenusFollowTheLanguageAndHaveNoUpdateItemWithoutUpdates) {
    ShownWindow shown;
    // Reads the menu bar afresh at each call, in the order of the bar, so the same lambda serves
    // before and after the change of language.
    const auto menuTitles = [&] {
        std::vector<std::string> titles;
        for (QAction* menu : shown.window.menuBar()->actions()) titles.push_back(menu->text().toStdString());
        return titles;
    };
    EXPECT_EQ(menuTitles(), (std::vector<std::string>{"File", "Transport", "Help"}));
    // This build does not update itself: the driver never gets a controller.
    QAction* updates = shown.window.command("checkForUpdates");
    // The item has to exist and be hidden, not be absent: the lookup by name still finds it.
    ASSERT_NE(updates, nullptr);
    EXPECT_FALSE(updates->isVisible());

    test::InterfaceLanguage czech(AppLanguage::english);
    shown.model().setLanguage(AppLanguage::czech);
    QApplication::processEvents();
    // "Transport" is the same word in both languages, so the other two titles carry the proof of
    // the change.
    EXPECT_EQ(menuTitles(), (std::vector<std::string>{"Soubor", "Transport", "Nápověda"}));
    EXPECT_EQ(shown.window.command("fadeOut")->text().toStdString(), "Doznění");
    EXPECT_EQ(shown.window.command("help")->text().toStdString(), "Nápověda Cadenzio Orvo");
    EXPECT_EQ(shown.window.command("about")->text().toStdString(), "O aplikaci Cadenzio Orvo");
    shown.model().setLanguage(AppLanguage::english);
}

TEST(OrvoMainWindow, TheHelpMenuOpensTheHelpAndTheAboutBoxByMouse) {
    ShownWindow shown;
    QMenuBar* bar = shown.window.menuBar();
    // Goes the way of the mouse: a click on the last title of the bar, which is Help, a wait until
    // the menu has opened, then a click in the middle of the item. A failing ASSERT leaves only
    // the lambda, not the test.
    const auto choose = [&](const QString& name) {
        QAction* helpMenu = bar->actions().back();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(helpMenu).center());
        QMenu* menu = helpMenu->menu();
        ASSERT_TRUE(test::eventually([&] { return menu->isVisible(); }));
        QAction* item = shown.window.command(name);
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(item).center());
        QApplication::processEvents();
    };
    const QStringList items = [&] {
        QStringList names;
        for (QAction* item : bar->actions().back()->menu()->actions())
            if (!item->isSeparator()) names << item->objectName();
        return names;
    }();
    // Hidden actions are listed too, so checkForUpdates stands here although this build does not
    // show it. Only the separators are left out.
    EXPECT_EQ(items, (QStringList{"help", "reportProblem", "checkForUpdates", "about"}));
    EXPECT_EQ(shown.window.command("help")->text().toStdString(), "Cadenzio Orvo Help");
    EXPECT_EQ(shown.window.command("about")->text().toStdString(), "About Cadenzio Orvo");

    choose("help");
    EXPECT_TRUE(shown.window.mainView()->showsHelp());
    choose("about");
    ASSERT_NE(shown.window.aboutBox(), nullptr);
    EXPECT_TRUE(test::eventually([&] { return shown.window.aboutBox()->isVisible(); }));
    // Chosen again, the same window comes to the front.
    OrvoAboutBox* first = shown.window.aboutBox();
    choose("about");
    EXPECT_EQ(shown.window.aboutBox(), first);
    QTest::mouseClick(first->okButton(), Qt::LeftButton);
    // The box is waited for until the window no longer knows it. From the click on, the pointer in
    // "first" must not be used.
    EXPECT_TRUE(test::eventually([&] { return shown.window.aboutBox() == nullptr; })) << "closed and gone";
}

TEST(OrvoMainWindow, AnotherThemeOrLanguageBuildsTheContentAnewAndKeepsTheSettingsCardOpen) {
    ShownWindow shown(OrvoSettingsPanel::general);
    test::InterfaceLanguage english(AppLanguage::english);
    // A QPointer turns null when its view is destroyed, which lets the test see below that the old
    // content really goes and is not just replaced.
    QPointer<OrvoMainView> first = shown.window.mainView();
    ASSERT_EQ(first->settingsPanel(), OrvoSettingsPanel::general);
    // The window was opened with the general panel. Changing to phone tells the two sources apart:
    // a new view showing phone took over the current panel, while one showing general would have
    // gone back to the constructor's argument.
    first->setSettingsPanel(OrvoSettingsPanel::phone);
    first->setShowsHelp(true);
    const int shownBefore = shown.contentShown;

    shown.model().setTheme(AppTheme::light);
    // The rebuild is waited for, as it need not have happened when setTheme() returns.
    ASSERT_TRUE(test::eventually([&] { return shown.window.mainView() != first.data(); }));
    OrvoMainView* second = shown.window.mainView();
    EXPECT_EQ(second->settingsPanel(), OrvoSettingsPanel::phone);
    EXPECT_TRUE(test::eventually([&] { return second->settingsFlyout()->isVisible(); }));
    // The view's own state starts afresh: the help panel is closed.
    EXPECT_FALSE(second->showsHelp());
    // One change of theme gives exactly one new content, and with it one more handing of the model
    // to the delegate.
    EXPECT_EQ(shown.contentShown, shownBefore + 1);
    EXPECT_TRUE(test::eventually([&] { return first.isNull(); }));
    // The picture is taken only when nothing moves, so that it does not catch the card halfway
    // through an animation.
    ASSERT_TRUE(test::eventually([&] { return !second->isAnimating(); }));
    test::saveRender(shown.window.grab().toImage(), "main-window-rebuilt-light-en");

    shown.model().setLanguage(AppLanguage::czech);
    ASSERT_TRUE(test::eventually([&] { return shown.window.mainView() != second; }));
    EXPECT_EQ(shown.window.mainView()->settingsPanel(), OrvoSettingsPanel::phone);
    ASSERT_TRUE(test::eventually([&] { return !shown.window.mainView()->isAnimating(); }));
    test::saveRender(shown.window.grab().toImage(), "main-window-rebuilt-light-cs");
    shown.model().setLanguage(AppLanguage::english);
    shown.model().setTheme(AppTheme::dark);
}

/// A shown window whose playlist has a file, and whose saves hold their file
/// work until the test lets them end.
struct SavingWindow {
    // Runs after the window has been built. The work is released first so that this save can write
    // its file without being held. With a file in place, a later Save has somewhere to write and
    // need not ask where.
    SavingWindow() {
        work->released = true;
        EXPECT_TRUE(shown.model().saveAs(folder / "Friday.cadenzioorvo")) << shown.model().status();
        test::awaitAnalysis(shown.offline);
        shown.settle();
    }
    OrvoModel& model() { return shown.model(); }
    std::string topBarText() { return shown.window.mainView()->topBar()->statusText()->text().toStdString(); }
    // Runs "meanwhile" during a save of the given kind and comes back when that save has ended.
    // What is true only during the save has to be read inside the callback.
    void whileSaving(test::SaveKind kind, const std::function<void()>& meanwhile) {
        test::whileSaving(shown.offline, *work, kind, meanwhile);
    }

    // Declared first and so destroyed last, after the model whose playlist file lies in it.
    const testing::ScratchFolder folder;
    const std::shared_ptr<test::HeldBusyWork> work = std::make_shared<test::HeldBusyWork>();
    ShownWindow shown{std::nullopt, work};
    // Declared last and so destroyed first, while the held work, the window and the model are all
    // still there.
    const test::HeldBusyWork::Release letGo{*work};
};

constexpr test::SaveKind saveKinds[] = {test::SaveKind::automatic, test::SaveKind::waitedFor};

TEST(OrvoMainWindow, WhileASaveWritesThePlaylistFileEveryCommandActsOrSaysWhyNot) {
    const std::string refused = "The playlist is being saved. Try again when it is saved.";
    struct Row {
        std::string command;
        /// What the command did meanwhile; none: the model refused it with a word
        /// (the music plays until Stop).
        std::function<void(ShownWindow&)> acted;
    };
    // A refused command must open no panel and ask no question. The requests pile up over the rows
    // that share a window, so a row that opens a panel or asks something must not come before a
    // refused one.
    const auto noPanel = [](ShownWindow& shown) {
        EXPECT_TRUE(shown.offline.rig.panels->openRequests.empty());
        EXPECT_TRUE(shown.offline.rig.panels->saveRequests.empty());
        EXPECT_TRUE(shown.askedTitles().empty());
    };
    const std::vector<Row> rows{
        {"save", nullptr},
        {"saveAs", nullptr},
        {"openPlaylist", nullptr},
        {"newPlaylist", nullptr},
        {"addSongs", nullptr},
        {"stop", [](ShownWindow& shown) { EXPECT_EQ(shown.model().snapshot().state, TransportState::stopped); }},
        {"settings",
         [](ShownWindow& shown) { EXPECT_EQ(shown.window.mainView()->settingsPanel(), OrvoSettingsPanel::audio); }},
    };
    for (const test::SaveKind kind : saveKinds) {
        // A fresh window for each kind of save, because the rows leave traces: after the stop row
        // the music is silent, and after the settings row the card is open.
        SavingWindow saving;
        ShownWindow& shown = saving.shown;
        shown.play();
        for (const Row& row : rows) {
            SCOPED_TRACE(row.command + " during " + test::nameOf(kind));
            QAction* item = shown.window.command(QString::fromStdString(row.command));
            ASSERT_NE(item, nullptr);
            // Filled during the save and compared after it, since the word is cleared when the
            // save ends.
            std::string status, topBar;
            saving.whileSaving(kind, [&] {
                // By its keys, as the operator gives it.
                QTest::keySequence(&shown.window, item->shortcut());
                shown.settle();
                // The model's word and the text of the top bar are read separately, so a word that
                // never reached the screen is told from one that was never given.
                status = saving.model().status();
                topBar = saving.topBarText();
                if (row.acted) {
                    row.acted(shown);
                } else {
                    noPanel(shown);
                }
            });
            if (row.acted) {
                EXPECT_EQ(status, "");
            } else {
                EXPECT_EQ(status, refused) << "refused without a word";
                EXPECT_EQ(topBar, refused) << "the top bar did not show it";
            }
            // Checked after each row, which also means the next row starts without a word left
            // over from this one.
            EXPECT_EQ(saving.model().status(), "") << "the word stayed once the save had ended";
            EXPECT_EQ(saving.topBarText(), "");
        }
    }
}

TEST(OrvoMainWindow, AQuitDuringASaveWaitsForItAndTheBadgeOffersToQuitWithoutWaitingByMouseOrKeyboard) {
    for (const test::SaveKind kind : saveKinds) {
        SCOPED_TRACE(test::nameOf(kind));
        SavingWindow saving;
        ShownWindow& shown = saving.shown;
        shown.play();
        // Both references belong to the current main view, so nothing in this loop may change the
        // theme or the language, which would build the content anew.
        OrvoSavingBadge& badge = *shown.window.mainView()->savingBadge();
        QPushButton& button = *badge.quitButton();
        std::string status, topBar;
        bool offered = false;
        int byMouse = 0;
        saving.whileSaving(kind, [&] {
            QTest::keySequence(&shown.window, QKeySequence(Qt::CTRL | Qt::Key_Q));
            QApplication::processEvents();
            status = saving.model().status();
            topBar = saving.topBarText();
            offered = button.isVisible();
            // One picture is enough, so only the automatic save takes it.
            if (kind == test::SaveKind::automatic)
                test::saveRender(shown.window.grab().toImage(), "main-window-quit-waits-for-save");
            test::click(&button);
            // Read between the click and the key press: 1 here and 2 at the end show that each way
            // worked by itself. With the final count alone, a click counted twice could hide a
            // dead Return key.
            byMouse = shown.quitsWithoutWaiting;
            // Reached by Tab from wherever the focus is, and pressed with Return.
            for (int presses = 0; presses < 100 && QApplication::focusWidget() != &button; ++presses)
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &shown.window, Qt::Key_Tab);
            // The loop gives up after 100 presses, so a button that Tab cannot reach fails here
            // instead of keeping the test running for ever.
            EXPECT_EQ(QApplication::focusWidget(), &button) << "Tab does not reach the button";
            QTest::keyClick(&button, Qt::Key_Return);
        });
        // The model asked nothing: no question while the drive may not answer.
        EXPECT_EQ(shown.replies, std::vector{OrvoModel::TerminateReply::afterSave});
        EXPECT_TRUE(shown.askedTitles().empty());
        // Only the beginning is compared, as the sentence goes on; the top bar must show the whole
        // of it.
        EXPECT_TRUE(status.starts_with("Cadenzio Orvo quits once the playlist is saved")) << status;
        EXPECT_EQ(topBar, status) << "the top bar did not say it";
        EXPECT_TRUE(offered) << "nothing offered to quit without waiting";
        EXPECT_EQ(byMouse, 1) << "a click on the button did not quit without waiting";
        EXPECT_EQ(shown.quitsWithoutWaiting, 2) << "Return on the focused button did not quit without waiting";
        // The save has ended: so have the offer and the word.
        EXPECT_FALSE(badge.isVisible());
        EXPECT_EQ(saving.model().status(), "");
        // The callback for quitting without waiting only counts in this test, so the application
        // lives on and the music must still be playing.
        EXPECT_EQ(saving.model().snapshot().state, TransportState::playing);
    }
}

TEST(OrvoMainWindow, TheCloseButtonAsksToQuitAndTheWindowStaysUntilTheApplicationQuits) {
    ShownWindow shown;
    shown.play();
    // The result is not looked at here; asksToQuit() checks that the window is still visible and
    // that the one reply was cancel.
    shown.window.close();
    shown.settle();
    asksToQuit(shown);

    // From here on a close is a real one: close() returns true only when the window accepts it,
    // and the window then disappears without another question.
    shown.window.allowClose();
    EXPECT_TRUE(shown.window.close());
    EXPECT_FALSE(shown.window.isVisible());
}

} // namespace
} // namespace cadenzio
