// The toolbar: its titles, symbols, tooltips and enabled states from plain
// values in both languages, and the bar itself in both themes, driven with real
// clicks (the settings menu included).
#include "app/window/qt/OrvoToolbar.hpp"
#include "app/window/OrvoToolbarState.hpp"
#include "app/window/WindowTestSupport.hpp"
#include "app/window/qt/ToolbarButton.hpp"
#include "ui/support/PixelProbes.hpp"
#include "ui/support/RenderOutput.hpp"
#include "ui/support/ViewProbe.hpp"
#include "ui/theme/SystemColors.hpp"

#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace cadenzio {
namespace {

using State = OrvoToolbarState;
using Item = State::Item;

TEST(OrvoToolbarState, EightControlsWithTheirSymbolsTooltipsAndKeyHints) {
    // A default state stands for an empty, saved playlist with neither selecting nor help on, so
    // the symbols below are the plain ones, without ".fill".
    const State state;
    std::vector<std::string> titles;
    std::vector<std::string> symbols;
    // One walk over State::items fills both lists, so the expected lists check the order of the
    // controls as well as their words. A control added or moved there has to be added or moved in
    // both.
    for (const Item item : State::items) {
        titles.push_back(State::title(item));
        symbols.emplace_back(state.symbol(item));
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"New Playlist", "Open Playlist…", "Save", "Save As", "Add songs",
                                                "Select songs", "Settings", "Help"}));
    EXPECT_EQ(symbols, (std::vector<std::string>{"doc.badge.plus", "folder", "square.and.arrow.down",
                                                 "square.and.arrow.down.on.square", "music.note.list",
                                                 "checkmark.circle", "gearshape", "questionmark.circle"}));
    EXPECT_EQ(State::toolTip(Item::newPlaylist), "New playlist (Ctrl+N)");
    EXPECT_EQ(State::toolTip(Item::openPlaylist), "Open playlist (Ctrl+O)");
    EXPECT_EQ(State::toolTip(Item::save), "Save playlist (Ctrl+S)");
    EXPECT_EQ(State::toolTip(Item::saveAs), "Save playlist as…");
    EXPECT_EQ(State::unsavedToolTip(), "Changes since the last save – Save (Ctrl+S) keeps them");

    // Czech comes after the literal English expectations, which hold only in English. From here
    // on, the texts are compared through L().
    const test::InterfaceLanguage czech(AppLanguage::czech);
    EXPECT_EQ(State::toolTip(Item::save), L("Save playlist") + " (Ctrl+S)") << "the hint is not translated";
    // Without this, the line above would also pass if the Czech table had no entry and both sides
    // came out in English.
    EXPECT_NE(L("Save playlist"), "Save playlist");
    EXPECT_EQ(State::settingsEntries(), (std::array<std::string, 3>{L("General"), L("Audio"), L("Phone")}));
}

TEST(OrvoToolbarState, SelectionAndHelpChangeTheirSymbolsAndSelectingNeedsEntries) {
    State state;
    EXPECT_FALSE(state.isEnabled(Item::selectSongs)) << "an empty playlist has nothing to select";
    EXPECT_FALSE(state.showsUnsavedBadge());
    // In the default state only Select songs is disabled. Save is enabled even though nothing is
    // unsaved, so isDirty moves the badge and not the button.
    for (const Item item : State::items) EXPECT_EQ(state.isEnabled(item), item != Item::selectSongs);
    state.hasItems = true;
    state.isSelecting = true;
    state.showsHelp = true;
    state.isDirty = true;
    EXPECT_TRUE(state.isEnabled(Item::selectSongs));
    EXPECT_EQ(state.symbol(Item::selectSongs), "checkmark.circle.fill");
    EXPECT_EQ(state.symbol(Item::help), "questionmark.circle.fill");
    EXPECT_TRUE(state.showsUnsavedBadge());
}

TEST(OrvoToolbar, ClicksReachTheActionsAndTheSettingsMenuChoosesAPanel) {
    OrvoToolbar bar;
    std::vector<std::string> calls;
    // The name is captured by value because the parameter is gone once record returns, while calls
    // is captured by reference so that every handler writes to the one list in click order.
    const auto record = [&](std::string name) { return [&calls, name] { calls.push_back(name); }; };
    bar.setActions(
        {.newPlaylist = record("new"),
         .openPlaylist = record("open"),
         .save = record("save"),
         .saveAs = record("saveAs"),
         .addSongs = record("add"),
         .selectSongs = record("select"),
         .openSettings =
             [&](OrvoSettingsPanel panel) { calls.push_back("settings " + std::to_string(static_cast<int>(panel))); },
         .toggleHelp = record("help")});
    bar.setState({.isDirty = true, .hasItems = false});
    test::showAt(bar, {1100, State::height});

    // Settings is left out because a click on it opens a menu instead of reporting a call. That
    // leaves seven clicks, and with hasItems false the one on Select songs reports nothing, hence
    // six names.
    for (const Item item : State::items)
        if (item != Item::settings) QTest::mouseClick(bar.button(item), Qt::LeftButton);
    EXPECT_EQ(calls, (std::vector<std::string>{"new", "open", "save", "saveAs", "add", "help"}))
        << "Select songs is disabled without entries";

    QTest::mouseClick(bar.button(Item::settings), Qt::LeftButton);
    QMenu* menu = bar.openSettingsMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 3);
    // The menu is clicked at the centre of its second entry, as an operator would do it. Index 1
    // arrives as panel value 1, so the order of the entries and the values of OrvoSettingsPanel
    // have to agree.
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(menu->actions()[1]).center());
    EXPECT_EQ(calls.back(), "settings 1") << "Audio";
    EXPECT_EQ(bar.openSettingsMenu(), nullptr);

    // The same bar takes a second state: the button that ignored its click above now reports it,
    // and the badge goes with isDirty.
    bar.setState({.isDirty = false, .hasItems = true});
    QTest::mouseClick(bar.button(Item::selectSongs), Qt::LeftButton);
    EXPECT_EQ(calls.back(), "select");
    EXPECT_FALSE(bar.unsavedBadge()->isVisible());
}

TEST(OrvoToolbar, TheUnsavedBadgeStandsBeforeTheButtonsInOrangeInBothThemes) {
    for (const test::LookCase look : test::allLooks()) {
        SCOPED_TRACE(look.suffix());
        const test::InterfaceLanguage language(look.language);
        const DesignTokens tokens(look.theme);
        OrvoToolbar bar;
        bar.setTokens(tokens);
        bar.setState({.isDirty = true, .isSelecting = true, .hasItems = true, .showsHelp = true});
        test::showAt(bar, {1100, State::height});
        // Magenta lies behind the bar, so a spot the bar leaves unpainted shows up in the picture
        // and fails the check of the pixel at (2, 2) below.
        const QImage image = test::renderWidget(bar, Qt::magenta);
        test::saveRender(image, "orvo-toolbar-" + look.suffix());

        QWidget* badge = bar.unsavedBadge();
        ASSERT_TRUE(badge->isVisible());
        EXPECT_LT(badge->geometry().right(), bar.button(Item::newPlaylist)->x());
        // QRect::right() is the last pixel inside the rectangle, x + width - 1, hence the extra 1:
        // with no padding at all, the last button would end at 1099 in a bar 1100 wide.
        EXPECT_EQ(bar.button(Item::help)->geometry().right(), 1100 - State::horizontalPadding - 1);
        EXPECT_EQ(badge->toolTip().toStdString(), State::unsavedToolTip());
        const RgbaColor orange = systemOrange(look.theme);
        // The point lies 3 pixels inside the badge's left edge at half its height, where its fill
        // shows. The fill is translucent, so the expected colour is the orange at its opacity laid
        // over the bar's own surface.
        EXPECT_TRUE(test::colorsClose(
            image.pixelColor(badge->geometry().left() + 3, badge->geometry().center().y()),
            test::over(test::opaque(tokens.surfaceElevated()), orange.withOpacity(State::badgeFillOpacity)), 4));
        EXPECT_TRUE(test::colorsClose(image.pixelColor(2, 2), test::opaque(tokens.surfaceElevated())));
        EXPECT_EQ(bar.button(Item::selectSongs)->symbol(), "checkmark.circle.fill");
        EXPECT_EQ(bar.button(Item::save)->toolTip().toStdString(), L("Save playlist") + " (Ctrl+S)");
    }
}

} // namespace
} // namespace cadenzio
