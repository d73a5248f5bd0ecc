/*
 * Checks the control that assigns a track to an output group, first as a plain value that yields
 * menu entries and a look, then as a widget with a menu button and a label. The value works out
 * the selected group, the check mark and the fold-down mark from the track and the list of groups.
 * The widget shows that result and passes a chosen id to onAssign without changing its own
 * selection. A new assignment therefore becomes visible only when the caller sets a new control.
 */
#include "ui/tracks/qt/TrackGroupAssignControlView.hpp"

#include "support/SongFixtures.hpp"
#include "ui/drawing/qt/DrawListButton.hpp"
#include "ui/support/PixelProbes.hpp"
#include "ui/support/RenderOutput.hpp"
#include "ui/support/ViewProbe.hpp"
#include "ui/tracks/TrackMenuTesting.hpp"
#include "ui/tracks/qt/TrackElidedLabel.hpp"

#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace cadenzio {
namespace {

// Builds a group with a fresh random id, so a test has to take ids from the groups it made. The
// first channel counts from zero, while the menu text counts from one.
TrackGroup group(std::string name, GroupOutputLayout layout, int firstChannel) {
    TrackGroup group;
    group.id = Uuid::random();
    group.name = std::move(name);
    group.outputLayout = layout;
    group.routing.outputChannelStart = firstChannel;
    return group;
}

// Two groups: a stereo "Band" on outputs 1–2 and a mono "Click" on output 3.
std::vector<TrackGroup> twoGroups() {
    // Start 0 in stereo reads "Out 1–2", and start 2 in mono reads "Out 3".
    return {group("Band", GroupOutputLayout::stereo, 0), group("Click", GroupOutputLayout::mono, 2)};
}

TEST(TrackGroupAssignControlTest, TheCurrentGroupIsCheckedAndNamedWithTheFoldDownMark) {
    const std::vector<TrackGroup> groups = twoGroups();
    // The menu holds the complete lines including marks. A label without a value means that no
    // name is shown at all.
    struct Case {
        const char* name;
        TrackKind kind;
        std::optional<Uuid> groupID;
        std::vector<std::string> menu;
        std::optional<std::string> label;
    };
    // The fold-down mark depends on the track kind and the layout of the group in that line, not
    // on the selection: a stereo track sees it on the mono group even while the stereo group is
    // chosen. A missing group id selects the first group, but an id that matches none selects
    // nothing, so no line is checked and no name appears.
    const Case cases[] = {
        {"no group: the first one",
         TrackKind::audioMono,
         std::nullopt,
         {"\u2713 Band \u00B7 Stereo \u00B7 Out 1\u20132", "Click \u00B7 Mono \u00B7 Out 3"},
         "Band"},
        {"the second group",
         TrackKind::audioMono,
         groups[1].id,
         {"Band \u00B7 Stereo \u00B7 Out 1\u20132", "\u2713 Click \u00B7 Mono \u00B7 Out 3"},
         "Click"},
        {"a stereo track folded into a mono group",
         TrackKind::audioStereo,
         groups[1].id,
         {"Band \u00B7 Stereo \u00B7 Out 1\u20132", "\u2713 Click \u00B7 Mono \u00B7 Out 3 \u2193mix"},
         "Click \u2193mix"},
        {"a video track folded too",
         TrackKind::video,
         groups[1].id,
         {"Band \u00B7 Stereo \u00B7 Out 1\u20132", "\u2713 Click \u00B7 Mono \u00B7 Out 3 \u2193mix"},
         "Click \u2193mix"},
        {"a stereo track in a stereo group",
         TrackKind::audioStereo,
         groups[0].id,
         {"\u2713 Band \u00B7 Stereo \u00B7 Out 1\u20132", "Click \u00B7 Mono \u00B7 Out 3 \u2193mix"},
         "Band"},
        {"a group that is not in the list",
         TrackKind::audioMono,
         Uuid::random(),
         {"Band \u00B7 Stereo \u00B7 Out 1\u20132", "Click \u00B7 Mono \u00B7 Out 3"},
         std::nullopt},
    };
    const DesignTokens tokens;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrackGroupAssignControl control;
        // The group id is passed on as it is, including the empty one, so that the control itself
        // has to choose the fallback.
        control.track = testing::makeTrack(c.kind, std::nullopt, c.groupID);
        control.groups = groups;
        EXPECT_EQ(test::menuLines(control.menu()), c.menu);
        const TrackRoutingControlLook labeled = control.look(tokens);
        EXPECT_EQ(labeled.label, c.label);
        // The text's tooltip is the name alone, without the mark.
        if (const TrackGroup* selected = control.selectedGroup()) {
            // The last case has no selected group and skips this check, as there is no name to
            // compare.
            EXPECT_EQ(labeled.labelHelp, selected->name);
        }
        EXPECT_EQ(labeled.help, "Group");
        EXPECT_EQ(labeled.width, TrackRoutingControlLook::Width::filling);
        // Just the presentation changes on the same control, so a difference in the look cannot
        // come from the track or the groups.
        control.presentation = TrackRoutingControlPresentation::iconOnly;
        EXPECT_EQ(control.look(tokens).label, std::nullopt) << "the icon-only look never names the group";
        EXPECT_EQ(control.look(tokens).width, TrackRoutingControlLook::Width::fixed);
    }

    // With no groups even the fallback to the first one finds nothing. The menu is empty and the
    // label absent, yet the tooltip still explains the control.
    TrackGroupAssignControl empty;
    empty.track = testing::makeTrack(TrackKind::audioStereo);
    EXPECT_TRUE(empty.menu().empty());
    EXPECT_EQ(empty.look(tokens).label, std::nullopt);
    EXPECT_EQ(empty.look(tokens).help, "Group");
}

TEST(TrackGroupAssignControlTest, TheMenuOpensOnAClickAndReportsEveryChoiceAlsoTheCurrentOne) {
    const std::vector<TrackGroup> groups = twoGroups();
    // Declared before the window, so the list the callback writes to outlives the view that calls
    // it.
    std::vector<Uuid> assigned;
    QWidget window;
    window.resize(220, 24);
    auto* view = new TrackGroupAssignControlView(&window);
    TrackGroupAssignControl control;
    control.track = testing::makeTrack(TrackKind::audioStereo, std::nullopt, groups[1].id);
    control.groups = groups;
    // Records the ids in order, which shows both how often the view reports and what it reports.
    control.onAssign = [&](const Uuid& id) { assigned.push_back(id); };
    view->setControl(control);
    view->setGeometry(0, 0, 220, 20);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    EXPECT_EQ(view->menuButton()->size(), QSize(20, 16));
    EXPECT_EQ(view->menuButton()->toolTip().toStdString(), "Group");
    // The visible text carries the fold-down mark because a stereo track sits in the mono group.
    // The tooltip leaves it out.
    EXPECT_EQ(view->label()->text(), "Click \u2193mix");
    EXPECT_EQ(view->label()->toolTip().toStdString(), "Click");

    // The click returns while the menu is still open, so its entries can be inspected and chosen
    // afterwards.
    QTest::mouseClick(view->menuButton(), Qt::LeftButton);
    ASSERT_NE(view->openMenu(), nullptr);
    EXPECT_EQ(test::menuLines(*view->openMenu()),
              (std::vector<std::string>{"Band \u00B7 Stereo \u00B7 Out 1\u20132",
                                        "\u2713 Click \u00B7 Mono \u00B7 Out 3 \u2193mix"}));
    // The entry is looked up by its text without the check mark, although it is the checked one.
    ASSERT_TRUE(test::chooseMenuItem(view->openMenu(), "Click \u00B7 Mono \u00B7 Out 3 \u2193mix"));
    EXPECT_EQ(assigned, std::vector<Uuid>{groups[1].id}) << "the current group is reported as well";
    // Closing is finished in the event loop, so the test lets it run before expecting no open
    // menu.
    QTest::qWait(1);
    EXPECT_EQ(view->openMenu(), nullptr) << "the menu closes after a choice";

    QTest::mouseClick(view->menuButton(), Qt::LeftButton);
    ASSERT_TRUE(test::chooseMenuItem(view->openMenu(), "Band \u00B7 Stereo \u00B7 Out 1\u20132"));
    // The first choice is still in the list, so this shows one report per choice and the order in
    // which they came.
    EXPECT_EQ(assigned, (std::vector<Uuid>{groups[1].id, groups[0].id}));
    EXPECT_EQ(view->label()->text(), "Click \u2193mix") << "nothing changes until the caller passes the new group";

    // Empty groups: a menu without entries, still explained, and no text.
    control.groups.clear();
    // Passing the changed control again is what updates the view; clearing the local list is not
    // relied on.
    view->setControl(control);
    EXPECT_TRUE(view->label()->isHidden());
    EXPECT_EQ(view->menuButton()->toolTip().toStdString(), "Group");
    QTest::mouseClick(view->menuButton(), Qt::LeftButton);
    // An empty menu still has to open: the button does not ignore the click when there is nothing
    // to choose.
    ASSERT_NE(view->openMenu(), nullptr);
    EXPECT_TRUE(view->openMenu()->actions().isEmpty());
    view->openMenu()->close();
}

TEST(TrackGroupAssignControlTest, RendersBothLooksInBothThemesAndLanguages) {
    const std::vector<TrackGroup> groups = twoGroups();
    for (const AppLanguage language : {AppLanguage::english, AppLanguage::czech}) {
        const test::InterfaceLanguage scope(language);
        for (const AppTheme theme : allAppThemes) {
            // The name identifies the combination both in failure messages and in the saved image,
            // so the renders do not overwrite one another.
            const std::string name =
                std::string(language == AppLanguage::czech ? "cs" : "en") + "-" + std::string(rawValue(theme));
            SCOPED_TRACE(name);
            const DesignTokens tokens(theme);
            QWidget window;
            window.resize(160, 44);
            auto* labeled = new TrackGroupAssignControlView(&window);
            auto* iconOnly = new TrackGroupAssignControlView(&window);
            TrackGroupAssignControl control;
            control.track = testing::makeTrack(TrackKind::audioStereo, std::nullopt, groups[1].id);
            control.groups = groups;
            labeled->setControl(control);
            // The local control is changed after the first view received it. The checks below find
            // a name in the upper view and none in the lower, so each must keep the presentation
            // it was given.
            control.presentation = TrackRoutingControlPresentation::iconOnly;
            iconOnly->setControl(control);
            for (auto* view : {labeled, iconOnly}) view->setTokens(tokens);
            labeled->setGeometry(4, 4, 150, 16);
            // The width comes from the size hint, which depends on the presentation, so this has
            // to follow setControl.
            iconOnly->setGeometry(4, 24, iconOnly->sizeHint().width(), 16);
            EXPECT_EQ(iconOnly->sizeHint().width(), 20) << "the icon-only look is as wide as its symbol";
            EXPECT_EQ(labeled->menuButton()->toolTip().toStdString(),
                      language == AppLanguage::czech ? "Skupina" : "Group");

            const QColor background = test::opaque(tokens.trackHeaderBackground());
            const QImage image = test::renderWidget(window, background);
            test::saveRender(image, "track-group-control-" + name);
            // Blending over the header background gives the opaque colour that appears in the
            // image, even if the token is translucent.
            const QColor secondary = test::over(background, tokens.textSecondary());
            // The 12 pt symbol is centred in the 20 x 16 button: (20 - 12) / 2 = 4 from the left
            // and (16 - 12) / 2 = 2 from the top, added to the view's own position.
            EXPECT_TRUE(test::regionHolds(image, QRect(4 + 4, 4 + 2, 12, 12), secondary, 10)) << "the symbol";
            // The button ends at x 24, so a search from x 29 cannot pick up the symbol and finds
            // the name alone.
            EXPECT_TRUE(test::regionHolds(image, QRect(29, 4, 120, 16), secondary, 10)) << "the group's name";
            // The same columns are searched 20 pt lower, beside the icon-only view, where the text
            // colour must be absent.
            EXPECT_FALSE(test::regionHolds(image, QRect(29, 24, 120, 16), secondary, 10)) << "no name icon-only";
        }
    }
}

} // namespace
} // namespace cadenzio
