/*
 * Checks the update window as a set of stages, from checking through to installed or failed.
 * OrvoUpdateWindowState turns a content value into headings, buttons and visibility flags, and the
 * first cases compare these with literal texts. The later cases put the same content into a real
 * window and compare its child widgets, found by object name, with a state built beside it. The
 * window only reports actions; the owner's callback decides what is shown next by calling
 * setContent.
 */
#include "ui/updates/qt/OrvoUpdateWindow.hpp"
#include "ui/updates/OrvoUpdateWindowState.hpp"

#include "core/localization/Localization.hpp"
#include "ui/support/RenderOutput.hpp"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace cadenzio {
namespace {

using Action = OrvoUpdateWindowAction;
using Stage = OrvoUpdateWindowContent::Stage;

// Each stage gets the same release notes, so a stage that hides them does so by its own rule and
// not for lack of text. Their markup and ampersand are there to show up any reading of the notes
// as HTML.
OrvoUpdateWindowContent content(Stage stage, std::string message = "") {
    OrvoUpdateWindowContent made;
    made.stage = stage;
    made.displayVersion = stage == Stage::upToDate ? "0.47.0" : "0.48";
    made.installedVersion = "0.47.0";
    made.releaseNotes = "Smoother fades.\n<b>Sharper</b> meters & clocks.";
    made.message = std::move(message);
    return made;
}

// Reduces buttons to action and title so that whole rows compare at once, order included. The
// default flag is lost here and is checked separately.
std::vector<std::pair<Action, std::string>> buttonsOf(const OrvoUpdateWindowState& state) {
    std::vector<std::pair<Action, std::string>> buttons;
    for (const auto& button : state.buttons()) buttons.emplace_back(button.action, button.title);
    return buttons;
}

TEST(OrvoUpdateWindowTest, EachStageHasItsTextsAndButtons) {
    const struct {
        Stage stage;
        std::string heading;
        std::string message;
        std::vector<std::pair<Action, std::string>> buttons;
        bool progress;
    } cases[] = {
        {Stage::checking, "Checking for updates…", "", {}, true},
        {Stage::updateFound,
         "Version 0.48 is available",
         "You have version 0.47.0.",
         {{Action::skipVersion, "Skip This Version"},
          {Action::remindLater, "Remind Me Later"},
          {Action::install, "Install Update"}},
         false},
        {Stage::installing, "Installing version 0.48…", "", {}, true},
        {Stage::installed,
         "Version 0.48 is installed",
         "Restart Cadenzio Orvo to use the new version.",
         {{Action::close, "Later"}, {Action::restart, "Restart Now"}},
         false},
        {Stage::upToDate, "Cadenzio Orvo 0.47.0 is the latest version.", "", {{Action::close, "OK"}}, false},
        {Stage::failed,
         "Update failed",
         "The update feed is not XML (error at byte 20).",
         {{Action::close, "OK"}},
         false},
    };
    for (const auto& [stage, heading, message, buttons, progress] : cases) {
        // A message goes in only for the failed stage. The sentences expected for updateFound and
        // installed are therefore built by the state itself, the first of them from the installed
        // version.
        const OrvoUpdateWindowState state{content(stage, stage == Stage::failed ? message : "")};
        EXPECT_EQ(state.heading(), heading);
        EXPECT_EQ(state.message(), message);
        EXPECT_EQ(buttonsOf(state), buttons) << heading;
        EXPECT_EQ(state.showsProgress(), progress) << heading;
        EXPECT_EQ(state.showsReleaseNotes(), stage == Stage::updateFound) << heading;
    }
    // In the row for a found update, index 0 is Skip and index 2 is Install, so the default button
    // is the one that installs.
    EXPECT_FALSE(OrvoUpdateWindowState{content(Stage::updateFound)}.buttons()[0].isDefault);
    EXPECT_TRUE(OrvoUpdateWindowState{content(Stage::updateFound)}.buttons()[2].isDefault);
    // The right stage alone is not enough: with empty notes the notes area stays hidden.
    auto withoutNotes = content(Stage::updateFound);
    withoutNotes.releaseNotes.clear();
    EXPECT_FALSE(OrvoUpdateWindowState{withoutNotes}.showsReleaseNotes());
}

TEST(OrvoUpdateWindowTest, TheWindowSpeaksTheApplicationsLanguage) {
    // English must be restored at the end, as the other cases compare English texts and the
    // language outlives a single test.
    Loc::setLanguageForTesting(AppLanguage::czech);
    const OrvoUpdateWindowState state{content(Stage::updateFound)};
    EXPECT_EQ(buttonsOf(state),
              (std::vector<std::pair<Action, std::string>>{{Action::skipVersion, "Přeskočit tuto verzi"},
                                                           {Action::remindLater, "Připomenout později"},
                                                           {Action::install, "Nainstalovat aktualizaci"}}));
    EXPECT_EQ(state.heading(), "Je k dispozici verze 0.48");
    EXPECT_EQ(state.releaseNotesHeading(), "Co je nového");
    EXPECT_EQ(state.windowTitle(), "Aktualizace");
    Loc::setLanguageForTesting(AppLanguage::english);
}

/// The shown button at the index, left to right.
QPushButton* visibleButton(QWidget& window, int index) {
    // Buttons are named button0, button1 and so on by position. A hidden button counts as absent,
    // so a button kept from an earlier stage does not pass for a current one; the result is then
    // null.
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        if (button->isVisible() && button->objectName() == QString("button%1").arg(index)) return button;
    }
    return nullptr;
}

// Uses EXPECT where ASSERT might seem natural, because ASSERT can only be used in a function that
// returns void. Colours and content are set before show(), so the first exposed frame is already
// complete.
std::unique_ptr<OrvoUpdateWindow> shownWindow(const OrvoUpdateWindowContent& shown, AppTheme theme) {
    auto window = std::make_unique<OrvoUpdateWindow>();
    window->setTokens(DesignTokens(theme));
    window->setContent(shown);
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    return window;
}

TEST(OrvoUpdateWindowTest, ShowsTheOfferWithItsNotesAsPlainTextAndEveryStageInBothThemes) {
    for (const AppTheme theme : allAppThemes) {
        for (const auto& [name, shown] :
             {std::pair{"found", content(Stage::updateFound)}, std::pair{"installing", content(Stage::installing)},
              std::pair{"installed", content(Stage::installed)},
              std::pair{"failed", content(Stage::failed, "The signature of the update does not match. The update "
                                                         "was not installed.")}}) {
            auto window = shownWindow(shown, theme);
            test::saveRender(window->grab().toImage(),
                             std::string("update-window-") + name + "-" + std::string(rawValue(theme)));
            EXPECT_EQ(window->width(), OrvoUpdateWindowState::width);
            const OrvoUpdateWindowState state{shown};
            // The notes and the progress bar are looked up and used in every stage, so the window
            // must keep both as children and hide them, not remove them.
            auto* notes = window->findChild<QPlainTextEdit*>("releaseNotes");
            EXPECT_EQ(notes->isVisible(), state.showsReleaseNotes());
            EXPECT_EQ(window->findChild<QProgressBar*>("progress")->isVisible(), state.showsProgress());
            EXPECT_EQ(window->findChild<QLabel*>("heading")->text().toStdString(), state.heading());
            if (state.showsReleaseNotes()) {
                // Compares with the raw text, tags included. Had the notes been taken as HTML, the
                // bold tags would be gone and the ampersand sequence could differ.
                EXPECT_EQ(notes->toPlainText().toStdString(), shown.releaseNotes);
                EXPECT_TRUE(notes->isReadOnly());
            }
            for (std::size_t index = 0; index < state.buttons().size(); ++index) {
                ASSERT_NE(visibleButton(*window, static_cast<int>(index)), nullptr) << name;
                EXPECT_EQ(visibleButton(*window, static_cast<int>(index))->text().toStdString(),
                          state.buttons()[index].title);
            }
            // The index just past the last button must find nothing. For the installing stage,
            // which has no buttons, this is the check of button0.
            EXPECT_EQ(visibleButton(*window, static_cast<int>(state.buttons().size())), nullptr) << name;
        }
    }
}

TEST(OrvoUpdateWindowTest, EveryButtonEscapeAndClosingReportTheirAction) {
    auto window = shownWindow(content(Stage::updateFound), AppTheme::dark);
    std::vector<Action> actions;
    // The callback replaces the content while the click is still being handled, so the window must
    // stand having its buttons changed or hidden from inside their own signal.
    window->setOnAction([&](Action action) {
        actions.push_back(action);
        window->setContent(content(Stage::installing)); // the owner answers at once
    });
    for (const int index : {0, 1, 2}) {
        // Needed in each round, since the callback has just moved the window to the installing
        // stage, where there is no button to click.
        window->setContent(content(Stage::updateFound));
        QTest::mouseClick(visibleButton(*window, index), Qt::LeftButton);
    }
    window->setContent(content(Stage::installed));
    // The key goes to the window and not to a button, so Return has to find the default one,
    // Restart Now. The callback then shows the installing stage, and Escape must report close even
    // there, without a button for it.
    QTest::keyClick(window.get(), Qt::Key_Return);
    QTest::keyClick(window.get(), Qt::Key_Escape);
    window->show();
    window->close();
    // Six inputs, six entries. The exact list rules out double reports, such as Escape counting
    // once as a key and again as a closing window.
    EXPECT_EQ(actions, (std::vector<Action>{Action::skipVersion, Action::remindLater, Action::install, Action::restart,
                                            Action::close, Action::close}));
}

} // namespace
} // namespace cadenzio
