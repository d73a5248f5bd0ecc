/*
 * Checks the track groups panel at three levels: the mapping between a group and its controls
 * without widgets, the Qt view driven by mouse and key events, and the colours of rendered cards.
 * A recording object builds the panels, and their callbacks write what they are told into a list
 * of strings that the tests compare. The view reports a change but goes on showing the groups it
 * was given, so a test that wants to see the change edits a copy and passes a new panel to
 * setPanel. Channels are zero-based in the data and one-based in the texts.
 */
#include "ui/tracks/qt/TrackGroupsView.hpp"

#include "core/text/Format.hpp"
#include "ui/faders/qt/SystemSlider.hpp"
#include "ui/faders/qt/VolumeFaderControl.hpp"
#include "ui/support/PixelProbes.hpp"
#include "ui/support/RenderOutput.hpp"
#include "ui/support/ViewProbe.hpp"
#include "ui/switches/qt/SmallSwitch.hpp"
#include "ui/tracks/TrackMenuTesting.hpp"
#include "ui/tracks/qt/TrackElidedLabel.hpp"

#include <QAbstractButton>
#include <QGraphicsOpacityEffect>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace cadenzio {
namespace {

// The random id keeps two groups apart even when name and layout are equal. firstChannel is
// zero-based, so 2 reads as "Out 3" on the card.
TrackGroup group(std::string name, GroupOutputLayout layout, int firstChannel, double pan = 0) {
    TrackGroup group;
    group.id = Uuid::random();
    group.name = std::move(name);
    group.outputLayout = layout;
    group.routing.outputChannelStart = firstChannel;
    group.mix.pan = pan;
    return group;
}

/// The panel's caller: records every report and hands the changed groups back.
struct Caller {
    // Reports stand in order of arrival and pile up until a test clears them, so clear the list
    // before counting the reports of a new step.
    std::vector<std::string> reports;
    double lastGain = 0;

    // The callbacks capture this object, so it has to stay in place and outlive every panel built
    // here. They drop the group's id: a report tells what changed, not on which group.
    TrackGroupsPanel panel(std::vector<TrackGroup> groups, int maxOutputChannel) {
        return TrackGroupsPanel(
            std::move(groups), maxOutputChannel,
            [this](const Uuid&, double gain) {
                // Three fixed decimals let gains be compared as text, while lastGain keeps the
                // unrounded value for handing back to the view.
                reports.push_back("volume " + formatFixed(gain, 3));
                lastGain = gain;
            },
            [this](const Uuid&, double pan) { reports.push_back("pan " + formatFixed(pan, 3)); },
            [this](const Uuid&, bool muted) { reports.push_back(muted ? "muted" : "unmuted"); },
            [this](const Uuid&, int channel, GroupOutputLayout layout) {
                reports.push_back("out " + std::to_string(channel) +
                                  (layout == GroupOutputLayout::stereo ? " stereo" : " mono"));
            });
    }
};

TEST(TrackGroupsViewTest, ChannelsPanAndMuteMapBetweenTheGroupAndItsControls) {
    Caller caller;
    const TrackGroup mono = group("Click", GroupOutputLayout::mono, 0);
    const TrackGroup stereo = group("Band", GroupOutputLayout::stereo, 15);
    // A limit of zero or below is raised to one channel, which leaves channel 0 as the only choice
    // and both steps blocked.
    for (const int given : {0, -4}) {
        const TrackGroupsPanel panel = caller.panel({mono}, given);
        EXPECT_EQ(panel.maxOutputChannel, 1);
        EXPECT_FALSE(panel.canStepUp(mono)) << "only the first channel is offered";
        EXPECT_FALSE(panel.canStepDown(mono));
    }
    const TrackGroupsPanel panel = caller.panel({mono, stereo}, 16);
    EXPECT_EQ(TrackGroupsPanel::outputTitle(mono), "Out 1");
    EXPECT_EQ(TrackGroupsPanel::outputTitle(stereo), "Out 16") << "also for the second channel of a stereo group";
    EXPECT_FALSE(panel.canStepUp(stereo));
    EXPECT_TRUE(panel.canStepDown(stereo));
    // Stepping stays within 0 to maxOutputChannel - 1: with 16 channels, 15 + 1 remains 15 and 0 -
    // 1 remains 0.
    EXPECT_EQ(panel.steppedChannel(stereo, +1), 15);
    EXPECT_EQ(panel.steppedChannel(mono, -1), 0);

    // Pan runs from -1 to 1 and the slider from 0 to 1, so the position is (pan + 1) / 2; a pan of
    // 0.5 gives 0.75.
    for (const auto& [pan, position] : {std::pair{-1.0, 0.0}, {0.0, 0.5}, {1.0, 1.0}, {0.5, 0.75}}) {
        EXPECT_DOUBLE_EQ(TrackGroupsPanel::panSliderPosition(group("", GroupOutputLayout::stereo, 0, pan)), position);
    }
    // The way back is 2 * position - 1: the middle reports pan 0, the left end -1 and the right
    // end 1.
    panel.panSliderMoved(stereo, 0.5);
    panel.panSliderMoved(stereo, 0);
    panel.panSliderMoved(stereo, 1);
    // The switch means "on", the opposite of the mute flag: flipping it to false reports muted.
    panel.switchFlipped(mono, false);
    panel.switchFlipped(mono, true);
    // A report carries channel and layout together. A new layout keeps the group's channel 0, and
    // a new channel keeps the stereo layout.
    panel.layoutChosen(mono, GroupOutputLayout::stereo);
    panel.channelStepped(stereo, 14);
    EXPECT_EQ(caller.reports, (std::vector<std::string>{"pan 0.000", "pan -1.000", "pan 1.000", "muted", "unmuted",
                                                        "out 0 stereo", "out 14 stereo"}));
}

// Shows a view in an exposed window, together with the caller its panel reports to. Members are
// destroyed in reverse order, so the window and its child view go before the caller that the
// callbacks point to.
struct PanelWindow {
    PanelWindow(std::vector<TrackGroup> groups, int maxOutputChannel) {
        window.resize(280, 420);
        view = new TrackGroupsView(&window);
        view->setPanel(caller.panel(std::move(groups), maxOutputChannel));
        view->setGeometry(0, 0, 280, view->sizeHint().height());
        window.show();
        // EXPECT rather than ASSERT, because a fatal assertion returns from the function and
        // cannot be used in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    Caller caller;
    QWidget window;
    TrackGroupsView* view = nullptr;
};

TEST(TrackGroupsViewTest, TheControlsOfACardReportTheirChangesKeyedByTheGroup) {
    PanelWindow panel({group("Click", GroupOutputLayout::mono, 2), group("Band", GroupOutputLayout::stereo, 0, -0.5)},
                      8);
    ASSERT_EQ(panel.view->cardCount(), 2);
    EXPECT_TRUE(panel.view->emptyLabel()->isHidden());
    TrackGroupsView::Card* click = panel.view->card(0);
    TrackGroupsView::Card* band = panel.view->card(1);
    EXPECT_EQ(click->nameLabel()->text(), "Click");
    EXPECT_EQ(click->outputLabel()->text(), "Out 3");
    EXPECT_TRUE(click->layoutButton(GroupOutputLayout::mono)->isChecked());
    EXPECT_TRUE(click->onSwitch()->isOn());

    // Nothing is handed back between these clicks, so each works on the original groups. After the
    // stereo click the step up still starts from channel 2 in mono and reports "out 3 mono".
    QTest::mouseClick(click->onSwitch(), Qt::LeftButton);
    QTest::mouseClick(click->layoutButton(GroupOutputLayout::mono), Qt::LeftButton);
    QTest::mouseClick(click->layoutButton(GroupOutputLayout::stereo), Qt::LeftButton);
    QTest::mouseClick(click->stepUpButton(), Qt::LeftButton);
    QTest::mouseClick(band->stepDownButton(), Qt::LeftButton);
    EXPECT_FALSE(band->stepDownButton()->isEnabled()) << "the first channel is the lowest";
    EXPECT_EQ(panel.caller.reports, (std::vector<std::string>{"muted", "out 2 stereo", "out 3 mono"}))
        << "choosing the current layout reports nothing";

    // Pan: only a stereo group's slider moves, drawn faded and dimly labelled on a mono group.
    EXPECT_FALSE(click->panSlider()->isEnabled());
    // The unchecked cast relies on the slider being faded by a QGraphicsOpacityEffect; fading it
    // in another way means changing this line too.
    EXPECT_DOUBLE_EQ(static_cast<QGraphicsOpacityEffect*>(click->panSlider()->graphicsEffect())->opacity(), 0.38);
    EXPECT_EQ(click->panLabel()->color(), DesignTokens().textSecondary().fadedTo(0.45));
    EXPECT_TRUE(band->panSlider()->isEnabled());
    EXPECT_DOUBLE_EQ(band->panSlider()->position(), 0.25);
    panel.caller.reports.clear();
    QTest::mouseClick(band->panSlider(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(band->panSlider()->width() - 1, band->panSlider()->height() / 2));
    ASSERT_FALSE(panel.caller.reports.empty());
    EXPECT_EQ(panel.caller.reports.back(), "pan 1.000") << "the right end is full right";
    QTest::mouseClick(click->panSlider(), Qt::LeftButton);
    // The one report counted is from the click on the stereo group's slider just before.
    EXPECT_EQ(panel.caller.reports.size(), 1u) << "a mono group's slider reports nothing";

    // The fader reports the gain it is set to, and takes the name as its panel's title.
    panel.caller.reports.clear();
    band->fader()->slider()->setFocus();
    QTest::keyClick(band->fader()->slider(), Qt::Key_Left);
    ASSERT_EQ(panel.caller.reports.size(), 1u);
    // rfind with position 0 is a "starts with" test; the exact gain after one key step is left
    // open.
    EXPECT_EQ(panel.caller.reports[0].rfind("volume ", 0), 0u);

    // The caller hands the changed group back: the same cards show it.
    std::vector<TrackGroup> changed = panel.view->panel().groups;
    changed[0].mix.isMuted = true;
    changed[0].routing.outputChannelStart = 7;
    panel.view->setPanel(panel.caller.panel(changed, 8));
    EXPECT_EQ(panel.view->card(0), click);
    EXPECT_FALSE(click->onSwitch()->isOn());
    EXPECT_EQ(click->outputLabel()->text(), "Out 8");
    EXPECT_FALSE(click->stepUpButton()->isEnabled()) << "channel 8 of 8 is the highest";
}

TEST(TrackGroupsViewTest, ACtrlClickOnTheFadersThumbSetsUnityAfterADrag) {
    PanelWindow panel({group("Band", GroupOutputLayout::stereo, 0)}, 8);
    SystemSlider* slider = panel.view->card(0)->fader()->slider();
    const QPoint thumb = test::sliderThumbCentre(*slider);
    test::drag(slider, thumb, thumb - QPoint(20, 0));
    std::vector<TrackGroup> changed = panel.view->panel().groups;
    changed[0].mix.volume = panel.caller.lastGain; // the caller hands the gain back
    panel.view->setPanel(panel.caller.panel(changed, 8));
    // Makes sure the drag took the gain well away from unity, otherwise the later click could pass
    // without changing anything.
    ASSERT_LT(changed[0].mix.volume, 0.5);
    // The event loop has to run until the slider no longer counts as dragged, so that the next
    // click is not taken for part of the drag.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel.view->card(0)->fader()->interaction().isDraggingSlider(); }));
    panel.caller.reports.clear();
    // The thumb has moved since the drag began, so its centre is worked out again; the first point
    // would miss it.
    QTest::mouseClick(slider, Qt::LeftButton, Qt::ControlModifier, test::sliderThumbCentre(*slider));
    EXPECT_EQ(panel.caller.reports, std::vector<std::string>{"volume 1.000"});
}

TEST(TrackGroupsViewTest, AnEmptySongShowsTheTitleAndTheHintOnly) {
    for (const AppLanguage language : {AppLanguage::english, AppLanguage::czech}) {
        // Set before the window is built, so that the view makes its texts in this language, and
        // undone after the window is gone.
        const test::InterfaceLanguage scope(language);
        PanelWindow panel({}, 0);
        EXPECT_EQ(panel.view->cardCount(), 0);
        const bool czech = language == AppLanguage::czech;
        EXPECT_EQ(panel.view->titleLabel()->text(), czech ? "Skupiny" : "Groups");
        EXPECT_EQ(panel.view->emptyLabel()->text(),
                  czech ? "V této skladbě nejsou žádné skupiny." : "No groups in this song.");
        EXPECT_TRUE(panel.view->emptyLabel()->isVisible());
    }
}

TEST(TrackGroupsViewTest, RendersCardsInBothThemesAndLanguages) {
    for (const AppLanguage language : {AppLanguage::english, AppLanguage::czech}) {
        const test::InterfaceLanguage scope(language);
        for (const AppTheme theme : allAppThemes) {
            const std::string name =
                std::string(language == AppLanguage::czech ? "cs" : "en") + "-" + std::string(rawValue(theme));
            SCOPED_TRACE(name);
            const DesignTokens tokens(theme);
            QWidget window;
            window.resize(280, 400);
            auto* view = new TrackGroupsView(&window);
            view->setTokens(tokens);
            Caller caller;
            std::vector<TrackGroup> groups{group("Click", GroupOutputLayout::mono, 2),
                                           group("Band", GroupOutputLayout::stereo, 0, 0.4),
                                           group("", GroupOutputLayout::stereo, 4)};
            groups[0].mix.isMuted = true;
            groups[1].mix.volume = 0.5;
            view->setPanel(caller.panel(groups, 16));
            // The view takes the height it asks for and the window then follows it, so that all
            // three cards are inside the image.
            view->setGeometry(0, 0, 280, view->sizeHint().height());
            window.resize(280, view->height());
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            const QImage image = test::renderWidget(window, test::opaque(tokens.background()));
            test::saveRender(image, "track-groups-" + name);
            // The sample points depend on the layout: (6, 6) is panel surface outside the cards,
            // five pixels into a card is its raised surface, and (1, 1) is cut off by the rounded
            // corner and shows the window's background.
            EXPECT_TRUE(test::colorsClose(image.pixelColor(6, 6), test::opaque(tokens.surface())));
            const QRect card = view->card(0)->geometry();
            EXPECT_TRUE(test::colorsClose(image.pixelColor(card.x() + 5, card.y() + 5),
                                          test::opaque(tokens.surfaceElevated())));
            EXPECT_TRUE(test::colorsClose(image.pixelColor(1, 1), test::opaque(tokens.background())))
                << "the panel's rounded corner";
            EXPECT_EQ(view->card(2)->nameLabel()->text(), "") << "a group without a name has an empty title";
        }
    }
}

} // namespace
} // namespace cadenzio
