// The main view on a real model without a sound card, driven with real Qt
// events: its composition, the toolbar's actions, selection mode, the help
// panel (also as the environment opens it), the settings card and its dimmed
// surround, the card while a playlist opens, the badge while a save writes the
// playlist file (and its offer to quit without waiting), the transport and the
// edits meanwhile, and the word about what waits for the save, the report sheet, the release notes and their wait, the
// rows and the header while a chosen song is prepared and another sounds, what cannot be added or loaded told in whole
// words, and renders of the whole window in both themes and languages.
#include "app/window/qt/OrvoMainView.hpp"
#include "app/model/OrvoWaveformCache.hpp"
#include "app/window/MainViewTestSupport.hpp"
#include "app/window/WindowTestSupport.hpp"
#include "app/window/qt/ActivitySpinner.hpp"
#include "app/window/qt/OrvoOpeningCard.hpp"
#include "app/window/qt/OrvoSavingBadge.hpp"
#include "app/window/qt/OrvoSelectionBar.hpp"
#include "app/window/qt/OrvoSettingsFlyout.hpp"
#include "app/window/qt/OrvoToolbar.hpp"
#include "app/window/qt/OrvoTopBar.hpp"
#include "app/window/qt/OrvoTransportArea.hpp"
#include "app/window/qt/QtBusyWork.hpp"
#include "app/window/qt/ToolbarButton.hpp"
#include "app/window/qt/WhatsNewSheet.hpp"
#include "app/window/qt/WindowLayer.hpp"
#include "app/window/qt/WrappedText.hpp"
#include "audio/decoding/SoundTooLongError.hpp"
#include "audio/support/HeldSoundLimit.hpp"
#include "core/library/OrvoLibrary.hpp"
#include "core/reports/WhatsNew.hpp"
#include "support/ScratchFolder.hpp"
#include "ui/drawing/qt/QtTextMetrics.hpp"
#include "ui/help/qt/HelpPanelView.hpp"
#include "ui/lanes/qt/LanePopover.hpp"
#include "ui/lanes/qt/OrvoLaneHeaderView.hpp"
#include "ui/lanes/qt/OrvoLaneRow.hpp"
#include "ui/lanes/qt/OrvoLanesView.hpp"
#include "ui/lanes/qt/RulerScrubView.hpp"
#include "ui/lanes/qt/ZeloTransportHeaderView.hpp"
#include "ui/reports/qt/ProblemReportForm.hpp"
#include "ui/showtimeline/MarovendaTrackLane.hpp"
#include "ui/support/PixelProbes.hpp"
#include "ui/support/RenderOutput.hpp"
#include "ui/support/ViewProbe.hpp"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPaintEvent>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <utility>

namespace cadenzio {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::OfflineModel;
using Item = OrvoToolbarState::Item;

// The tests put the main view over an offline model, act on it with mouse and key events or by
// calling the model, then read back widget state, geometry and rendered pixels. Two clocks run
// side by side: the model's playback, imports and decodes move on with the rig's ticks, while
// paints, layouts and animations need Qt's event loop. Tests therefore settle the view before they
// measure a card or a panel that slides or fades. What is true only during a save is recorded from
// a callback inside that save and checked afterwards. Pixel positions written as numbers mostly
// follow from this size.
constexpr QSize windowSize(1280, 720);

/// The view shown at the window's size, its entrances over.
struct ShownView {
    // The help start is handed over here instead of being read from the environment, so a variable
    // set around the test run cannot open the panel. The view refers to the model's changes, so
    // the OfflineModel must be declared before this and outlive it.
    explicit ShownView(OfflineModel& model, OrvoHelpStart help = {},
                       std::optional<OrvoSettingsPanel> panel = std::nullopt)
        : view(*model.changes, panel, std::move(help)) {
        test::showAt(view, windowSize);
        settle();
    }
    // Closing or opening changes the view's state at once, but geometry and visibility are final
    // only when the animation is over. Call this between such a change and any check of a
    // rectangle, a render or a widget that should be gone. A timeout marks the test failed but
    // lets it run on.
    void settle() {
        EXPECT_TRUE(test::eventually([&] { return !view.isAnimating(); }));
    }
    QImage render() { return test::renderWidget(view, Qt::magenta); }
    void clickToolbar(Item item) { test::click(view.toolbar()->button(item)); }

    OrvoMainView view;
};

TEST(OrvoMainView, TheBarsTheTransportAreaAndTheLanesStandInAColumnOnTheBackground) {
    OfflineModel test;
    ShownView shown(test);
    OrvoMainView& view = shown.view;
    const DesignTokens tokens;
    EXPECT_EQ(view.toolbar()->geometry(), QRect(0, 0, 1280, OrvoToolbarState::height));
    const QRect bar = view.topBar()->geometry();
    // Mapped into the view's coordinates, because a part's own geometry is relative to its parent,
    // which need not be the view.
    EXPECT_EQ(view.topBar()->mapTo(&view, QPoint()).y(), OrvoToolbarState::height);
    EXPECT_FALSE(view.selectionBar()->isVisible());
    const QRect area(view.transportArea()->mapTo(&view, QPoint()), view.transportArea()->size());
    EXPECT_EQ(area.top(), OrvoToolbarState::height + bar.height());
    EXPECT_EQ(area.width(), 1280);
    const QRect lanes(view.lanes()->mapTo(&view, QPoint()), view.lanes()->size());
    // QRect's bottom and right name the last pixel inside, one less than top plus height or left
    // plus width. So the lanes start one row below the area's bottom, end at column 1280 - 20 - 1
    // = 1259 and at row 720 - 12 - 1 = 707.
    EXPECT_EQ(lanes.top(), area.bottom() + 1);
    EXPECT_EQ(lanes.left(), 20);
    EXPECT_EQ(lanes.right(), 1280 - 20 - 1);
    EXPECT_EQ(lanes.bottom(), 720 - 12 - 1);

    const QImage image = shown.render();
    // Both points lie in the margins around the lanes: column 10 is left of their edge at 20, and
    // row 715 is below their last row, 707. Only the window's own background can show there.
    EXPECT_TRUE(test::colorsClose(image.pixelColor(10, 710), test::opaque(tokens.background())));
    EXPECT_TRUE(test::colorsClose(image.pixelColor(640, 715), test::opaque(tokens.background())));

    // The lanes are the model's, the current one marked.
    EXPECT_EQ(view.lanes()->state().rowCount(), 3);
    EXPECT_EQ(view.lanes()->state().inputs().currentIndex, 0);
    // No tick and no turn of the event loop comes before the checks: the view takes in the model's
    // change within the call. The same change makes the playlist differ from its last save, which
    // brings up the badge.
    test.model().setFullMode(true);
    EXPECT_EQ(view.lanes()->state().inputs().selectHelp, "Play now") << "the lanes follow the model";
    EXPECT_TRUE(view.toolbar()->unsavedBadge()->isVisible()) << "a change since the last save";

    // Select songs puts the selection bar in the top bar's place, and takes it away.
    shown.clickToolbar(Item::selectSongs);
    EXPECT_TRUE(test.model().isSelecting());
    EXPECT_TRUE(view.selectionBar()->isVisible());
    EXPECT_FALSE(view.topBar()->isVisible());
    EXPECT_EQ(view.toolbar()->button(Item::selectSongs)->symbol(), "checkmark.circle.fill");
    // Nothing is selected yet, so this is an empty set that is present, the sign by which the
    // lanes know that they are in selection mode.
    ASSERT_TRUE(view.lanes()->state().inputs().selectedIDs) << "the lanes select";
    // An entry is selected before the mode is left, so that the check for an empty selection
    // afterwards has something to prove.
    test.model().toggleSelected(1);
    shown.clickToolbar(Item::selectSongs);
    EXPECT_FALSE(test.model().isSelecting());
    EXPECT_TRUE(test.model().selectedItemIDs().empty());
    EXPECT_TRUE(view.topBar()->isVisible());

    // A new language shows at once, also in a message shown before it.
    const test::InterfaceLanguage restored(AppLanguage::english);
    // Opening a missing file leaves a message that was worded while the language was English. It
    // must be kept in a form that can be worded again, or it would stay English after the switch
    // below.
    test.model().openPlaylist("/nowhere/Gone.cadenzioorvo");
    ASSERT_EQ(view.topBar()->statusRow()->toolTip().toStdString(),
              "The playlist file “Gone.cadenzioorvo” was not found.");
    test.model().setLanguage(AppLanguage::czech);
    EXPECT_EQ(view.topBar()->statusRow()->toolTip().toStdString(),
              "Soubor playlistu “Gone.cadenzioorvo” nebyl nalezen.");
    // Once the model's language is set, L answers in it everywhere in the process, so the expected
    // texts are built with the same call and need no Czech wording here.
    EXPECT_EQ(view.toolbar()->button(Item::save)->toolTip().toStdString(), L("Save playlist") + " (Ctrl+S)");
    EXPECT_EQ(view.transportArea()->header()->inputs().playlistName, L("Playlist"));
    EXPECT_EQ(view.lanes()->state().inputs().selectHelp, L("Play now"));
    // Guards the checks above: if the translation were missing, L would give back the English key
    // and they would pass without any language change.
    EXPECT_NE(L("Save playlist"), "Save playlist");
}

TEST(OrvoMainView, TheLanesAndTheHeaderShowASongsNewTitleAtOnce) {
    // The songs' texts are worked out once and kept until the document changes.
    OfflineModel test;
    ShownView shown(test);
    const OrvoMainView& view = shown.view;
    // Reads the title from both places on each call, the lane's inputs and the transport header's
    // inputs, so that one comparison catches either of them keeping a stale text.
    const auto shownTitles = [&] {
        return std::vector{view.lanes()->state().inputs().lanes.at(0).title,
                           view.transportArea()->header()->inputs().songTitle};
    };
    EXPECT_EQ(shownTitles(), (std::vector<std::string>{"Song 1", "Song 1"}));
    // The check follows without a tick, so the rename itself has to drop the kept texts and
    // refresh both parts of the view.
    test.model().rename(test.model().document().songs.at(0).id, "Opening");
    EXPECT_EQ(shownTitles(), (std::vector<std::string>{"Opening", "Opening"}));
}

TEST(OrvoMainView, TheToolbarsButtonsAreTheModelsOperations) {
    OfflineModel test;
    ShownView shown(test);
    testing::ModelRig& rig = test.rig;
    // The panels of the rig record what they were asked for. The playlist is still untitled after
    // this request, which is why Save as below simply adds a second one.
    shown.clickToolbar(Item::save);
    ASSERT_EQ(rig.panels->saveRequests.size(), 1u) << "an untitled playlist is saved through the save panel";
    EXPECT_EQ(rig.panels->saveRequests.back().fileExtension, "cadenzioorvo");
    shown.clickToolbar(Item::saveAs);
    EXPECT_EQ(rig.panels->saveRequests.size(), 2u);
    shown.clickToolbar(Item::openPlaylist);
    ASSERT_EQ(rig.panels->openRequests.size(), 1u);
    EXPECT_EQ(rig.panels->openRequests.back().title, "Open playlist");
    shown.clickToolbar(Item::addSongs);
    ASSERT_EQ(rig.panels->openRequests.size(), 2u);
    EXPECT_EQ(rig.panels->openRequests.back().title, "Add songs");

    // Saved into a file, Save saves in place and clears the status line.
    const testing::ScratchFolder folder;
    // Giving the path to the model directly passes by the save panel, so the count of save
    // requests stays at 2 and can prove that the later Save asked for nothing.
    ASSERT_TRUE(test.model().saveAs(folder / "Friday.cadenzioorvo"));
    // Any edit would do: the playlist must differ from its file, or the cleared dirty mark after
    // Save would prove nothing.
    test.model().setCrossfade(2);
    ASSERT_TRUE(test.model().isDirty());
    shown.clickToolbar(Item::save);
    EXPECT_EQ(rig.panels->saveRequests.size(), 2u) << "no panel for a playlist with a file";
    EXPECT_FALSE(test.model().isDirty());
    EXPECT_EQ(test.model().status(), "");
    EXPECT_FALSE(shown.view.toolbar()->unsavedBadge()->isVisible());

    shown.clickToolbar(Item::newPlaylist);
    EXPECT_TRUE(test.model().isUntitled()) << "a new untitled playlist";
    EXPECT_FALSE(shown.view.toolbar()->button(Item::selectSongs)->isEnabled()) << "it has no entries";
}

TEST(OrvoMainView, TheHelpPanelSlidesInAtTheTrailingEdgeAndOutAgain) {
    OfflineModel test;
    ShownView shown(test);
    OrvoMainView& view = shown.view;
    EXPECT_EQ(view.helpPanel(), nullptr) << "closed without the environment's variable";

    shown.clickToolbar(Item::help);
    EXPECT_TRUE(view.showsHelp());
    ASSERT_NE(view.helpPanel(), nullptr);
    // Checked before settling, while the panel is still on its way in; its geometry is compared
    // only after the animation.
    EXPECT_TRUE(view.isAnimating()) << "it slides in";
    shown.settle();
    // With a width of 440 the panel's left edge stands at 1280 - 440 = 840, so its right edge
    // meets the window's.
    EXPECT_EQ(view.helpPanel()->geometry(), QRect(1280 - 440, OrvoToolbarState::height, 440, 720 - 38));
    EXPECT_EQ(view.toolbar()->button(Item::help)->symbol(), "questionmark.circle.fill");
    EXPECT_FALSE(view.helpPanel()->state().openTopicID());
    test::saveRender(shown.render(), "orvo-main-view-help-dark-en");

    // The panel's own close button hides it, the toolbar's button shows it again.
    test::click(test::buttonNamed(*view.helpPanel(), HelpPanelState::closeTitle()));
    // The state turns at the click, but the panel itself lives on until it has slid out and is
    // then deleted. A pointer to it must not be kept across a close; ask the view again.
    EXPECT_FALSE(view.showsHelp());
    shown.settle();
    EXPECT_EQ(view.helpPanel(), nullptr);
    EXPECT_EQ(view.toolbar()->button(Item::help)->symbol(), "questionmark.circle");
    shown.clickToolbar(Item::help);
    shown.settle();
    ASSERT_NE(view.helpPanel(), nullptr);
    shown.clickToolbar(Item::help);
    shown.settle();
    EXPECT_EQ(view.helpPanel(), nullptr);
}

TEST(OrvoMainView, TheEnvironmentOpensTheHelpPanelAtItsTopic) {
    // An unset variable and an empty one differ: null leaves the panel closed, an empty text opens
    // it at the list of topics, and any other text opens it at the topic of that id.
    EXPECT_EQ(OrvoHelpStart::from(nullptr), (OrvoHelpStart{false, std::nullopt}));
    EXPECT_EQ(OrvoHelpStart::from(""), (OrvoHelpStart{true, std::nullopt}));
    EXPECT_EQ(OrvoHelpStart::from("orvo-crossfade"), (OrvoHelpStart{true, "orvo-crossfade"}));

    OfflineModel test;
    ::setenv(OrvoHelpStart::variable, "orvo-crossfade", 1);
    {
        // This constructor reads the environment itself, so the variable has to be set before it
        // and is removed straight after. The environment belongs to the whole process, and a
        // variable left behind would reach later views made this way.
        OrvoMainView view(*test.changes);
        ::unsetenv(OrvoHelpStart::variable);
        test::showAt(view, windowSize);
        ASSERT_NE(view.helpPanel(), nullptr);
        EXPECT_EQ(view.helpPanel()->state().openTopicID(), "orvo-crossfade");
        EXPECT_FALSE(view.isAnimating()) << "in place from the start";
        EXPECT_EQ(view.helpPanel()->geometry(), QRect(1280 - 440, OrvoToolbarState::height, 440, 720 - 38));
        // Closed and shown again, it opens at the same topic.
        view.setShowsHelp(false);
        // The old panel must be gone before the help is shown again, otherwise the check of the
        // topic could be reading the panel that is still sliding out.
        EXPECT_TRUE(test::eventually([&] { return view.helpPanel() == nullptr; }));
        view.setShowsHelp(true);
        ASSERT_NE(view.helpPanel(), nullptr);
        EXPECT_EQ(view.helpPanel()->state().openTopicID(), "orvo-crossfade");
    }
    ShownView withoutTopic(test, OrvoHelpStart::from(""));
    ASSERT_NE(withoutTopic.view.helpPanel(), nullptr);
    EXPECT_FALSE(withoutTopic.view.helpPanel()->state().openTopicID()) << "the list of topics";
}

TEST(OrvoMainView, TheSettingsCardFloatsOverADimmedWindowThatClosesItWhenClicked) {
    OfflineModel test;
    test.model().setTheme(AppTheme::light);
    ShownView shown(test);
    OrvoMainView& view = shown.view;
    // Counts each change of the open panel: one for opening, one for closing. A click that is
    // swallowed must add none.
    QSignalSpy changes(&view, &OrvoMainView::settingsPanelChanged);
    const DesignTokens tokens(AppTheme::light);
    EXPECT_EQ(view.settingsFlyout(), nullptr) << "made when first opened";

    shown.clickToolbar(Item::settings);
    QMenu* menu = view.toolbar()->openSettingsMenu();
    ASSERT_NE(menu, nullptr);
    // Menu entries are not widgets, so the click goes to the menu at the middle of its second
    // action's rectangle. That action opens the audio panel.
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(menu->actions()[1]).center());
    EXPECT_EQ(view.settingsPanel(), OrvoSettingsPanel::audio);
    ASSERT_EQ(changes.size(), 1);
    EXPECT_TRUE(view.settingsLayer()->isVisible());
    EXPECT_EQ(view.settingsFlyout()->panel(), OrvoSettingsPanel::audio);
    shown.settle();
    const QRect card = view.settingsFlyout()->geometry();
    EXPECT_EQ(card.width(), 640);
    // The tolerance is for whole pixels: a card 640 wide centred in 1280 covers columns 320 to
    // 959, and QRect rounds their middle, 639.5, down to 639.
    EXPECT_NEAR(card.center().x(), 640, 1);
    EXPECT_NEAR(card.center().y(), 360, 1);
    const QImage image = shown.render();
    test::saveRender(image, "orvo-main-view-settings-audio-light-en");
    // A corner far from the card shows the plain dimming: black at half opacity over the theme's
    // background.
    EXPECT_TRUE(test::colorsClose(image.pixelColor(5, 715),
                                  test::over(test::opaque(tokens.background()), RgbaColor{0, 0, 0, 0.5})));
    // Below the card its shadow darkens the dimmed window further.
    const QColor shadow = image.pixelColor(card.center().x(), card.bottom() + 6);
    // The same dimmed background is the measure here; the shadow just under the card must be
    // darker still, so a lower value is enough and its exact colour is left open.
    EXPECT_LT(shadow.value(), test::over(test::opaque(tokens.background()), RgbaColor{0, 0, 0, 0.5}).value());

    // A click on the card keeps it; one beside it closes it, and nothing below sees that click.
    QTest::mouseClick(view.settingsLayer(), Qt::LeftButton, Qt::NoModifier,
                      view.settingsFlyout()->geometry().topLeft() + QPoint(40, 12));
    EXPECT_EQ(view.settingsPanel(), OrvoSettingsPanel::audio);
    // The point is chosen where the help button lies under the layer. If the click passed through,
    // the help would open and the check below would notice.
    const QPoint helpButton = view.toolbar()->button(Item::help)->geometry().center();
    QTest::mouseClick(view.settingsLayer(), Qt::LeftButton, Qt::NoModifier, helpButton);
    EXPECT_EQ(view.settingsPanel(), std::nullopt);
    EXPECT_FALSE(view.showsHelp()) << "the click closed the card and reached nothing else";
    ASSERT_EQ(changes.size(), 2);
    shown.settle();
    // The panel counts as closed at the click, while the layer stays visible until it has faded,
    // so visibility is checked only after settling.
    EXPECT_FALSE(view.settingsLayer()->isVisible());

    // Done closes it too; a panel set from outside opens it.
    view.setSettingsPanel(OrvoSettingsPanel::general);
    shown.settle();
    test::click(view.settingsFlyout()->doneButton());
    EXPECT_EQ(view.settingsPanel(), std::nullopt);
    shown.settle();

    // A view made with an open panel shows it from the start.
    ShownView reopened(test, {}, OrvoSettingsPanel::phone);
    EXPECT_TRUE(reopened.view.settingsLayer()->isVisible());
    EXPECT_EQ(reopened.view.settingsFlyout()->panel(), OrvoSettingsPanel::phone);
}

TEST(OrvoMainView, ThePlaylistBeingOpenedShowsACardThatBlocksTheWindow) {
    OfflineModel test;
    OrvoModel& model = test.model();
    const testing::ScratchFolder folder;
    ASSERT_TRUE(model.saveAs(folder / "Friday evening.cadenzioorvo"));
    // A new playlist takes the saved one's place, so that opening the file really changes the
    // playlist and the name checked at the end comes from the file.
    model.newPlaylist();
    ShownView shown(test);
    OrvoMainView& view = shown.view;

    model.openPlaylist(folder / "Friday evening.cadenzioorvo");
    // Opening goes on after the call has returned: the name is set at once and is cleared by a
    // later tick. Nothing ticks in between, so the card stands still while it is measured and
    // clicked.
    ASSERT_EQ(model.openingName(), "Friday evening");
    EXPECT_TRUE(view.openingLayer()->isVisible());
    EXPECT_EQ(view.openingCard()->text(), "Opening Friday evening…");
    shown.settle();
    const QRect card = view.openingCard()->geometry();
    EXPECT_GE(card.width(), 260);
    EXPECT_NEAR(card.center().x(), 640, 1);
    EXPECT_NEAR(card.center().y(), 360, 1);
    const DesignTokens tokens;
    const QImage image = shown.render();
    test::saveRender(image, "orvo-main-view-opening-dark-en");
    // This layer dims with black at 0.3, lighter than the 0.5 behind the settings card.
    EXPECT_TRUE(test::colorsClose(image.pixelColor(5, 715),
                                  test::over(test::opaque(tokens.background()), RgbaColor{0, 0, 0, 0.3})));
    EXPECT_TRUE(
        test::colorsClose(image.pixelColor(card.left() + 20, card.top() + 8), test::opaque(tokens.surfaceElevated())));

    // A click anywhere, on the dimmed window or on the card, does nothing.
    QTest::mouseClick(view.openingLayer(), Qt::LeftButton, Qt::NoModifier,
                      view.toolbar()->button(Item::help)->geometry().center());
    QTest::mouseClick(view.openingLayer(), Qt::LeftButton, Qt::NoModifier, card.center());
    EXPECT_FALSE(view.showsHelp());
    // The layer tells two things apart: presented turns false as soon as it should go, visible
    // only when its fade is over. Asking for presented shows that the clicks did not even start to
    // close it.
    EXPECT_TRUE(view.openingLayer()->isPresented());

    // The end of the opening arrives with a tick, so the rig has to tick until the name is gone;
    // waiting on Qt's event loop alone would not bring it.
    ASSERT_TRUE(test.rig.tickUntil([&] { return !model.openingName(); }, 4000, 5ms));
    EXPECT_FALSE(view.openingLayer()->isPresented());
    shown.settle();
    EXPECT_FALSE(view.openingLayer()->isVisible());
    EXPECT_EQ(model.playlistDisplayName(), "Friday evening");
}

TEST(OrvoMainView, WhileASaveWritesThePlaylistFileTheBottomSaysSavingOverThePlayingWindow) {
    for (const test::LookCase look : test::allLooks()) {
        SCOPED_TRACE(look.suffix());
        const test::InterfaceLanguage language(AppLanguage::english);
        OfflineModel test;
        OrvoModel& model = test.model();
        model.setTheme(look.theme);
        model.setLanguage(look.language);
        const DesignTokens tokens(look.theme);
        ShownView shown(test);
        OrvoSavingBadge& badge = *shown.view.savingBadge();
        EXPECT_FALSE(badge.isVisible());
        test.playPause();

        // Holds what was on screen in the midst of the save. Once saveAs has returned, the badge
        // is about to go, so the checks below work on these copies and not on the live widget.
        struct Seen {
            bool shown = false;
            QString text;
            QRect frame;
            QImage image;
        };
        // Empty until the callback has run. It keeps the first sight only, should the callback be
        // called again, and the assertion after the save fails if it never ran.
        std::optional<Seen> seen;
        test.rig.busyWork->beside = true;
        test.rig.busyWork->turns = 1;
        // Runs inside saveAs, before that call returns. It captures the locals of this pass by
        // reference, so it is of use only while they live.
        test.rig.busyWork->whileWorking = [&] {
            if (seen) return;
            // The window's event loop turns: the heartbeat, then the paint.
            test.rig.tick();
            QApplication::processEvents();
            seen = Seen{badge.isVisible(), badge.text(), badge.geometry(), shown.render()};
        };
        const testing::ScratchFolder folder;
        ASSERT_TRUE(model.saveAs(folder / "Friday evening.cadenzioorvo")) << model.status();
        ASSERT_TRUE(seen);
        test::saveRender(seen->image, "orvo-main-view-saving-" + look.suffix());

        EXPECT_TRUE(seen->shown) << "nothing said the playlist is being saved";
        EXPECT_EQ(seen->text.toStdString(), look.language == AppLanguage::czech ? "Ukládání…" : "Saving…");
        const QRect& frame = seen->frame;
        EXPECT_NEAR(frame.center().x(), windowSize.width() / 2, 1) << "not centred";
        EXPECT_EQ(frame.bottom() + 1, windowSize.height() - OrvoSavingBadge::bottomMargin) << "not at the bottom";
        EXPECT_GT(frame.width(), frame.height());
        // The capsule on the lanes' background, the text on the capsule.
        const int middle = frame.center().y();
        // Both probes are at half the height, where the capsule reaches its full width: 4 pixels
        // inside the right edge must be its colour, 6 pixels outside must not. At the corners the
        // rounding would spoil the comparison.
        EXPECT_TRUE(test::colorsClose(seen->image.pixelColor(frame.right() - 4, middle),
                                      test::opaque(tokens.surfaceElevated())));
        EXPECT_FALSE(test::colorsClose(seen->image.pixelColor(frame.right() + 6, middle),
                                       test::opaque(tokens.surfaceElevated())));
        // The text begins after the capsule's padding, the spinner and the gap between them.
        // Starting the region there keeps the spinner's pixels from passing as text.
        const int textLeft =
            frame.left() + OrvoSavingBadge::horizontalPadding + ActivitySpinner::smallSize + OrvoSavingBadge::spacing;
        EXPECT_TRUE(test::regionHolds(seen->image,
                                      QRect(textLeft, frame.top(), frame.right() - textLeft, frame.height()),
                                      test::opaque(tokens.textPrimary()), 40))
            << "no text on the badge";

        // Hiding the badge needs a turn of the event loop after the save has ended, as showing it
        // did.
        QApplication::processEvents();
        EXPECT_FALSE(badge.isVisible()) << "the badge stayed once the file was written";
        EXPECT_EQ(model.snapshot().state, TransportState::playing);
    }
}

TEST(OrvoMainView, AnAutomaticSaveShowsSavingUntilItsFileWorkHasEnded) {
    // Its file work may compare the songs' copies with a large file on a slow
    // drive: the window says that it saves, as for a save the operator asked for.
    OfflineModel test;
    OrvoModel& model = test.model();
    ShownView shown(test);
    OrvoSavingBadge& badge = *shown.view.savingBadge();
    const testing::ScratchFolder folder;
    ASSERT_TRUE(model.saveAs(folder / "Friday evening.cadenzioorvo")) << model.status();
    QApplication::processEvents();
    ASSERT_FALSE(badge.isVisible());

    test.rig.busyWork->beside = true;
    // The call gives false although the save has begun: its file work is still going on beside the
    // window's thread, which is what the visible badge below relies on.
    EXPECT_FALSE(model.saveAutomatically());
    QApplication::processEvents();
    EXPECT_TRUE(badge.isVisible()) << "nothing said the playlist is being saved";
    // Its end comes to the window's thread through the heartbeat's queue.
    ASSERT_TRUE(test.rig.serviceUntil([&] { return !model.isSaving(); }));
    QApplication::processEvents();
    EXPECT_FALSE(badge.isVisible()) << "the badge stayed once the file was written";
    EXPECT_EQ(model.status(), "");
}

/// A shown view, in the look given, over a model whose playlist has a file, and
/// whose saves hold their file work until the test lets them end.
struct SavingView {
    // The theme and language are set before the view is made. The playlist is then saved once, so
    // that later saves have a file to write, and the analysis of its songs is awaited so that it
    // cannot disturb what a test sees. This first save is not held, because the work starts out
    // released.
    explicit SavingView(test::LookCase look = {AppTheme::dark, AppLanguage::english}) {
        model().setTheme(look.theme);
        model().setLanguage(look.language);
        shownView.emplace(test);
        EXPECT_TRUE(model().saveAs(folder / "Friday.cadenzioorvo")) << model().status();
        test::awaitAnalysis(test);
        QApplication::processEvents();
    }
    OrvoModel& model() { return test.model(); }
    OrvoMainView& view() { return shownView->view; }
    std::string topBarText() { return view().topBar()->statusText()->text().toStdString(); }
    // Runs the given steps while a save of that kind holds its file work, and comes back once the
    // save has ended. What holds only during the save must therefore be recorded inside the steps.
    void whileSaving(test::SaveKind kind, const std::function<void()>& meanwhile) {
        test::whileSaving(test, *work, kind, meanwhile);
    }

    // The order of these members matters, since they are destroyed from the last to the first: the
    // view goes before the model it shows, then letGo releases file work that is still held, then
    // the model goes, and the folder with the playlist's file goes last.
    const testing::ScratchFolder folder;
    // Released from the start, before the model is built on it, or the save in the constructor
    // would wait for a release that nobody gives.
    const std::shared_ptr<test::HeldBusyWork> work = [] {
        auto held = std::make_shared<test::HeldBusyWork>();
        held->released = true;
        return held;
    }();
    OfflineModel test{OfflineModel::Options{.seconds = {5, 5, 5}, .busyWork = work}};
    const test::HeldBusyWork::Release letGo{*work};
    std::optional<ShownView> shownView;
};

// The tests run each case under both kinds, a save that started by itself and one that is waited
// for, because the window must behave alike in both.
constexpr test::SaveKind saveKinds[] = {test::SaveKind::automatic, test::SaveKind::waitedFor};
const std::string refusedWhileSaving = "The playlist is being saved. Try again when it is saved.";

TEST(OrvoMainView, AClickOnStopStopsTheMusicWhileASaveWritesThePlaylistFile) {
    // On a slow drive a save's file work lasts long: the transport is the operator's meanwhile.
    for (const test::SaveKind kind : saveKinds) {
        SCOPED_TRACE(test::nameOf(kind));
        SavingView saving;
        saving.test.playPause();
        ASSERT_EQ(saving.model().snapshot().state, TransportState::playing);
        // Left empty if the steps never run, and an empty value does not equal stopped, so the
        // test cannot pass without having clicked.
        std::optional<TransportState> meanwhile;
        saving.whileSaving(kind, [&] {
            test::click(saving.view().transportArea()->header()->button(ZeloTransportHeaderView::Control::stop));
            // The heartbeat takes in what the engine did.
            saving.test.rig.awaitDecodes();
            // The click reaches the engine, but the model's snapshot follows with a tick; without
            // it the old state, playing, would be read.
            saving.test.rig.tick();
            meanwhile = saving.model().snapshot().state;
        });
        EXPECT_EQ(meanwhile, TransportState::stopped) << "the music played on";
    }
}

TEST(OrvoMainView, WhileASaveWritesThePlaylistFileAGestureActsOrIsRefusedWithAWordThatGoesWithTheSave) {
    const testing::ScratchFolder songs;
    ShowDocument scratch = OrvoLibrary::newDocument("Playlist");
    // Used for the sound file that it writes into the scratch folder's media folder. The document
    // around it is thrown away; the tests drop the file alone.
    testing::ModelRig::addSong(scratch, songs.path(), "Dropped", 1);
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QString::fromStdString((songs / "media" / "Dropped.wav").string()))});
    // Qt lets a drag enter a widget before it can drop, so both events are sent, to the viewport,
    // which is the widget that receives them in a scrolling view. The events point to the file
    // list rather than hold it, so the list must outlive them.
    const auto drop = [&](OrvoMainView& view) {
        QWidget* lanes = view.lanes()->viewport();
        const QPoint at = lanes->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(lanes, &enter);
        QDropEvent dropped(at, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(lanes, &dropped);
    };

    // One gesture, how to tell that it did its work, and whether a running save refuses it. The
    // loop below needs nothing else, so a new gesture is added as one more entry.
    struct Case {
        const char* name;
        std::function<void(SavingView&)> gesture;
        /// Whether the gesture did its work.
        std::function<bool(SavingView&)> acted;
        /// Refused while the save runs: it acts once the save has ended.
        bool refused;
    };
    const Case cases[] = {
        // An edit of the playlist is taken at once; the save writes what was there when it began.
        {"a double click on a song's title",
         [](SavingView& saving) {
             QWidget* title = saving.view().lanes()->row(0)->header()->titleLine();
             QTest::mouseDClick(title, Qt::LeftButton, {}, title->rect().center());
         },
         [](SavingView& saving) { return saving.view().lanes()->row(0)->header()->nameField()->isVisible(); }, false},
        {"files dropped on the playlist", [&](SavingView& saving) { drop(saving.view()); },
         [](SavingView& saving) {
             // The playlist starts with three songs, so a running import or a fourth song both
             // count as the drop having been taken.
             return saving.model().importProgress() || saving.model().document().songs.size() > 3;
         },
         true},
        {"the toolbar's Open", [](SavingView& saving) { saving.shownView->clickToolbar(Item::openPlaylist); },
         [](SavingView& saving) { return !saving.test.rig.panels->openRequests.empty(); }, true},
    };
    for (const test::SaveKind kind : saveKinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " during " + test::nameOf(kind));
            // Made anew for each of the six pairings of save kind and gesture, so that an open
            // panel request or an added song from one cannot count as success in the next.
            SavingView saving;
            struct Seen {
                std::string status;
                std::string shown;
                bool acted = false;
                QImage image;
            };
            Seen seen;
            saving.whileSaving(kind, [&] {
                c.gesture(saving);
                // Dropped files come to the model from the event loop.
                test::eventually([&] { return c.acted(saving) || !saving.model().status().empty(); });
                // The status is read inside the save because the refusal disappears with it;
                // afterwards both texts are expected to be empty.
                seen = Seen{saving.model().status(), saving.topBarText(), c.acted(saving), saving.shownView->render()};
            });
            if (c.refused) {
                if (kind == test::SaveKind::automatic)
                    test::saveRender(seen.image, "orvo-main-view-refused-while-saving");
                EXPECT_EQ(seen.status, refusedWhileSaving);
                EXPECT_EQ(seen.shown, refusedWhileSaving) << "the top bar did not show it";
                EXPECT_FALSE(seen.acted) << "the gesture acted while the file was written";
                EXPECT_EQ(saving.model().status(), "") << "the word stayed once the save had ended";
                EXPECT_EQ(saving.topBarText(), "") << "the top bar kept the word once the save had ended";
                // Once saved, the same gesture acts.
                c.gesture(saving);
                // The repeat proves that the save was the reason for the refusal. A gesture that
                // never works would pass the checks above.
                EXPECT_TRUE(test::eventually([&] { return c.acted(saving); }));
            } else {
                // An accepted gesture must also leave no word behind: the status stays empty
                // during the save.
                EXPECT_TRUE(seen.acted) << "the gesture did not act while the file was written";
                EXPECT_EQ(seen.status, "");
            }
        }
    }
}

TEST(OrvoMainView, WhileAQuitWaitsForASaveTheBadgeOffersToQuitWithoutWaiting) {
    for (const test::LookCase look : test::allLooks()) {
        SCOPED_TRACE(look.suffix());
        const test::InterfaceLanguage language(AppLanguage::english);
        SavingView saving;
        OrvoModel& model = saving.model();
        model.setTheme(look.theme);
        model.setLanguage(look.language);
        QApplication::processEvents();
        const DesignTokens tokens(look.theme);
        OrvoMainView& view = saving.view();
        OrvoSavingBadge& badge = *view.savingBadge();
        QPushButton& button = *badge.quitButton();
        // The view only announces the wish to quit; the test counts the signal, and nothing here
        // ends the process.
        QSignalSpy quits(&view, &OrvoMainView::quitWithoutWaitingRequested);
        const bool czech = look.language == AppLanguage::czech;

        struct Seen {
            QRect plain;
            QRect offering;
            QRect button;
            bool shown = false;
            QImage image;
        };
        Seen seen;
        saving.whileSaving(test::SaveKind::automatic, [&] {
            // Measured before the request to quit, as the size of the badge without its button.
            // The later checks compare against it.
            seen.plain = badge.geometry();
            EXPECT_TRUE(badge.isVisible());
            EXPECT_FALSE(button.isVisible()) << "offered before a quit waited";
            // A request to quit, as the application makes it.
            EXPECT_EQ(model.handleTerminateRequest(), OrvoModel::TerminateReply::afterSave);
            QApplication::processEvents();
            seen.offering = badge.geometry();
            // The button's geometry is relative to the badge, so it is moved by the badge's
            // position to compare with the other rectangles and to probe the render.
            seen.button = button.geometry().translated(badge.pos());
            seen.shown = button.isVisible();
            seen.image = saving.shownView->render();
            test::click(&button);
        });
        test::saveRender(seen.image, "orvo-main-view-quit-waits-for-save-" + look.suffix());

        EXPECT_TRUE(seen.shown) << "nothing offered to quit without waiting";
        EXPECT_EQ(button.text().toStdString(), czech ? "Ukončit bez čekání" : "Quit Without Waiting");
        EXPECT_EQ(button.toolTip().toStdString(), czech ? "Soubor playlistu si ponechá svou naposledy uloženou verzi."
                                                        : "The playlist file keeps its last saved version.");
        EXPECT_EQ(quits.count(), 1) << "the click did not ask to quit without waiting";
        // The badge grows to hold the button, and stays centred at the bottom.
        EXPECT_GT(seen.offering.width(), seen.plain.width());
        EXPECT_NEAR(seen.offering.center().x(), windowSize.width() / 2, 1) << "not centred";
        EXPECT_EQ(seen.offering.bottom() + 1, windowSize.height() - OrvoSavingBadge::bottomMargin);
        EXPECT_TRUE(seen.offering.contains(seen.button)) << "the button stands out of the badge";
        // The plain badge ends with its right padding, so left plus plain width minus padding is
        // where "Saving…" ends in the wider badge. The button must begin beyond that point.
        EXPECT_GT(seen.button.left(), seen.offering.left() + seen.plain.width() - OrvoSavingBadge::horizontalPadding)
            << "the button covers \"Saving…\"";
        // "Saving…" on the capsule, the button filled with the accent, its title on it.
        const int textLeft = seen.offering.left() + OrvoSavingBadge::horizontalPadding + ActivitySpinner::smallSize +
                             OrvoSavingBadge::spacing;
        EXPECT_TRUE(test::regionHolds(
            seen.image, QRect(textLeft, seen.offering.top(), seen.button.left() - textLeft, seen.offering.height()),
            test::opaque(tokens.textPrimary()), 40))
            << "no text on the badge";
        // Six pixels in from the left edge, at half height, there is only the button's fill, ahead
        // of its title. The next check leaves out the rim in the same way, to find the title's
        // colour inside.
        EXPECT_TRUE(test::colorsClose(seen.image.pixelColor(seen.button.left() + 6, seen.button.center().y()),
                                      test::opaque(tokens.accent())));
        EXPECT_TRUE(
            test::regionHolds(seen.image, seen.button.adjusted(6, 3, -6, -3), test::opaque(tokens.textOnAccent()), 40))
            << "no title on the button";

        // The save has ended: the offer goes with the badge.
        EXPECT_FALSE(badge.isVisible());
        EXPECT_FALSE(model.quitWaitsForSave());
        model.setLanguage(AppLanguage::english);
        model.setTheme(AppTheme::dark);
    }
}

TEST(OrvoMainView, ALongPlaylistNameTakesTwoLinesAtMostOnTheOpeningCard) {
    OfflineModel test;
    ShownView shown(test);
    OrvoOpeningCard& card = *shown.view.openingCard();
    // The name is set on the card directly, without opening a playlist, since only the breaking of
    // lines is of interest.
    card.setName("Friday");
    EXPECT_EQ(card.shownLines(), QStringList{"Opening Friday…"});
    // A run of 300 letters without a space offers no place to break, so the card must also cut
    // within a word. The ending after it is what the ellipsis stands for.
    card.setName(std::string(300, 'x') + " end");
    const QStringList lines = card.shownLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[1].endsWith(QChar(0x2026))) << "cut short with an ellipsis";
    EXPECT_LE(card.sizeHint().width(), 1280 - 2 * OrvoOpeningCard::margin);
}

TEST(OrvoMainView, TheReportSheetOpensFromTheSettingsCardAndCancelClosesIt) {
    OfflineModel test;
    OrvoModel& model = test.model();
    ShownView shown(test, {}, OrvoSettingsPanel::general);
    OrvoMainView& view = shown.view;

    test::click(view.settingsFlyout()->reportButton());
    EXPECT_EQ(view.settingsPanel(), std::nullopt) << "the card closes first";
    // The model holds whether the sheet is shown and the view follows it, so closing works from
    // either side: by the form's button here and by the model at the end.
    EXPECT_TRUE(model.showsReportSheet());
    ProblemReportForm* form = view.reportForm();
    // Valid only until the sheet has closed and settled; then the view deletes the form and
    // answers null, and a new one is made for the next opening.
    ASSERT_NE(form, nullptr);
    shown.settle();
    EXPECT_EQ(form->size(), QSize(480, 560));
    EXPECT_NEAR(form->geometry().center().x(), 640, 1);
    EXPECT_NEAR(form->geometry().center().y(), 360, 1);
    EXPECT_EQ(form->state().inputs().facts, model.reportFacts());
    EXPECT_EQ(form->state().inputs().logToggleTitle, "Attach the playback log");
    test::saveRender(shown.render(), "orvo-main-view-report-dark-en");

    // The sheet keeps the window from use.
    QTest::mouseClick(view.reportLayer(), Qt::LeftButton, Qt::NoModifier,
                      view.toolbar()->button(Item::help)->geometry().center());
    EXPECT_FALSE(view.showsHelp());
    EXPECT_TRUE(model.showsReportSheet());

    test::click(test::buttonNamed(*form, ProblemReportFormState::cancelTitle()));
    EXPECT_FALSE(model.showsReportSheet());
    // The model is told at the click, but the form remains until the layer has faded out.
    shown.settle();
    EXPECT_EQ(view.reportForm(), nullptr);
    EXPECT_FALSE(view.reportLayer()->isVisible());

    // Opened again, the form starts empty; the model closing it closes the sheet.
    model.setShowsReportSheet(true);
    ASSERT_NE(view.reportForm(), nullptr);
    EXPECT_EQ(view.reportForm()->state().text(), "");
    model.setShowsReportSheet(false);
    shown.settle();
    EXPECT_FALSE(view.reportLayer()->isVisible());
}

/// Notes of this version wait at start: an earlier run saw older ones.
void releaseNotesDue(testing::ModelRig& rig) {
    // Older than 0.47.0, the version the sheet shows, so there are notes to tell. It runs as the
    // rig's preparation because the model already has the notes pending when the test gets it.
    rig.settings->setString(WhatsNew::seenVersionKey, "0.46.0");
    rig.settings->setString("orvoRemotePIN", "135790");
}

TEST(OrvoMainView, ReleaseNotesShowASecondAfterTheWindowAndOKMarksThemSeen) {
    OfflineModel test({.prepare = releaseNotesDue});
    OrvoModel& model = test.model();
    ASSERT_TRUE(model.pendingWhatsNew());
    ShownView shown(test);
    OrvoMainView& view = shown.view;
    EXPECT_EQ(view.whatsNewSheet(), nullptr) << "not at once";
    // The notes come after a second, so the limit of 2.5 s leaves a slow machine room, while the
    // check just above shows that they do not come with the window.
    ASSERT_TRUE(test::eventually([&] { return view.whatsNewSheet() != nullptr; }, 2500ms));
    // Notes are pending until the sheet takes them up. From then on the model still holds them as
    // the ones being shown, until OK lets them go.
    EXPECT_FALSE(model.pendingWhatsNew());
    WhatsNewSheet& sheet = *view.whatsNewSheet();
    EXPECT_EQ(sheet.titleLabel()->text(), "What's new");
    EXPECT_EQ(sheet.versionLabel()->text(), "Version 0.47.0");
    ASSERT_EQ(sheet.itemLabels().size(), 3u);
    EXPECT_EQ(sheet.itemLabels()[0]->text().toStdString(), model.whatsNew()->items[0]);
    shown.settle();
    EXPECT_EQ(sheet.width(), 440);
    EXPECT_NEAR(sheet.geometry().center().x(), 640, 1);
    test::saveRender(shown.render(), "orvo-main-view-whats-new-dark-en");

    test::click(sheet.okButton());
    EXPECT_FALSE(model.whatsNew());
    // Pressing OK stores the version, not showing the sheet; a run that ends before the click
    // still has the older version on record.
    EXPECT_EQ(test.rig.settings->string(WhatsNew::seenVersionKey), "0.47.0");
    shown.settle();
    EXPECT_EQ(view.whatsNewSheet(), nullptr);
    EXPECT_FALSE(view.whatsNewLayer()->isVisible());
}

TEST(OrvoMainView, ReleaseNotesWaitWhileMusicPlaysAndWhileAReportIsWritten) {
    OfflineModel test({.prepare = releaseNotesDue});
    OrvoModel& model = test.model();
    test.playPause();
    ASSERT_EQ(model.snapshot().state, TransportState::playing);
    ShownView shown(test);
    OrvoMainView& view = shown.view;
    // Longer than the one-second delay, so the moment at which the notes would have come has
    // surely passed. That they are still pending shows that they were put off, not dropped.
    QTest::qWait(1600);
    EXPECT_EQ(view.whatsNewSheet(), nullptr) << "music plays";
    EXPECT_TRUE(model.pendingWhatsNew());

    // The form is opened before the music is paused. The other way round there would be a moment
    // with neither in the way, in which the notes could appear.
    model.setShowsReportSheet(true);
    test.playPause();
    ASSERT_EQ(model.snapshot().state, TransportState::paused);
    QTest::qWait(1600);
    EXPECT_EQ(view.whatsNewSheet(), nullptr) << "a report is being written";

    test::click(test::buttonNamed(*view.reportForm(), ProblemReportFormState::cancelTitle()));
    ASSERT_TRUE(test::eventually([&] { return view.whatsNewSheet() != nullptr; }, 1500ms))
        << "paused, without the form, the notes come within a second";

    // Return is the sheet's OK.
    shown.settle();
    // Sent to whichever widget has the focus, so this also proves that the sheet took the focus
    // when it appeared.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(model.whatsNew());
}

/// Overview waveforms for the library's songs, so that their lanes draw envelopes.
void withWaveforms(testing::ModelRig& rig) {
    const ShowDocument document = ShowBundleIO::load(rig.untitledFolder());
    std::map<std::string, OrvoWaveform> waveforms;
    for (std::size_t s = 0; s < document.songs.size(); ++s) {
        OrvoWaveform waveform;
        for (int i = 0; i < 400; ++i) {
            const double x = i / 400.0;
            // The sine gives hills that fade towards the end, between 0.25 and less than 0.85, so
            // the envelope never vanishes or reaches full scale. The song's number shifts the
            // phase, which makes the lanes look different: the first point is 0.25 for song 0 and
            // about 0.75 for song 1.
            const float peak = static_cast<float>(0.25 + 0.6 * std::abs(std::sin(9 * x + s)) * (1 - 0.5 * x));
            waveform.peaks.push_back(peak);
            waveform.rms.push_back(peak * 0.45f);
        }
        // The cache is keyed by the media path of a song's first track, so each song needs at
        // least one track with a path.
        waveforms[*document.songs[s].tracks.front().mediaRelativePath] = waveform;
    }
    OrvoWaveformCache::write(rig.untitledFolder(), waveforms);
}

/// Songs measured at -20 LUFS (the last one silent), evening on.
void measured(ShowDocument& document) {
    for (Song& song : document.songs) {
        song.measuredLoudnessLUFS = -20;
        song.measuredPeakDBFS = -9;
    }
    // Replaces the value the loop has just given the last song; its measured peak stays at -9.
    document.songs.back().measuredLoudnessLUFS = -70;
    // The document needs at least two songs, as the second is reached by index without a check.
    document.songs[1].fadeInSeconds = 1;
    document.songs[1].fadeOutSeconds = 1.5;
    for (Playlist& playlist : document.playlists) playlist.evensLoudness = true;
}

/// Every paint the window system delivers to the view and its parts, in the view's coordinates.
class PaintRecorder final : public QObject {
public:
    // A filter on the application sees the events of every widget, also of children made later,
    // which a filter on the view alone would miss. It must be removed again before the view goes,
    // so declare the recorder after the view.
    explicit PaintRecorder(QWidget& view) : view_(view) { qApp->installEventFilter(this); }
    ~PaintRecorder() override { qApp->removeEventFilter(this); }

    /// What was painted since the last call.
    QRegion take() { return std::exchange(painted_, QRegion()); }

protected:
    // Only watches: false lets each event go on, so the widgets paint as usual. Paints outside the
    // view, such as those of a menu in its own window, are left out, and the rest are moved into
    // the view's coordinates so that regions of different widgets can be joined.
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(object);
        if (event->type() == QEvent::Paint && widget && (widget == &view_ || view_.isAncestorOf(widget)))
            painted_ += static_cast<QPaintEvent*>(event)->region().translated(widget->mapTo(&view_, QPoint()));
        return false;
    }

private:
    QWidget& view_;
    QRegion painted_;
};

// The part must lie somewhere inside the view, as Qt's mapping requires an ancestor; how deep does
// not matter.
QRect placeIn(const QWidget& view, const QWidget& part) { return {part.mapTo(&view, QPoint()), part.size()}; }

/// The area of the region in pixels.
long long pixels(const QRegion& region) {
    // The rectangles of a QRegion do not overlap, so their areas add up to the whole: 100 by 20
    // and 10 by 10 make 2100.
    long long sum = 0;
    for (const QRect& rect : region) sum += static_cast<long long>(rect.width()) * rect.height();
    return sum;
}

TEST(OrvoMainView, ATickRepaintsOnlyWhatMovedThePlayheadTheClocksAndTheMeters) {
    // Measured and tagged already: nothing changes in the background while the transport moves.
    OfflineModel test({.seconds = std::vector<double>(12, 30),
                       .adjust =
                           [](ShowDocument& document) {
                               for (Song& song : document.songs) {
                                   song.measuredLoudnessLUFS = -20;
                                   song.measuredPeakDBFS = -9;
                                   song.tags = std::vector<SongTag>{};
                               }
                           },
                       .prepare = withWaveforms});
    OrvoModel& model = test.model();
    ShownView shown(test);
    OrvoMainView& view = shown.view;
    test.playPause();
    ASSERT_EQ(model.snapshot().state, TransportState::playing);
    // The first ticks after the start change more than the playhead, such as the play button and
    // the row's marks, and those paints must be over before counting.
    test.rig.tick(4);
    QTest::qWait(50);
    PaintRecorder paints(view);
    OrvoLaneRow* playing = view.lanes()->row(0);
    ASSERT_NE(playing, nullptr);
    const QRect waveformArea = placeIn(view, *playing->ruler());
    const QRect laneHeader = placeIn(view, *playing->header());
    const QRect lanes = placeIn(view, *view.lanes());
    const QRect transportHeader = placeIn(view, *view.transportArea()->header());
    const QRect transportArea = placeIn(view, *view.transportArea());
    // What the start set off is painted before the first tick is measured: on a
    // busy machine a paint it asked for can still be waiting.
    ASSERT_TRUE(test::eventually(
        [&] {
            QTest::qWait(200);
            // Quiet means a full 200 ms without any paint. Each call also empties the recorder, so
            // every try looks at its own span of time.
            return paints.take().isEmpty();
        },
        std::chrono::seconds(10)));

    for (int tick = 0; tick < 10; ++tick) {
        SCOPED_TRACE(tick);
        paints.take();
        test.rig.tick();
        QRegion painted;
        // A paint follows its tick only when the event loop turns. The regions are gathered until
        // one touches the lanes, since the clocks may be painted before the playhead.
        EXPECT_TRUE(test::eventually([&] {
            painted += paints.take();
            return painted.intersects(lanes);
        }));
        QApplication::processEvents(); // what the same tick set off after the playhead
        painted += paints.take();
        // In the lanes, only the playing song's playhead, where it was and where it is.
        const QRegion inLanes = painted.intersected(lanes);
        EXPECT_FALSE(inLanes.isEmpty());
        EXPECT_TRUE(inLanes.subtracted(waveformArea).isEmpty()) << "only the playing song's waveform area";
        // A tick moves the playhead by 0.05 s of 30 s, about 2 pixels on an area of at most 1240,
        // so the old and the new place together with the line's own width fit into 12.
        EXPECT_LE(inLanes.boundingRect().width(), 12) << "a strip around the playhead";
        EXPECT_TRUE(painted.intersected(laneHeader).isEmpty());
        // Above them only the transport area, and of its header at most the clocks.
        EXPECT_TRUE(painted.subtracted(lanes).subtracted(transportArea).isEmpty());
        // Compared by painted pixels and not by the bounding rectangle, because clocks standing
        // apart would span most of the header while covering little of it.
        EXPECT_LE(pixels(painted.intersected(transportHeader)), pixels(QRegion(transportHeader)) / 4);
    }

    // Paused, with nothing moving, a tick repaints nothing.
    test.playPause();
    ASSERT_EQ(model.snapshot().state, TransportState::paused);
    QTest::qWait(50);
    paints.take();
    test.rig.tick(3);
    QTest::qWait(50);
    // Guards against a view that repaints on each heartbeat whether or not anything changed.
    EXPECT_TRUE(paints.take().isEmpty());
}

TEST(OrvoMainView, WhileTheChosenSongIsPreparedTheSoundingSongKeepsItsRowAndClockInView) {
    for (const test::LookCase look : test::allLooks()) {
        SCOPED_TRACE(look.suffix());
        const test::InterfaceLanguage language(AppLanguage::english);
        const DesignTokens tokens(look.theme);
        OfflineModel test({.seconds = {30, 30, 40}, .adjust = measured, .prepare = withWaveforms});
        OrvoModel& model = test.model();
        model.setTheme(look.theme);
        model.setLanguage(look.language);
        ShownView shown(test);
        OrvoMainView& view = shown.view;
        test.playPause();
        test.rig.tick(20);
        // The heartbeats take in no decode that ends meanwhile, however fast it ends.
        model.play(2);
        // Held ticks let the sounding song play on without taking in the finished decode, so the
        // preparing state lasts until the render however quick the machine is.
        test.rig.tickHoldingHandOvers(2);
        QApplication::processEvents();
        const QImage image = shown.render();
        test::saveRender(image, "orvo-main-view-preparing-" + look.suffix());

        const auto numberButton = [&](int row) {
            return placeIn(view, *view.lanes()->row(row)->header()->numberButton());
        };
        // This colour marks the number of the row that sounds. It must be on row 0 and not on row
        // 2 now, and on row 2 once the chosen song has taken over.
        const QColor speaker = test::opaque(tokens.meterYellow());
        EXPECT_TRUE(test::regionHolds(image, numberButton(0), speaker, 40)) << "the sounding song keeps its row";
        EXPECT_FALSE(test::regionHolds(image, numberButton(2), speaker, 40));
        OrvoLaneHeaderView& chosen = *view.lanes()->row(2)->header();
        EXPECT_TRUE(test::regionHolds(image, placeIn(view, *chosen.captionLine()), test::opaque(tokens.accent()), 40))
            << "the chosen song's row says it is being prepared";
        const ZeloTransportHeaderLayout header = view.transportArea()->header()->layout();
        // Looks for an item whose whole text matches, so a title inside a longer message does not
        // count. Items that draw something other than text are passed over.
        const auto says = [&](const std::string& text) {
            return std::any_of(header.texts().begin(), header.texts().end(), [&](const DrawItem& item) {
                const auto* shown = std::get_if<DrawText>(&item);
                return shown && shown->text == text;
            });
        };
        EXPECT_TRUE(says("Song 1")) << "the header keeps the sounding song";
        EXPECT_TRUE(says(look.language == AppLanguage::czech ? "Připravuje se “Song 3”…" : "Preparing “Song 3”…"));

        test.rig.awaitDecodes();
        // The tick after the wait is the one that takes in the decoded song; the event loop then
        // paints the change before the second render.
        test.rig.tick();
        QApplication::processEvents();
        const QImage sounding = shown.render();
        EXPECT_TRUE(test::regionHolds(sounding, numberButton(2), speaker, 40)) << "the chosen song sounds";
        EXPECT_FALSE(view.transportArea()->header()->layout().noticeChip());
    }
}

TEST(OrvoMainView, WhatCannotBeAddedOrLoadedIsToldInWholeWordsInAFullWidthWindow) {
    // A song may hold 35 s here: the third song of the playlist and the file offered are longer.
    const test::HeldSoundLimit limit = test::HeldSoundLimit::ofStereoSeconds(35);
    const testing::ScratchFolder offered;
    for (const AppLanguage language : {AppLanguage::english, AppLanguage::czech}) {
        SCOPED_TRACE(std::string(language.rawValue()));
        const test::InterfaceLanguage restored(AppLanguage::english);
        const DesignTokens tokens;
        // Only the third song, of 40 s, is over the limit of 35 s, so the first can serve at the
        // end as the row without a complaint.
        OfflineModel test({.seconds = {30, 30, 40}});
        OrvoModel& model = test.model();
        model.setLanguage(language);
        ShownView shown(test);
        OrvoMainView& view = shown.view;
        test::showAt(view, {1600, 900});
        // A copy of the 40 s song under a name of its own, so the refusal of the import can be
        // told from the complaint on the song's row. The second language finds the copy of the
        // first in the shared folder, hence the overwriting.
        const fs::path tooLong = offered / "15 Too Long.wav";
        fs::copy_file(test.rig.untitledFolder() / "media" / "Song-3.wav", tooLong,
                      fs::copy_options::overwrite_existing);
        model.importFiles({tooLong});
        ASSERT_TRUE(test.rig.tickUntil([&] { return !model.importProgress(); }, 20000));
        QApplication::processEvents();
        const QImage image = shown.render();
        test::saveRender(image, "orvo-main-view-cannot-add-or-load-dark-" + std::string(language.rawValue()));

        // The expected message is built from the same error with the same two lengths, 40 and 35,
        // and worded by L, so one comparison serves both languages.
        const LocalizedText why = SoundTooLongError(40, 35).message();
        // The refusal in the top bar, on as many lines as it takes, the window laid out around it.
        const std::string refusal = L("Could not add a song: %@", L("“%@” – %@", "15 Too Long.wav", why.text()));
        ASSERT_EQ(model.status(), refusal);
        const WrappedText& status = *view.topBar()->statusText();
        // Line breaks are turned into spaces, so the message is compared as a whole wherever it
        // wraps. The label must also lie inside the bar and be as high as its width demands, and
        // the transport area must start right below the bar; otherwise the text could be complete
        // and yet cut off on screen.
        const auto shownWhole = [&](const std::string& message) {
            EXPECT_EQ(status.shownText().replace('\n', ' ').toStdString(), message);
            EXPECT_TRUE(QRect(QPoint(), view.topBar()->size())
                            .contains(QRect(status.mapTo(view.topBar(), QPoint()), status.size())));
            EXPECT_GE(status.height(), status.heightForWidth(status.width()));
            EXPECT_EQ(placeIn(view, *view.transportArea()).top(), placeIn(view, *view.topBar()).bottom() + 1);
        };
        shownWhole(refusal);
        // One of more lines makes the bar higher, and the window below it moves down.
        std::string name;
        // Four repetitions make a file name too long for one line. The file does not exist, so the
        // message about it quotes the name.
        for (int set = 1; set <= 4; ++set) name += "Friday at the Harbour Theatre, set " + std::to_string(set) + " ";
        model.openPlaylist(offered / (name + "with the guest choir.cadenzioorvo"));
        // The bar gets its new height from the layout, a turn of the event loop later than the
        // message itself.
        ASSERT_TRUE(test::eventually([&] { return view.topBar()->height() > OrvoTopBarState::minimumHeight; }));
        test::saveRender(shown.render(), "orvo-main-view-long-message-dark-" + std::string(language.rawValue()));
        shownWhole(model.status());

        // The song too long for this computer, not yet played, says so on its own row.
        const std::string issue = L("The file cannot be loaded: %@", L("“%@” – %@", "Song-3.wav", why.text()));
        const OrvoLaneRow& row = *view.lanes()->row(2);
        EXPECT_EQ(row.state().inputs().lane.issue, issue);
        QtTextMetrics metrics;
        // The place of the chip is worked out by the function for the lane's badge, with real font
        // metrics. It counts from the waveform area's corner, so its right edge can be compared
        // with that area's width directly.
        const ViewRect chip = MarovendaTrackLane::issueBadge(issue, tokens, metrics).background;
        const QRect waveform = placeIn(view, *row.ruler());
        EXPECT_LE(chip.maxX(), waveform.width()) << "whole";
        const QRect drawn(waveform.topLeft() + QPoint(static_cast<int>(chip.x), static_cast<int>(chip.y)),
                          QSize(static_cast<int>(chip.width), static_cast<int>(chip.height)));
        EXPECT_TRUE(test::regionHolds(image, drawn,
                                      test::blended(tokens.danger().fadedTo(0.92), tokens.timelineBackground()), 8));
        EXPECT_TRUE(view.lanes()->row(0)->state().inputs().lane.issue.empty());
    }
}

TEST(OrvoMainView, WhatASaveCouldNotReadBackReadsWholeInTheNarrowestWindowWhateverThePlaylistsName) {
    // Eight songs of long names, in a playlist of a long name; a save finds folders
    // where the copies of some stood and says what became of their audio.
    const std::string playlist = "Spring concert of the municipal wind orchestra, second half, final";
    const char* pieces[] = {"Overture", "Andante cantabile", "Intermezzo", "Sinfonietta",
                            "Serenade", "Pastorale",         "Scherzo",    "Finale with the choir"};
    const char* kept = "Could not read %@. The playlist file keeps the audio it held for it.";
    for (const AppLanguage language : {AppLanguage::english, AppLanguage::czech}) {
        SCOPED_TRACE(std::string(language.rawValue()));
        const test::InterfaceLanguage restored(AppLanguage::english);
        const testing::ScratchFolder offered;
        OfflineModel test({.seconds = {30}});
        OrvoModel& model = test.model();
        model.setLanguage(language);
        std::vector<fs::path> songs;
        // With the playlist's own song in front, the imported ones take positions 1 to 8, which
        // the calls below count on.
        for (int piece = 0; piece < 8; ++piece) {
            songs.push_back(offered / (playlist + ", " + std::to_string(piece + 1) + " " + pieces[piece] + ".wav"));
            fs::copy_file(test.rig.untitledFolder() / "media" / "Song-1.wav", songs.back());
        }
        model.importFiles(songs);
        ASSERT_TRUE(test.rig.tickUntil([&] { return !model.importProgress(); }, 20000));
        ASSERT_TRUE(model.saveAs(offered / (playlist + ".cadenzioorvo"))) << model.status();
        ASSERT_EQ(model.playlistDisplayName(), playlist);
        ShownView shown(test);
        OrvoMainView& view = shown.view;
        const WrappedText& status = *view.topBar()->statusText();
        const auto shownText = [&] { return status.shownText().replace('\n', ' ').toStdString(); };
        /// Loses the copies of the songs from `first` on, saves, and answers the names the save could not read.
        const auto loseAndSave = [&](std::size_t first) {
            std::vector<std::string> names;
            for (std::size_t song = first; song < model.document().songs.size(); ++song) {
                const fs::path copy = ShowBundleIO::mediaDirectory(model.bundleURL()) /
                                      *model.document().songs[song].tracks.at(0).mediaRelativePath;
                fs::remove(copy);
                // A folder now stands where the file was: the path exists but cannot be read as a
                // sound. On the second round the last song's copy is already such a folder, and
                // removing it works because it is empty.
                fs::create_directory(copy);
                names.push_back(copy.filename().string());
            }
            // Gives the save something to write. The title contains the number passed in, so the
            // second round changes the document again: "Opening 8", then "Opening 1".
            model.rename(model.document().songs.at(0).id, "Opening " + std::to_string(first));
            model.save();
            // The message names the files in sorted order, joined by a comma and a space, so the
            // expected text is built the same way.
            std::sort(names.begin(), names.end());
            std::string joined;
            for (const std::string& name : names) joined += (joined.empty() ? "" : ", ") + name;
            return joined;
        };
        const auto showAt = [&](int width, const std::string& name) {
            test::showAt(view, {width, 720});
            // The label wraps anew at the new width, and the bar follows through the event loop;
            // the positions are right only when the label is as high as its text needs.
            EXPECT_TRUE(test::eventually([&] { return status.height() >= status.heightForWidth(status.width()); }));
            test::saveRender(shown.render(), "orvo-main-view-long-name-" + name + "-" + std::to_string(width) + "-" +
                                                 std::string(language.rawValue()));
            EXPECT_EQ(placeIn(view, *view.transportArea()).top(), placeIn(view, *view.topBar()).bottom() + 1);
            EXPECT_TRUE(QRect(QPoint(), view.topBar()->size())
                            .contains(QRect(status.mapTo(view.topBar(), QPoint()), status.size())));
        };

        // One song's audio: the message reads whole, the playlist's name giving way.
        const std::string one = L(kept, loseAndSave(model.document().songs.size() - 1));
        ASSERT_EQ(model.status(), one);
        for (const int width : {1100, 1300}) {
            SCOPED_TRACE(width);
            showAt(width, "one-file");
            EXPECT_EQ(shownText(), one);
        }

        // Eight songs' audio: their names give way to what became of it.
        const std::string eight = L(kept, loseAndSave(1));
        ASSERT_EQ(model.status(), eight);
        // The message without any file name, from which the words that must survive are taken: the
        // first word, up to the first space, and all that follows the first full stop and space.
        // In English these are "Could" and "The playlist file keeps the audio it held for it."
        const std::string sentence = L(kept, "");
        for (const int width : {1100, 1600}) {
            SCOPED_TRACE(width);
            showAt(width, "eight-files");
            EXPECT_TRUE(shownText().starts_with(sentence.substr(0, sentence.find(' ')))) << shownText();
            EXPECT_TRUE(shownText().ends_with(sentence.substr(sentence.find(". ") + 2))) << shownText();
            // What the bar has to shorten remains complete in the tooltip.
            EXPECT_EQ(view.topBar()->statusRow()->toolTip().toStdString(), eight);
        }
    }
}

TEST(OrvoMainView, RendersOfTheWindowInBothThemesAndLanguages) {
    for (const test::LookCase look : test::allLooks()) {
        SCOPED_TRACE(look.suffix());
        const test::InterfaceLanguage language(AppLanguage::english);
        const DesignTokens tokens(look.theme);
        const auto apply = [&](OrvoModel& model) {
            model.setTheme(look.theme);
            model.setLanguage(look.language);
        };
        {
            OfflineModel empty({.seconds = {}});
            apply(empty.model());
            ShownView shown(empty);
            const QImage image = shown.render();
            test::saveRender(image, "orvo-main-view-empty-" + look.suffix());
            EXPECT_TRUE(test::colorsClose(image.pixelColor(10, 715), test::opaque(tokens.background())));
        }

        // With songs of 6 s and a crossfade of 4000 ms, the second song comes in at 6 - 4 = 2 s,
        // which is 40 ticks of 0.05 s.
        OfflineModel test({.seconds = {6, 6, 6, 8},
                           .mode = PlaylistAdvanceMode::automatic,
                           .crossfadeMs = 4000,
                           .adjust = measured,
                           .prepare = withWaveforms});
        OrvoModel& model = test.model();
        apply(model);
        ShownView shown(test);
        // Every heartbeat plays 0.05 s: the second song must be decoded before the
        // crossfade is due, two seconds in.
        constexpr std::int64_t songBytes = 6 * 48000 * 2 * 4;
        // One 6 s song in stereo floats at 48 kHz takes 6 * 48000 * 2 * 4 = 2,304,000 bytes, so
        // 4,608,000 loaded bytes mean that the first two songs are in memory. This is awaited
        // before Play, while no playing time passes.
        ASSERT_TRUE(test.rig.serviceUntil([&] { return model.engine().loadedSongMemory().bytes >= 2 * songBytes; }))
            << "the next song is preloaded";
        test.playPause();
        ASSERT_TRUE(test.rig.tickUntil([&] { return model.crossfadeOutgoing().has_value(); }, 400, 2ms));
        // Half a second further into the crossfade, so the render shows both songs sounding and
        // not just its first instant.
        test.rig.tick(10);
        QApplication::processEvents();
        EXPECT_EQ(shown.view.lanes()->state().inputs().outgoingIndex, 0);
        EXPECT_GT(shown.view.lanes()->state().inputs().lanes[1].crossfadeInSeconds, 0);
        test::saveRender(shown.render(), "orvo-main-view-crossfade-" + look.suffix());

        model.toggleSelected(2);
        model.toggleSelected(3);
        test::saveRender(shown.render(), "orvo-main-view-selecting-" + look.suffix());
        // Selection mode is ended before the next render, which would otherwise show the selection
        // bar in place of the top bar.
        model.stopSelecting();

        shown.view.setShowsHelp(true);
        shown.settle();
        test::saveRender(shown.render(), "orvo-main-view-help-" + look.suffix());
        shown.view.setShowsHelp(false);

        shown.view.setSettingsPanel(OrvoSettingsPanel::general);
        // Waits for the help that is still sliding out as well as for the card coming in, so the
        // picture holds the card alone.
        shown.settle();
        test::saveRender(shown.render(), "orvo-main-view-settings-" + look.suffix());
        shown.view.setSettingsPanel(std::nullopt);

        model.setShowsReportSheet(true);
        shown.settle();
        test::saveRender(shown.render(), "orvo-main-view-report-" + look.suffix());
        model.setShowsReportSheet(false);
        shown.settle();
    }
}

TEST(OrvoMainView, RendersOfTheReleaseNotesInBothThemesAndLanguages) {
    for (const test::LookCase look : test::allLooks()) {
        SCOPED_TRACE(look.suffix());
        const test::InterfaceLanguage language(look.language);
        OfflineModel test({.prepare = releaseNotesDue});
        test.model().setTheme(look.theme);
        test.model().setLanguage(look.language);
        ShownView shown(test);
        // The sheet comes about a second after the window, so each look waits for it anew; the
        // assertion keeps the lines below from using a null sheet.
        ASSERT_TRUE(test::eventually([&] { return shown.view.whatsNewSheet() != nullptr; }, 2500ms));
        shown.settle();
        test::saveRender(shown.render(), "orvo-main-view-whats-new-" + look.suffix());
        EXPECT_EQ(shown.view.whatsNewSheet()->itemLabels()[0]->text().toStdString(),
                  L("Fade-in and fade-out for each song – drag the white handles at the top of the trim lines."));
    }
}

} // namespace
} // namespace cadenzio
