// The settings card from plain values: its widths, its three panels in both
// themes and languages, the pickers, the patch grid and the Phone panel, and
// every way it asks to be closed.
#include "app/window/qt/OrvoSettingsFlyout.hpp"
#include "app/window/OrvoSettingsFlyoutState.hpp"
#include "app/window/WindowTestSupport.hpp"
#include "app/window/qt/OneLineText.hpp"
#include "app/window/qt/SegmentedPicker.hpp"
#include "app/window/qt/StatusDot.hpp"
#include "app/window/qt/SwitchRow.hpp"
#include "core/library/OrvoLibrary.hpp"
#include "ui/drawing/DrawItem.hpp"
#include "ui/patch/qt/PatchMatrixView.hpp"
#include "ui/support/PixelProbes.hpp"
#include "ui/support/RenderOutput.hpp"
#include "ui/support/ViewProbe.hpp"
#include "ui/updates/qt/OrvoUpdatesSection.hpp"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace cadenzio {
namespace {

using State = OrvoSettingsFlyoutState;

// Feeds the settings card plain states and reads back its texts, visibility, size, pixels and
// requests. A test takes a ready state for one panel, changes the fields it is about and hands the
// result to a shown card, whose actions write each request as a line of text into one list.
// Nothing here answers a request: a new value reaches the card only when the test passes in
// another state. After a state that changes the content, the card has to be settled before its
// size or picture is used.
AudioDeviceInfo device(std::string uid, std::string name, std::int64_t channels,
                       std::vector<std::string> channelNames = {}) {
    return {std::move(uid), std::move(name), channels, 1, std::move(channelNames)};
}

/// The edition's output group, patched to outputs 1 and 2.
TrackGroup outputGroup() {
    const ShowDocument document = OrvoLibrary::newDocument("Playlist");
    // The group is returned as a copy, so it outlives the local document. Taking the front one
    // needs the new document to have at least one group.
    return document.groups.front();
}

// The common starting state: two sound cards with the first one chosen, a patched output group, a
// PIN, and the remote left at its default. Tests change their own copy.
State stateOf(OrvoSettingsPanel panel) {
    State state;
    state.panel = panel;
    state.outputDevices = {device("jack:studio", "JACK (studio)", 8), device("alsa:USB,0", "Scarlett 18i20", 20)};
    // A copy of the first entry, so adding to or clearing the device list later does not disturb
    // the choice.
    state.selectedDevice = state.outputDevices.front();
    // Eight levels, one for each channel of the chosen eight-channel card.
    state.patchLevels = {0.5, 0.25, 0, 0, 0, 0, 0, 0};
    state.outputGroup = outputGroup();
    state.remotePIN = "482913";
    state.updates.hasController = true;
    state.updates.canCheckForUpdates = true;
    return state;
}

// Keeps a card and the list of what it asked for together. Flags are written as numbers, so
// switching the remote on is recorded as "remote 1".
struct ShownCard {
    explicit ShownCard(const State& state, AppTheme theme = AppTheme::dark) {
        card.setTokens(DesignTokens(theme));
        card.setState(state);
        card.setActions({
            .close = [this] { asked.push_back("close"); },
            .setLanguage =
                [this](AppLanguage language) { asked.push_back("language " + std::string(language.rawValue())); },
            .setTheme = [this](AppTheme chosen) { asked.push_back("theme " + std::string(rawValue(chosen))); },
            .showReportSheet = [this] { asked.push_back("report"); },
            .setSendsCrashReportsAutomatically =
                [this](bool sends) { asked.push_back("crash reports " + std::to_string(sends)); },
            .checkForUpdates = [this] { asked.push_back("check for updates"); },
            .selectDevice = [this](const std::string& uid) { asked.push_back("device " + uid); },
            .setOutputs =
                [this](int left, int right) {
                    // Outputs are counted from zero and -1 means not patched: "outputs 0 4" is
                    // left on output 1 and right on output 5.
                    asked.push_back("outputs " + std::to_string(left) + " " + std::to_string(right));
                },
            .setRemoteEnabled = [this](bool enabled) { asked.push_back("remote " + std::to_string(enabled)); },
            .makeNewRemotePIN = [this] { asked.push_back("new PIN"); },
        });
        settle();
    }
    /// Shows the card at the size it asks for once its layouts have taken the latest state.
    void settle() {
        // The first round of events lets the layouts take the latest state, so that the size hint
        // is up to date. The second lets them spread over the new size before anything is clicked
        // or drawn.
        card.show();
        QApplication::processEvents();
        card.resize(card.sizeHint());
        QApplication::processEvents();
    }
    // Magenta stands behind the card, so places the card leaves unpainted can be told apart in the
    // picture.
    QImage render() { return test::renderWidget(card, Qt::magenta); }
    /// Clicks the segment of a picker.
    void choose(SegmentedPicker& picker, int index) {
        // The segment gives the horizontal extent and the picker the height. A segment at x 100,
        // 80 wide, in a picker 28 high is clicked at (140, 14).
        const QPoint centre =
            QRectF(picker.layout().segment(index).x, 0, picker.layout().segment(index).width, picker.height())
                .center()
                .toPoint();
        QTest::mouseClick(&picker, Qt::LeftButton, Qt::NoModifier, centre);
    }
    // Row 0 is the left side and row 1 the right; columns are outputs counted from zero. The
    // result is in the grid canvas's coordinates, so the click has to be sent to that canvas.
    QPoint square(int row, int column) {
        return card.patchGrid()->canvasPoint(card.patchGrid()->layout().square(row, column).centre());
    }

    OrvoSettingsFlyout card;
    std::vector<std::string> asked;
};

TEST(OrvoSettingsFlyout, TheWidthIsThePanelsWhateverItsContent) {
    for (const OrvoSettingsPanel panel :
         {OrvoSettingsPanel::general, OrvoSettingsPanel::audio, OrvoSettingsPanel::phone}) {
        State state = stateOf(panel);
        // A name of 200 wide letters would stretch the card if its width followed its content.
        state.outputDevices.push_back(device("alsa:long", std::string(200, 'W'), 2));
        state.remoteEnabled = true;
        ShownCard shown(state);
        EXPECT_EQ(shown.card.width(), panel == OrvoSettingsPanel::audio ? 640 : 420);
        EXPECT_EQ(shown.card.sizeHint().width(), shown.card.width());
    }
    ShownCard shown(stateOf(OrvoSettingsPanel::general));
    // Changing the panel alone has to bring the new width at once: no new state is passed and the
    // card is not settled again.
    shown.card.setPanel(OrvoSettingsPanel::audio);
    EXPECT_EQ(shown.card.width(), 640);
    // Asks whether the panel would show when the card does, so the answer does not depend on the
    // card itself being on screen.
    EXPECT_TRUE(shown.card.audioPanel()->isVisibleTo(&shown.card));
    EXPECT_FALSE(shown.card.generalPanel()->isVisibleTo(&shown.card));
}

TEST(OrvoSettingsFlyout, EachPanelRendersInBothThemesAndLanguages) {
    for (const test::LookCase& look : test::allLooks()) {
        test::InterfaceLanguage language(look.language);
        for (const auto& [panel, name] :
             {std::pair{OrvoSettingsPanel::general, "general"}, std::pair{OrvoSettingsPanel::audio, "audio"},
              std::pair{OrvoSettingsPanel::phone, "phone"}}) {
            // The look goes in twice: the state tells the pickers what is chosen, while the
            // interface language and the tokens decide the words and the colours.
            State state = stateOf(panel);
            state.language = look.language;
            state.theme = look.theme;
            state.remoteEnabled = true;
            state.remoteClientCount = 2;
            ShownCard shown(state, look.theme);
            const QImage image = shown.render();
            test::saveRender(image, std::string("orvo-settings-") + name + "-" + look.suffix());
            const DesignTokens tokens(look.theme);
            // A point near the top edge, halfway across, is clear of both the rounded corners and
            // the content.
            EXPECT_TRUE(test::colorsClose(image.pixelColor(image.width() / 2, 4), test::opaque(tokens.surface())));
            EXPECT_TRUE(test::colorsClose(image.pixelColor(0, 0), Qt::magenta)) << "rounded corners";
            EXPECT_EQ(shown.card.titleText()->text().toStdString(), state.title());
        }
    }
}

TEST(OrvoSettingsFlyout, TheLanguagesAreNamedInTheirOwnLanguageAndTheCardFollowsAChange) {
    for (const AppLanguage interface : AppLanguage::allCases()) {
        test::InterfaceLanguage language(interface);
        // The names must be the same whichever language the interface is in, so that people can
        // find their own.
        EXPECT_EQ(State::languageOptions(), (std::vector<std::string>{"English", "Čeština"}));
    }
    ShownCard shown(stateOf(OrvoSettingsPanel::general));
    EXPECT_EQ(shown.card.languagePicker()->chosen(), 0);
    // The card still holds the dark theme after asking for light, because no new state came. The
    // third click therefore lands on the segment already chosen, and three clicks leave two
    // requests.
    shown.choose(*shown.card.languagePicker(), 1);
    shown.choose(*shown.card.themePicker(), 1);
    shown.choose(*shown.card.themePicker(), 0);
    EXPECT_EQ(shown.asked, (std::vector<std::string>{"language cs", "theme light"}))
        << "the chosen segment asks nothing";

    // The language changes first and the state is passed after it; the texts are expected to be in
    // the new language from then on.
    test::InterfaceLanguage czech(AppLanguage::czech);
    State state = stateOf(OrvoSettingsPanel::general);
    state.language = AppLanguage::czech;
    shown.card.setState(state);
    EXPECT_EQ(shown.card.titleText()->text().toStdString(), L("General"));
    EXPECT_EQ(shown.card.reportButton()->text().toStdString(), L("Report a problem…"));
    EXPECT_EQ(shown.card.updatesSection()->findChild<QLabel*>("heading")->text().toStdString(), L("Updates"));
    // Guards the comparison above: without a real translation, an untranslated heading would pass
    // it too.
    EXPECT_NE(L("Updates"), "Updates");
    EXPECT_EQ(shown.card.languagePicker()->chosen(), 1);
}

TEST(OrvoSettingsFlyout, EveryWayOfClosingAsksTheHostAndTheReportFormComesAfterTheCard) {
    ShownCard shown(stateOf(OrvoSettingsPanel::general));
    // This one click makes two requests, "close" and then "report", so the host can put the card
    // away before the form comes.
    QTest::mouseClick(shown.card.reportButton(), Qt::LeftButton);
    QTest::mouseClick(shown.card.closeButton(), Qt::LeftButton);
    QTest::mouseClick(shown.card.doneButton(), Qt::LeftButton);
    // Escape, Return and Enter on the keypad each ask once. With the close and Done buttons that
    // makes five "close" entries in a row after "report".
    QTest::keyClick(&shown.card, Qt::Key_Escape);
    QTest::keyClick(&shown.card, Qt::Key_Return);
    QTest::keyClick(&shown.card, Qt::Key_Enter);
    QTest::mouseClick(shown.card.crashReportsSwitch()->toggleSwitch(), Qt::LeftButton);
    QTest::mouseClick(shown.card.updatesSection()->findChild<QPushButton*>("checkForUpdates"), Qt::LeftButton);
    EXPECT_EQ(shown.asked, (std::vector<std::string>{"close", "report", "close", "close", "close", "close", "close",
                                                     "crash reports 1", "check for updates"}));
}

TEST(OrvoSettingsFlyout, TheSoundCardPickerListsEveryCardAndMarksTheChosenOne) {
    ShownCard shown(stateOf(OrvoSettingsPanel::audio));
    QComboBox& picker = *shown.card.soundCardPicker();
    ASSERT_EQ(picker.count(), 2);
    EXPECT_EQ(picker.itemText(0).toStdString(), "JACK (studio) (8 ch)");
    EXPECT_EQ(picker.itemText(1).toStdString(), "Scarlett 18i20 (20 ch)");
    EXPECT_EQ(picker.currentIndex(), 0);
    // Raises the signal by hand, as Qt does after a user's choice. That does not move the current
    // index by itself, so the check below shows that handling the request does not move it either.
    picker.activated(1);
    EXPECT_EQ(shown.asked, std::vector<std::string>{"device alsa:USB,0"});
    EXPECT_EQ(picker.currentIndex(), 0) << "the picker shows the card it is given";

    State none = stateOf(OrvoSettingsPanel::audio);
    // The cards stay listed while none is chosen. The picker then has no current entry, and the
    // grid falls back to two columns.
    none.selectedDevice.reset();
    shown.card.setState(none);
    EXPECT_EQ(picker.currentIndex(), -1) << "no entry is marked";
    EXPECT_EQ(shown.card.patchGrid()->layout().columnCount(), 2);
    none.outputDevices.clear();
    shown.card.setState(none);
    EXPECT_EQ(picker.count(), 0);
}

TEST(OrvoSettingsFlyout, ThePatchGridHasTwoOutputsAtLeastAndAClickOnAUsedSquareUnpatchesIt) {
    // Missing sides are filled with -1: one output gives a left side only, and an empty list gives
    // neither.
    EXPECT_EQ(State::outputPair({3, 4}), (std::pair{3, 4}));
    EXPECT_EQ(State::outputPair({3}), (std::pair{3, -1}));
    EXPECT_EQ(State::outputPair({}), (std::pair{-1, -1}));

    State mono = stateOf(OrvoSettingsPanel::audio);
    mono.selectedDevice = device("alsa:mono", "Mono", 1, {"Out"});
    ShownCard shown(mono);
    EXPECT_EQ(shown.card.patchGrid()->layout().columnCount(), 2) << "a one-output card still gets two columns";
    test::saveRender(shown.render(), "orvo-settings-audio-mono-card");

    shown.card.setState(stateOf(OrvoSettingsPanel::audio));
    // The grid has to be laid out for the eight-output card before the squares' positions are
    // worked out.
    QApplication::processEvents();
    QWidget& canvas = *shown.card.patchGrid()->gridCanvas();
    QTest::mouseClick(&canvas, Qt::LeftButton, Qt::NoModifier, shown.square(0, 0)); // left is on output 1 already
    // The first click asked to unpatch left but the card was given no new state, so this one
    // starts again from outputs 0 and 1. Moving right to 4 gives "outputs 0 4", not "outputs -1
    // 4".
    QTest::mouseClick(&canvas, Qt::LeftButton, Qt::NoModifier, shown.square(1, 4));
    EXPECT_EQ(shown.asked, (std::vector<std::string>{"outputs -1 1", "outputs 0 4"}));

    State groupless = stateOf(OrvoSettingsPanel::audio);
    // Without an output group there is nothing to patch, so only the grid goes away.
    groupless.outputGroup.reset();
    shown.card.setState(groupless);
    EXPECT_FALSE(shown.card.patchGrid()->isVisibleTo(&shown.card));
    EXPECT_TRUE(shown.card.patchCaption()->isVisibleTo(&shown.card)) << "the heading and the caption stay";
    shown.settle();
    test::saveRender(shown.render(), "orvo-settings-audio-no-group");
}

TEST(OrvoSettingsFlyout, ThePhonePanelShowsThePairingOnlyWhileTheRemoteIsOn) {
    State off = stateOf(OrvoSettingsPanel::phone);
    ShownCard shown(off);
    EXPECT_TRUE(shown.card.remoteSwitch()->isVisibleTo(&shown.card));
    EXPECT_FALSE(shown.card.pairingBlock()->isVisibleTo(&shown.card));
    EXPECT_FALSE(shown.card.phoneStatusRow()->isVisibleTo(&shown.card));
    // Measured with the remote off, to show later that the pairing block makes the card taller.
    const int heightOff = shown.card.sizeHint().height();
    test::saveRender(shown.render(), "orvo-settings-phone-off");
    // The click only asks; the pairing block appears once the test passes in a state with the
    // remote on.
    QTest::mouseClick(shown.card.remoteSwitch()->toggleSwitch(), Qt::LeftButton);

    State on = off;
    on.remoteEnabled = true;
    shown.card.setState(on);
    shown.settle();
    EXPECT_TRUE(shown.card.pairingBlock()->isVisibleTo(&shown.card));
    EXPECT_GT(shown.card.sizeHint().height(), heightOff) << "the height follows the content";
    EXPECT_EQ(shown.card.pinText()->text(), "482913");
    EXPECT_TRUE(shown.card.pinText()->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
    EXPECT_EQ(shown.card.newPINButton()->toolTip().toStdString(),
              "Phones paired before stay paired; a new phone needs the new PIN.");
    // The remote's texts name this computer where the original names its platform.
    const std::string pairing = "On the phone open Cadenzio Orvo Remote, type the PIN and choose this computer. The "
                                "phone remembers it and next time connects without the PIN. Phone and computer must "
                                "be on the same Wi-Fi.";
    EXPECT_EQ(shown.card.pairingCaption()->text().toStdString(), pairing);
    // The English text is itself the key of the translation, so a change of wording here needs the
    // same change there.
    EXPECT_TRUE(Loc::hasCzechTranslation(pairing));
    EXPECT_TRUE(Loc::hasCzechTranslation(State::texts().remoteCaption));
    const DesignTokens tokens;
    EXPECT_EQ(shown.card.phoneStatusText()->text(), "No phone connected");
    // With no phone the dot is the secondary text colour at half strength; with phones connected
    // it turns the meter green.
    EXPECT_EQ(shown.card.phoneDot()->color(), fadedBy(tokens.textSecondary(), 0.5));
    QTest::mouseClick(shown.card.newPINButton(), Qt::LeftButton);

    on.remoteClientCount = 2;
    // The status text and the dot follow the new count straight away, without settling the card.
    shown.card.setState(on);
    EXPECT_EQ(shown.card.phoneStatusText()->text(), "Connected phones: 2");
    EXPECT_EQ(shown.card.phoneDot()->color(), tokens.meterGreen());
    test::saveRender(shown.render(), "orvo-settings-phone-two-phones");
    EXPECT_EQ(shown.asked, (std::vector<std::string>{"remote 1", "new PIN"}));
}

TEST(OrvoSettingsFlyout, APINThatStoppedPairingIsSaidUnderItInBothLanguages) {
    State state = stateOf(OrvoSettingsPanel::phone);
    state.remoteEnabled = true;
    ShownCard shown(state);
    EXPECT_FALSE(shown.card.pairingStoppedText()->isVisibleTo(&shown.card));
    // The height with the remote on and pairing still open, so any growth below comes from the
    // added line.
    const int heightBefore = shown.card.sizeHint().height();

    state.remotePairingStopped = true;
    for (const test::LookCase& look : test::allLooks()) {
        SCOPED_TRACE(look.suffix());
        test::InterfaceLanguage language(look.language);
        state.language = look.language;
        state.theme = look.theme;
        // One card goes through all the looks, so the tokens and the state are both passed again
        // in every round.
        shown.card.setTokens(DesignTokens(look.theme));
        shown.card.setState(state);
        shown.settle();
        QLabel& line = *shown.card.pairingStoppedText();
        // Stops here if the line is hidden, since its text, place and pixels would then say
        // nothing.
        ASSERT_TRUE(line.isVisibleTo(&shown.card));
        EXPECT_GT(shown.card.sizeHint().height(), heightBefore);
        const std::string english = "Pairing stopped: too many wrong PINs were tried. Make a new PIN to pair a new "
                                    "phone; phones paired before still connect.";
        EXPECT_EQ(line.text().toStdString(), L(english));
        EXPECT_TRUE(Loc::hasCzechTranslation(english));
        const QImage image = shown.render();
        test::saveRender(image, "orvo-settings-phone-pairing-stopped-" + look.suffix());
        // The picture is of the whole card, so the line's corner is mapped into the card's
        // coordinates, however deeply the line is nested.
        const QRect drawn(line.mapTo(&shown.card, QPoint(0, 0)), line.size());
        // The line has to start higher up than the pairing caption.
        EXPECT_LT(drawn.top(), shown.card.pairingCaption()->mapTo(&shown.card, QPoint(0, 0)).y());
        EXPECT_TRUE(test::regionHolds(image, drawn, test::opaque(DesignTokens(look.theme).danger()), 40))
            << "drawn in the danger colour";
    }
}

} // namespace
} // namespace cadenzio
