// The window's bars and settings card bound to a real model whose engine plays
// on the test JACK server, driven with real Qt clicks and key presses: the sound
// card's status, the playlist the top bar shows, the selection and its actions,
// the card's pickers, patch and Phone panel with two paired phones, and the keys
// the model's key monitor takes before the card sees them.
#include "app/model/OrvoSettingsKeys.hpp"
#include "app/model/support/ModelRig.hpp"
#include "app/window/WindowOnJack.hpp"
#include "app/window/WindowTestSupport.hpp"
#include "app/window/qt/OneLineText.hpp"
#include "app/window/qt/OrvoModelSignals.hpp"
#include "app/window/qt/OrvoSelectionButton.hpp"
#include "app/window/qt/OrvoWindowBindings.hpp"
#include "app/window/qt/QtKeyMonitor.hpp"
#include "app/window/qt/SegmentedPicker.hpp"
#include "app/window/qt/StatusDot.hpp"
#include "app/window/qt/SwitchRow.hpp"
#include "audio/support/JackTestServer.hpp"
#include "audio/support/TestJackSystem.hpp"
#include "core/showfiles/ShowBundleIO.hpp"
#include "core/sync/SyncProtocol.hpp"
#include "core/text/Format.hpp"
#include "network/client/SyncClient.hpp"
#include "support/ScratchFolder.hpp"
#include "ui/patch/qt/PatchMatrixView.hpp"
#include "ui/support/RenderOutput.hpp"
#include "ui/support/ViewProbe.hpp"
#include "ui/switches/qt/PlaylistToggleRowView.hpp"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

namespace cadenzio {
namespace {

using namespace std::chrono_literals;
using test::WindowOnJack;

/// A phone that pairs with the model over loopback.
class Phone {
public:
    // Members are set up in the order they are declared, so id_ already holds the moved-in id when
    // the client's name is built from it.
    explicit Phone(std::string id) : id_(std::move(id)), client("Test phone " + id_, SyncProtocol::orvoVersion) {
        // The callback holds `this` and writes under the mutex, so connected() can read the flag
        // from the test's thread whichever thread the client reports on.
        client.onStateChange = [this](const SyncClientState& value) {
            std::lock_guard lock(mutex_);
            connected_ = value == SyncClientState::connected();
        };
    }
    // Ends the connection while the mutex and the flag that the callback uses still exist.
    ~Phone() { client.disconnect(); }
    // Returns no result: whether the pairing worked shows later, through onStateChange here and in
    // the model's count of remote clients, so callers have to wait for it.
    void pair(std::uint16_t port, const std::string& pin) {
        client.connect("127.0.0.1", port, NetworkSettings::Role::companion, {id_, pin, std::nullopt});
    }
    bool connected() {
        std::lock_guard lock(mutex_);
        return connected_;
    }

private:
    std::string id_;
    std::mutex mutex_;
    bool connected_ = false;

public:
    // Declared last on purpose. Members are destroyed in reverse order, so the client goes before
    // the mutex and flag its callback touches, and it is built after id_, which its constructor
    // argument reads.
    SyncClient client;
};

// `in` must be an ancestor of `widget`, as QWidget::mapTo requires. The result is in the
// ancestor's coordinates, which fits a pixel of a render of that ancestor.
QPoint centreOf(const QWidget& widget, const QWidget& in) { return widget.mapTo(&in, widget.rect().center()); }

/// Makes clients reach the server by default, and the shared one again afterwards.
class DefaultJackServer {
public:
    // Copies the shared server's name first, because the destructor needs it to put the variable
    // back. The environment belongs to the whole process, so the change reaches whatever reads the
    // variable while this object lives.
    explicit DefaultJackServer(const std::string& name) : shared_(*testing::sharedJackServer()) {
        ::setenv("JACK_DEFAULT_SERVER", name.c_str(), 1);
    }
    ~DefaultJackServer() { ::setenv("JACK_DEFAULT_SERVER", shared_.c_str(), 1); }
    // A copy would put the variable back a second time, possibly while another object still needs
    // its own server to be the default.
    DefaultJackServer(const DefaultJackServer&) = delete;
    DefaultJackServer& operator=(const DefaultJackServer&) = delete;

private:
    std::string shared_;
};

TEST(OrvoWindowOnModelEndToEnd, TheSoundCardDotIsGreenOnlyWhileTheCardReallyPlays_Slow) {
    CADENZIO_REQUIRE_JACK_SERVER();
    // The process id keeps test processes that run side by side from using the same server name.
    const std::string name = "cadenzio-test-" + std::to_string(::getpid()) + "-window-dot";
    // Held by pointer, since the test later replaces it with a second server of the same name.
    auto server = std::make_unique<testing::PrivateJackServer>(name);
    ASSERT_TRUE(server->waitUntilAnswering());
    // Made once the server answers and before the model exists, so that the model's engine finds
    // this server as the default. The inner scope below ends the window and the model before this
    // object puts the shared server back.
    const DefaultJackServer reached(name);
    testing::ScratchFolder folder;
    {
        WindowOnJack test({30});
        OrvoModel& model = test.model();
        ASSERT_TRUE(model.saveAs(folder / "Friday.cadenzioorvo")) << model.status();
        // The window is the bar's Qt parent and deletes it, which is why the tests here hold such
        // widgets by plain pointer.
        auto* bar = new OrvoTopBar(&test.window);
        bindTopBar(*bar, *test.changes);
        test::showAt(*bar, {1280, bar->sizeHint().height()});
        const DesignTokens tokens;
        // Renders the bar afresh on each call, so the colour is the one drawn now. The magenta
        // ground matches neither colour the test looks for, so a dot that is not drawn cannot pass
        // for green or red.
        auto dotPixel = [&] {
            return test::renderWidget(*bar, Qt::magenta).pixelColor(centreOf(*bar->soundCardDot(), *bar));
        };
        // Copied now, because the name is compared again at the end, after the device has been
        // gone from the list for a while.
        const std::string card = model.selectedDevice()->name;

        // The UID is "jack:" and the server's name, which proves that the engine plays on the
        // private server and not on the shared one.
        ASSERT_EQ(model.activeDeviceUID(), "jack:" + name);
        EXPECT_EQ(bar->nameText()->text(), "Friday");
        EXPECT_EQ(bar->soundCardText()->text().toStdString(), card);
        // Green before the first play: an open card is enough at the start. After a loss it takes
        // more, as the end of the test shows.
        EXPECT_TRUE(test::colorsClose(dotPixel(), test::opaque(tokens.meterGreen()), 8));
        test.play();
        test::saveRender(test::renderWidget(*bar, Qt::magenta), "orvo-top-bar-on-jack-playing");

        // Lose the card early in a device-poll period, so that the list still names it.
        const std::string lost = "Playback paused: the connection to the sound card was lost";
        // With 40 counts to a period, a remainder of 5 leaves 35 counts until it is 0 again.
        // Stopping the server just before a poll could empty the list before the checks below read
        // it.
        ASSERT_TRUE(test.until([&] { return model.devicePollCounter() % 40 == 5; }));
        server->stop();
        // The limit is short because the loss has to show while the list still names the card,
        // which the next line depends on.
        ASSERT_TRUE(test.until([&] { return !model.activeDeviceUID(); }, 1500ms));
        ASSERT_TRUE(model.selectedDevice()) << "the list still names the card";
        EXPECT_EQ(bar->soundCardText()->text().toStdString(), lost);
        EXPECT_TRUE(test::colorsClose(dotPixel(), test::opaque(tokens.danger()), 8));
        test::saveRender(test::renderWidget(*bar, Qt::magenta), "orvo-top-bar-on-jack-lost");

        // A save is no news about the card: its status stays while it is down.
        model.save();
        // The model's own status text is empty after the save, so the text that the bar still
        // shows must come from something a save does not clear.
        ASSERT_EQ(model.status(), "");
        EXPECT_EQ(bar->soundCardText()->text().toStdString(), lost);
        EXPECT_TRUE(test::colorsClose(dotPixel(), test::opaque(tokens.danger()), 8)) << "still red: nothing plays";
        test::saveRender(test::renderWidget(*bar, Qt::magenta), "orvo-top-bar-on-jack-lost-after-save");

        // Now the list is empty as well, so the message has to stand without a selected device.
        ASSERT_TRUE(test.until([&] { return model.outputDevices().empty(); })) << "the next device poll finds it gone";
        EXPECT_EQ(bar->soundCardText()->text().toStdString(), lost);
        // The assignment destroys the old object only after the new server has been built, so two
        // objects carry the name for a moment. That works because the old server was stopped
        // above.
        server = std::make_unique<testing::PrivateJackServer>(name);
        ASSERT_TRUE(server->waitUntilAnswering());
        // Nobody chooses the device here: the model takes up the returned server by itself, and it
        // is given longer for that than for noticing the loss.
        ASSERT_TRUE(test.until([&] { return model.activeDeviceUID().has_value(); }, 15s));
        EXPECT_EQ(bar->soundCardText()->text().toStdString(), lost) << "why the music stopped is still said";
        // An active device alone does not turn the dot green again after a loss. Playing does, and
        // it also replaces the message with the card's name.
        EXPECT_TRUE(test::colorsClose(dotPixel(), test::opaque(tokens.danger()), 8));
        test.play();
        EXPECT_TRUE(test::colorsClose(dotPixel(), test::opaque(tokens.meterGreen()), 8));
        EXPECT_EQ(bar->soundCardText()->text().toStdString(), card);
    }
}

/// Songs measured at -20 LUFS with peaks at -12 dBFS: evening lifts them by 4 dB
/// to -16 LUFS, or lowers them by 3 dB to -23 LUFS.
void measuredAtMinus20(ShowDocument& document) {
    // Writes the measurements straight into the document. A peak of -12 dBFS is about 0.25 of full
    // scale, and lifted by 4 dB it reaches -8 dBFS, so there is room for the whole gain.
    for (Song& song : document.songs) {
        song.measuredLoudnessLUFS = -20;
        song.measuredPeakDBFS = -12;
    }
}

TEST(OrvoWindowOnModelEndToEnd, TheTopBarsSwitchesAndMenusChangeTheDocumentAndTheEngine) {
    CADENZIO_REQUIRE_JACK_SERVER();
    // Starts in manual mode with evening off, so the controls that depend on either start disabled
    // and the clicks below have something to enable.
    WindowOnJack test({3, 3}, PlaylistAdvanceMode::manual, 0, measuredAtMinus20);
    OrvoModel& model = test.model();
    auto* bar = new OrvoTopBar(&test.window);
    bindTopBar(*bar, *test.changes);
    test::showAt(*bar, {1280, bar->sizeHint().height()});
    // Reads the document anew and returns a copy, so each check sees the playlist as the last
    // click left it.
    const auto playlist = [&] { return *OrvoLibrary::playlist(model.document()); };
    EXPECT_EQ(bar->nameText()->text(), "Untitled playlist");
    EXPECT_EQ(bar->nameText()->color(), DesignTokens().textSecondary());
    EXPECT_FALSE(bar->crossfadeGroup()->isEnabled()) << "Single mode";
    EXPECT_EQ(bar->crossfadeMenu()->text(), "No crossfade");
    EXPECT_FALSE(bar->targetMenu()->isEnabled()) << "evening is off";

    QTest::mouseClick(bar->modeToggle()->toggleSwitch(), Qt::LeftButton);
    EXPECT_EQ(playlist().advanceMode, PlaylistAdvanceMode::automatic);
    EXPECT_TRUE(bar->crossfadeGroup()->isEnabled());
    // Clicked on and then off, which checks both directions and leaves the playlist not looping
    // for the rest of the test.
    QTest::mouseClick(bar->loopToggle()->toggleSwitch(), Qt::LeftButton);
    EXPECT_TRUE(playlist().loops);
    QTest::mouseClick(bar->loopToggle()->toggleSwitch(), Qt::LeftButton);
    EXPECT_FALSE(playlist().loops);

    // A menu that did not open comes back as null, so it is checked before it is dereferenced.
    QMenu* menu = test::openMenu(*bar->crossfadeMenu());
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(test::chooseEntry(*menu, "Crossfade 2 s"));
    EXPECT_EQ(playlist().crossfadeMilliseconds, 2000);
    EXPECT_EQ(bar->crossfadeMenu()->text(), "Crossfade 2 s");
    EXPECT_TRUE(model.isDirty());

    QTest::mouseClick(bar->eveningSwitch(), Qt::LeftButton);
    EXPECT_TRUE(playlist().evensLoudness);
    EXPECT_TRUE(bar->targetMenu()->isEnabled());
    // The target is -16 LUFS and the songs measure -20, so the gain is -16 - (-20) = 4 dB. It
    // stands in the document before anything plays.
    EXPECT_EQ(model.document().songs[0].loudnessGainDecibels, 4);
    test.play();
    // 0.25 x 10^(4/20) is about 0.396. The unchanged level of 0.25 lies 0.146 away, far outside
    // the tolerance of 0.02, so an engine that ignored the gain would fail the wait.
    const double raised = 0.25 * std::pow(10.0, 4.0 / 20);
    ASSERT_TRUE(test.until([&] { return std::abs(model.outputPeaks()[0] - raised) < 0.02; }))
        << "the engine plays the song 4 dB up: " << model.outputPeaks()[0];

    menu = test::openMenu(*bar->targetMenu());
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(test::chooseEntry(*menu, "-23 LUFS"));
    EXPECT_EQ(playlist().loudnessTargetLUFS, -23);
    EXPECT_EQ(bar->targetMenu()->text(), "-23 LUFS");
    // 0.25 x 10^(-3/20) is about 0.177, clear of both the raised 0.396 and the plain 0.25. Play is
    // not pressed again, so the change must reach the song that is already sounding.
    const double lowered = 0.25 * std::pow(10.0, -3.0 / 20);
    ASSERT_TRUE(test.until([&] { return std::abs(model.outputPeaks()[0] - lowered) < 0.02; }))
        << "the playing song takes the new gain at once: " << model.outputPeaks()[0];
    test::saveRender(test::renderWidget(*bar, Qt::magenta), "orvo-top-bar-on-jack-full-mode");

    // The chosen crossfade reaches the engine: the second song starts 1 s before the first ends.
    // The crossfade's status and the snapshot naming the next song are published
    // by one heartbeat or by two in a row.
    ASSERT_TRUE(test.until([&] { return model.crossfadeOutgoing() && model.snapshot().playlistIndex == 1; }));
    // The bounds enclose the 2 s chosen in the menu.
    EXPECT_GT(model.crossfadeOutgoing()->seconds, 1.8);
    EXPECT_LT(model.crossfadeOutgoing()->seconds, 2.5);

    model.setTheme(AppTheme::light);
    EXPECT_EQ(bar->nameText()->color(), DesignTokens(AppTheme::light).textSecondary()) << "the bar follows the theme";
}

TEST(OrvoWindowOnModelEndToEnd, TheSelectionBarCountsTheModelsSelectionAndItsButtonsAct) {
    CADENZIO_REQUIRE_JACK_SERVER();
    WindowOnJack test;
    OrvoModel& model = test.model();
    auto* bar = new OrvoSelectionBar(&test.window);
    bindSelectionBar(*bar, *test.changes);
    test::showAt(*bar, {1100, bar->sizeHint().height()});
    test.play();

    // Song 0 is the one that plays, so the call must leave the count at 0.
    model.toggleSelected(0);
    EXPECT_EQ(bar->countText()->text(), "Selected: 0") << "the playing song cannot be selected";
    EXPECT_EQ(bar->hintText()->text(), "Tap the songs you want to remove");
    EXPECT_FALSE(bar->removeButton()->isEnabled());
    model.toggleSelected(1);
    EXPECT_EQ(bar->countText()->text(), "Selected: 1");
    EXPECT_EQ(bar->hintText()->text(), "");
    EXPECT_TRUE(bar->removeButton()->isEnabled());
    QTest::mouseClick(bar->selectAllButton(), Qt::LeftButton);
    // The playlist holds four songs and one of them plays, which leaves three.
    EXPECT_EQ(bar->countText()->text(), "Selected: 3") << "every song but the playing one";
    test::saveRender(test::renderWidget(*bar, Qt::magenta), "orvo-selection-bar-on-jack");

    // The answer is set before the click because the model asks during it: the recorded question
    // is checked directly afterwards.
    test.rig.questions->answer = "Cancel";
    QTest::mouseClick(bar->removeButton(), Qt::LeftButton);
    ASSERT_EQ(test.rig.questions->asked.size(), 1u);
    EXPECT_EQ(test.rig.questions->asked.back().title, "Remove the selected songs (3) from the playlist?");
    // Cancelling keeps the songs and the selection too, since the next click removes three songs
    // with nothing selected anew.
    EXPECT_EQ(OrvoLibrary::playlist(model.document())->items.size(), 4u);
    test.rig.questions->answer = "Remove";
    QTest::mouseClick(bar->removeButton(), Qt::LeftButton);
    // Four songs less the three selected leave the one that plays.
    EXPECT_EQ(OrvoLibrary::playlist(model.document())->items.size(), 1u);
    EXPECT_FALSE(model.isSelecting()) << "removing ends selection mode";
    EXPECT_EQ(model.snapshot().state, TransportState::playing) << "the song plays on";
    EXPECT_EQ(bar->countText()->text(), "Selected: 0");

    model.toggleSelected(0);
    model.stopSelecting();
    test.rig.questions->answer.reset();
    model.togglePlayPause();
    // Pausing takes effect later than the call. Without the wait song 0 could still count as
    // playing, and the selection below would be refused.
    ASSERT_TRUE(test.until([&] { return model.snapshot().state == TransportState::paused; }));
    model.toggleSelected(0);
    EXPECT_EQ(bar->countText()->text(), "Selected: 1") << "a paused song can be selected";
    QTest::mouseClick(bar->doneButton(), Qt::LeftButton);
    EXPECT_FALSE(model.isSelecting());
    EXPECT_TRUE(model.selectedItemIDs().empty());
    EXPECT_EQ(bar->countText()->text(), "Selected: 0");
}

TEST(OrvoWindowOnModelEndToEnd, TheGeneralPanelChangesTheModelsSettings) {
    CADENZIO_REQUIRE_JACK_SERVER();
    WindowOnJack test;
    OrvoModel& model = test.model();
    std::vector<std::string> events;
    auto* card = new OrvoSettingsFlyout(&test.window);
    card->setPanel(OrvoSettingsPanel::general);
    // The callback notes whether the report form was already open at the moment the card closed,
    // so the order of the two can be checked at the end.
    bindSettingsFlyout(*card, *test.changes,
                       [&] { events.push_back(model.showsReportSheet() ? "closed over the report form" : "closed"); });
    test::showAt(*card, card->sizeHint());

    // Takes the segment's middle from the picker's own layout, so the click lands on the option
    // even when a change of language moves it. Indices count from 0.
    auto click = [&](SegmentedPicker& picker, int index) {
        const ViewRect segment = picker.layout().segment(index);
        QTest::mouseClick(&picker, Qt::LeftButton, Qt::NoModifier, QPoint(int(segment.midX()), picker.height() / 2));
    };
    click(*card->themePicker(), 1);
    EXPECT_EQ(model.theme(), AppTheme::light);
    EXPECT_EQ(test.rig.settings->string(OrvoSettingsKeys::theme), "light");
    // A point 4 pixels below the top edge, halfway across, where the card's plain surface is
    // expected.
    EXPECT_TRUE(test::colorsClose(test::renderWidget(*card, Qt::magenta).pixelColor(card->width() / 2, 4),
                                  test::opaque(DesignTokens(AppTheme::light).surface())));

    click(*card->languagePicker(), 1);
    EXPECT_EQ(model.language(), AppLanguage::czech);
    // Loc's language is shared by the whole process, not held by this model, which is why the test
    // clicks back to English before it goes on.
    EXPECT_EQ(Loc::language(), AppLanguage::czech);
    EXPECT_EQ(card->titleText()->text().toStdString(), L("General")) << "the card is shown in the new language";
    // Each language is named in itself, so the options stay the same after the switch.
    EXPECT_EQ(card->languagePicker()->options(), (std::vector<std::string>{"English", "Čeština"}));
    // The Czech texts can need another size, so the card is laid out again before it is rendered.
    test::showAt(*card, card->sizeHint());
    test::saveRender(test::renderWidget(*card, Qt::magenta), "orvo-settings-general-on-model-light-cs");
    click(*card->languagePicker(), 0);
    EXPECT_EQ(Loc::language(), AppLanguage::english);

    QTest::mouseClick(card->crashReportsSwitch()->toggleSwitch(), Qt::LeftButton);
    EXPECT_TRUE(model.sendsCrashReportsAutomatically());
    EXPECT_EQ(test.rig.settings->boolean(OrvoSettingsKeys::sendCrashReports), true);
    EXPECT_TRUE(card->crashReportsSwitch()->toggleSwitch()->isOn());

    QTest::mouseClick(card->reportButton(), Qt::LeftButton);
    // Exactly one entry, and the plain one: had the model opened the form first, the entry would
    // read "closed over the report form".
    EXPECT_EQ(events, std::vector<std::string>{"closed"}) << "the card closes before the report form opens";
    EXPECT_TRUE(model.showsReportSheet());
}

TEST(OrvoWindowOnModelEndToEnd, TheAudioPanelListsTheJackCardAndPatchesTheOutputsTheMusicTakes) {
    CADENZIO_REQUIRE_JACK_SERVER();
    WindowOnJack test;
    OrvoModel& model = test.model();
    auto* card = new OrvoSettingsFlyout(&test.window);
    card->setPanel(OrvoSettingsPanel::audio);
    bindSettingsFlyout(*card, *test.changes, [] {});
    test::showAt(*card, card->sizeHint());
    EXPECT_EQ(card->width(), 640);

    ASSERT_TRUE(model.selectedDevice());
    const AudioDeviceInfo jackCard = *model.selectedDevice();
    ASSERT_EQ(card->soundCardPicker()->count(), static_cast<int>(model.outputDevices().size()));
    EXPECT_EQ(card->soundCardPicker()->currentText().toStdString(),
              jackCard.name + " (" + std::to_string(jackCard.outputChannelCount) + " ch)");
    // One column for each output of the card. The test clicks the third, so the server must offer
    // at least three.
    EXPECT_EQ(card->patchGrid()->layout().columnCount(), jackCard.outputChannelCount);

    test.play();
    // The size is tested first because the levels may not have arrived yet. More than two are
    // needed, as index 2 is read further down.
    ASSERT_TRUE(test.until([&] { return model.patchLevels().size() > 2 && model.patchLevels()[0] > 0.1; }));
    test::saveRender(test::renderWidget(*card, Qt::magenta), "orvo-settings-audio-on-jack");
    QWidget& canvas = *card->patchGrid()->gridCanvas();
    // Rows and columns count from 0, so square (0, 2) is the left channel on output 3. The point
    // is turned into the canvas's coordinates, since the canvas is what gets the click.
    const QPoint outputThree = card->patchGrid()->canvasPoint(card->patchGrid()->layout().square(0, 2).centre());
    test.rig.questions->answer = "Change outputs";
    QTest::mouseClick(&canvas, Qt::LeftButton, Qt::NoModifier, outputThree);
    ASSERT_EQ(test.rig.questions->asked.size(), 1u) << "music plays: the model asks first";
    EXPECT_EQ(test.rig.questions->asked.back().title, "Playback is running");
    // Outputs are stored from 0: the left channel moves from 0 to 2, which is output 3, and the
    // right one stays on 1.
    EXPECT_EQ(OrvoLibrary::outputs(model.document()), (OrvoLibrary::OutputPair{2, 1}));
    // Both halves matter: output 3 sounds and output 1 has fallen silent, so the channel was moved
    // and not doubled.
    ASSERT_TRUE(test.until([&] { return model.patchLevels()[2] > 0.1 && model.patchLevels()[0] < 0.01; }))
        << "the left channel now sounds on output 3";
    EXPECT_EQ(card->patchGrid()->layout().rows().front().group, *model.outputGroup())
        << "the grid shows the model's patch";

    // The same point again. The channel already sits on this square, so the click takes it off,
    // and -1 stands for no output.
    QTest::mouseClick(&canvas, Qt::LeftButton, Qt::NoModifier, outputThree);
    EXPECT_EQ(OrvoLibrary::outputs(model.document()), (OrvoLibrary::OutputPair{-1, 1}))
        << "the square in use unpatches the channel";
}

TEST(OrvoWindowOnModelEndToEnd, ThePhonePanelPairsPhonesWithThePINItShows) {
    CADENZIO_REQUIRE_JACK_SERVER();
    WindowOnJack test;
    OrvoModel& model = test.model();
    auto* card = new OrvoSettingsFlyout(&test.window);
    card->setPanel(OrvoSettingsPanel::phone);
    bindSettingsFlyout(*card, *test.changes, [] {});
    auto* bar = new OrvoTopBar(&test.window);
    bindTopBar(*bar, *test.changes);
    test::showAt(*card, card->sizeHint());
    // isVisibleTo asks whether the block would show if the card did, so the answer does not depend
    // on the window being on screen.
    EXPECT_FALSE(card->pairingBlock()->isVisibleTo(card));

    QTest::mouseClick(card->remoteSwitch()->toggleSwitch(), Qt::LeftButton);
    ASSERT_TRUE(model.remoteEnabled());
    EXPECT_EQ(test.rig.settings->boolean(OrvoSettingsKeys::remoteEnabled), true);
    EXPECT_TRUE(card->pairingBlock()->isVisibleTo(card));
    EXPECT_EQ(card->pinText()->text().toStdString(), model.remotePIN());
    EXPECT_EQ(card->phoneStatusText()->text(), "No phone connected");
    test::showAt(*card, card->sizeHint()); // as the window's layer does when the card grows

    // Copied before the click, as the button replaces the model's PIN and the stale phone needs
    // the old one.
    const std::string oldPIN = model.remotePIN();
    QTest::mouseClick(card->newPINButton(), Qt::LeftButton);
    // Read from the card and not from the model, so that the phones pair with what the operator
    // would type in.
    const std::string shownPIN = card->pinText()->text().toStdString();
    EXPECT_NE(shownPIN, oldPIN);
    EXPECT_EQ(shownPIN, model.remotePIN());
    EXPECT_EQ(test.rig.settings->string(OrvoSettingsKeys::remotePIN), shownPIN);

    // The phones are declared after the model's rig, so they are destroyed first and disconnect
    // while the server still exists.
    Phone first("phone-1");
    Phone second("phone-2");
    Phone stale("phone-3");
    // The stale phone tries first, so the wait for the other two also gives its attempt time to be
    // turned down.
    stale.pair(model.syncServer().listeningPort(), oldPIN);
    first.pair(model.syncServer().listeningPort(), shownPIN);
    second.pair(model.syncServer().listeningPort(), shownPIN);
    ASSERT_TRUE(test.until([&] { return model.remoteClientCount() == 2; }, 20s));
    EXPECT_FALSE(stale.connected()) << "the old PIN pairs no new phone";
    EXPECT_EQ(card->phoneStatusText()->text(), "Connected phones: 2");
    EXPECT_EQ(card->phoneDot()->color(), DesignTokens().meterGreen());
    EXPECT_EQ(bar->phoneCount()->text(), "2");
    // The bar is not shown in this test, so a plain isVisible would be false even with phones
    // connected.
    EXPECT_TRUE(bar->phoneLabel()->isVisibleTo(bar));
    test::showAt(*card, card->sizeHint());
    test::saveRender(test::renderWidget(*card, Qt::magenta), "orvo-settings-phone-on-model");

    first.client.disconnect();
    second.client.disconnect();
    // Waits for the phones to leave before the remote is switched off, so that the changed texts
    // are due to the disconnects and not to the switch.
    ASSERT_TRUE(test.until([&] { return model.remoteClientCount() == 0; }, 20s));
    EXPECT_EQ(card->phoneStatusText()->text(), "No phone connected");
    EXPECT_FALSE(bar->phoneLabel()->isVisibleTo(bar));
    QTest::mouseClick(card->remoteSwitch()->toggleSwitch(), Qt::LeftButton);
    EXPECT_FALSE(model.remoteEnabled());
    EXPECT_FALSE(card->pairingBlock()->isVisibleTo(card));
}

TEST(OrvoWindowOnModelEndToEnd, TheModelTakesSpaceReturnAndEscapeBeforeTheCardWhenTheyAreItsToTake) {
    CADENZIO_REQUIRE_JACK_SERVER();
    WindowOnJack test;
    OrvoModel& model = test.model();
    int closes = 0;
    auto* card = new OrvoSettingsFlyout(&test.window);
    card->setPanel(OrvoSettingsPanel::general);
    // The callback counts and does not hide the card, so the test can go on pressing keys after a
    // close.
    bindSettingsFlyout(*card, *test.changes, [&] { ++closes; });
    test::showAt(*card, card->sizeHint());
    // The presses below go to whichever widget has the focus, so they need one to be there.
    ASSERT_EQ(QApplication::focusWidget(), card) << "the card takes the keyboard when it is shown";
    /// A press as the window system delivers it: to the widget with the focus.
    auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    };

    // Space plays and pauses, even with a button of the card in focus.
    card->doneButton()->setFocus();
    // Qt's own buttons take Space as a click, so a key that got through would press Done and raise
    // the count.
    press(Qt::Key_Space);
    ASSERT_TRUE(test.until([&] { return model.snapshot().state == TransportState::playing; }));
    EXPECT_EQ(closes, 0) << "Space never reaches the focused Done";

    // Return with no chosen next song is the card's: Done.
    ASSERT_FALSE(model.preselectedIndex());
    press(Qt::Key_Return);
    EXPECT_EQ(closes, 1);

    // With a chosen next song, Return goes to it and the card stays.
    press(Qt::Key_Down);
    ASSERT_EQ(model.preselectedIndex(), 1);
    press(Qt::Key_Return);
    EXPECT_EQ(closes, 1);
    // The jump is carried out later than the key press. Both conditions together say that the
    // engine has arrived at song 1 and no move is outstanding.
    ASSERT_TRUE(test.until([&] { return model.snapshot().playlistIndex == 1 && !model.pendingCurrentIndex(); }));
    EXPECT_EQ(model.snapshot().state, TransportState::playing) << "cued while playing";

    // Escape leaves selection mode first; only then does it close the card.
    model.toggleSelected(2);
    ASSERT_TRUE(model.isSelecting());
    press(Qt::Key_Escape);
    EXPECT_FALSE(model.isSelecting());
    EXPECT_EQ(closes, 1);
    press(Qt::Key_Escape);
    EXPECT_EQ(closes, 2);

    // Keys with Ctrl belong to the menus.
    press(Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(model.snapshot().state, TransportState::playing);
    // The same key without Ctrl follows and pauses, which shows that the modifier made the
    // difference.
    press(Qt::Key_Space);
    ASSERT_TRUE(test.until([&] { return model.snapshot().state == TransportState::paused; }));
}

} // namespace
} // namespace cadenzio
