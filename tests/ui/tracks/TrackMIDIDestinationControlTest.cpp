/*
 * Checks the control that picks the MIDI destination of a track, from its computed look and menu
 * to the Qt view and real ports on a JACK server. The control is a value holding the track, the
 * list of destinations and two callbacks, and the view shows whatever value it was last given.
 * Choosing an entry only reports an id, and refreshing only asks for a new list. The caller has to
 * change the value and pass it to setControl before anything different is shown. An id that is not
 * in the list puts the control in its warning state.
 */
#include "ui/tracks/qt/TrackMIDIDestinationControlView.hpp"

#include "audio/midi/MIDIDestinationFormatting.hpp"
#include "audio/midi/MIDIEndpointEnumerator.hpp"
#include "audio/midi/MIDIUniqueID.hpp"
#include "audio/support/JackTestServer.hpp"
#include "support/ChildProcess.hpp"
#include "support/SongFixtures.hpp"
#include "support/WaitFor.hpp"
#include "ui/drawing/qt/DrawListButton.hpp"
#include "ui/support/PixelProbes.hpp"
#include "ui/support/RenderOutput.hpp"
#include "ui/support/ViewProbe.hpp"
#include "ui/tracks/TrackMenuTesting.hpp"
#include "ui/tracks/qt/TrackElidedLabel.hpp"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace cadenzio {
namespace {

using Kind = MIDIDestinationKind;
using Lines = std::vector<std::string>;

// An empty optional stands for a track with no destination chosen, which is a different state from
// an id that the list does not hold.
TrackDefinition midiTrack(std::optional<std::string> destination) {
    TrackDefinition track = testing::makeTrack(TrackKind::midi);
    track.midiDestinationID = std::move(destination);
    return track;
}

// Sets just the track and the list. Role, presentation and callbacks keep their defaults, and
// tests that need others set them on the returned value.
TrackMIDIDestinationControl control(std::optional<std::string> destination, std::vector<MIDIDestinationItem> list) {
    TrackMIDIDestinationControl control;
    control.track = midiTrack(std::move(destination));
    control.destinations = std::move(list);
    return control;
}

// The fields are the id, the name shown, the name the system uses, and the kind that decides the
// menu section. With both names equal, no second name is added in the menu.
const MIDIDestinationItem synth{"11", "Synth", "Synth", Kind::hardwareOut};
const MIDIDestinationItem cable{"22", "Bus 1", "Bus 1", Kind::virtualCable};

TEST(TrackMIDIDestinationControlTest, EachStateShowsItsSymbolTextHelpAndMenu) {
    const std::string hint = "(Enable a virtual MIDI cable or connect a MIDI interface, then Refresh.)";
    const std::string missing = "\u26A0\uFE0E MIDI port missing";
    // One state of the control with everything expected from it. When danger is set, symbol and
    // text take the full danger colour and labelOpacity is not used.
    struct Case {
        const char* name;
        std::optional<std::string> destination;
        std::vector<MIDIDestinationItem> list;
        DrawSymbol::Kind symbol;
        bool danger;
        std::string label;
        double labelOpacity;
        std::string help;
        Lines menu;
    };
    // The rows cross two questions: is a destination chosen, and what does the list hold. An empty
    // list gives just the hint and the refresh entry, without "Off", even when a missing
    // destination is still chosen. A missing destination leaves every entry unchecked, "Off"
    // included.
    const Case cases[] = {
        {"no destinations, none chosen",
         std::nullopt,
         {},
         DrawSymbol::Kind::cableConnector,
         false,
         "No MIDI port",
         0.65,
         "No MIDI port",
         {hint, "Refresh list"}},
        {"destinations, none chosen",
         std::nullopt,
         {synth, cable},
         DrawSymbol::Kind::cableConnector,
         false,
         "Choose where to send\u2026",
         0.65,
         "Choose where to send\u2026",
         {"\u2713 Off", "\u2014", "(Hardware MIDI OUT)", "Synth", "(Virtual cable)", "Bus 1", "\u2014",
          "Refresh list"}},
        {"chosen destination present",
         "22",
         {synth, cable},
         DrawSymbol::Kind::cableConnector,
         false,
         "Bus 1",
         1,
         "Bus 1",
         {"Off", "\u2014", "(Hardware MIDI OUT)", "Synth", "(Virtual cable)", "\u2713 Bus 1", "\u2014",
          "Refresh list"}},
        {"chosen destination missing, others present",
         "99",
         {synth, cable},
         DrawSymbol::Kind::warningTriangle,
         true,
         missing,
         1,
         "The MIDI output is not available.",
         {"Off", "\u2014", "(Hardware MIDI OUT)", "Synth", "(Virtual cable)", "Bus 1", "\u2014", "Refresh list"}},
        {"chosen destination missing, none present",
         "99",
         {},
         DrawSymbol::Kind::warningTriangle,
         true,
         missing,
         1,
         "The MIDI output is not available.",
         {hint, "Refresh list"}},
    };
    for (const AppTheme theme : allAppThemes) {
        const DesignTokens tokens(theme);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::string(rawValue(theme)));
            // Both roles are held to the same expectations, so the role must not change the look
            // or the menu.
            for (const TrackMIDIDestinationRole role :
                 {TrackMIDIDestinationRole::performance, TrackMIDIDestinationRole::timecodeMTC}) {
                TrackMIDIDestinationControl subject = control(c.destination, c.list);
                subject.role = role;
                const TrackRoutingControlLook look = subject.look(tokens);
                EXPECT_EQ(look.symbol, c.symbol);
                EXPECT_EQ(look.symbolColor, c.danger ? tokens.danger() : tokens.textSecondary());
                EXPECT_EQ(look.label, c.label);
                EXPECT_EQ(look.labelColor, c.danger ? tokens.danger() : tokens.textSecondary().fadedTo(c.labelOpacity));
                EXPECT_EQ(look.help, c.help);
                EXPECT_EQ(look.labelHelp, c.help);
                EXPECT_EQ(test::menuLines(look.menu), c.menu);
                EXPECT_EQ(look.width, TrackRoutingControlLook::Width::shrinking);
                // With the icon alone there is no label and the width becomes fixed; the same
                // subject is reused, so the checks of the full form have to come first.
                subject.presentation = TrackRoutingControlPresentation::iconOnly;
                EXPECT_EQ(subject.look(tokens).label, std::nullopt);
                EXPECT_EQ(subject.look(tokens).width, TrackRoutingControlLook::Width::fixed);
            }
        }
    }
}

TEST(TrackMIDIDestinationControlTest, SectionsKeepTheCallersOrderAndNameApplicationsWithTheirSystemName) {
    const MIDIDestinationItem b{"2", "B", "B", Kind::unknown};
    const MIDIDestinationItem a{"1", "A", "A", Kind::unknown};
    const MIDIDestinationItem app{"3", "Looper", "Looper Virtual In", Kind::applicationInput};
    const MIDIDestinationItem sameNameApp{"4", "Sampler", "Sampler", Kind::applicationInput};
    const MIDIDestinationItem namedCable{"5", "Bus", "IAC Bus", Kind::virtualCable};

    // B is handed over before A and stays there: entries within a section are not sorted.
    EXPECT_EQ(test::menuLines(control(std::nullopt, {b, a}).menu()),
              (Lines{"\u2713 Off", "\u2014", "(Other)", "B", "A", "\u2014", "Refresh list"}))
        << "one kind gives one section, in the caller's order";
    // The section order does not depend on the list: B of unknown kind comes first in the list but
    // last in the menu, and Synth goes from last to first. Only an application whose two names
    // differ shows the system name in brackets, so the cable stays "Bus" although the system calls
    // it "IAC Bus".
    EXPECT_EQ(test::menuLines(control("3", {b, app, namedCable, sameNameApp, synth}).menu()),
              (Lines{"Off", "\u2014", "(Hardware MIDI OUT)", "Synth", "(Virtual cable)", "Bus", "(To another app)",
                     "\u2713 Looper (Looper Virtual In)", "Sampler", "(Other)", "B", "\u2014", "Refresh list"}));
    EXPECT_EQ(control("3", {app}).selectedName(), "Looper") << "the text shows the plain name";

    // Stays in force to the end of the test, so the English checks have to stand above it.
    const test::InterfaceLanguage czech(AppLanguage::czech);
    EXPECT_EQ(test::menuLines(control("9", {synth}).menu()),
              (Lines{"Vypnuto", "\u2014", "(Hardwarov\u00FD MIDI OUT)", "Synth", "\u2014", "Obnovit seznam"}));
    EXPECT_EQ(control("9", {synth}).selectedName(), "\u26A0\uFE0E Chyb\u00ED MIDI port");
    EXPECT_EQ(control(std::nullopt, {}).selectedName(), "\u017D\u00E1dn\u00FD MIDI port");
}

TEST(TrackMIDIDestinationControlTest, ChoicesAndRefreshAreReportedThroughTheMenu) {
    // The callbacks write to these locals by reference. They are declared before the window so
    // that they outlive the view that holds the callbacks.
    std::vector<std::optional<std::string>> assigned;
    int refreshes = 0;
    QWidget window;
    window.resize(200, 20);
    auto* view = new TrackMIDIDestinationControlView(&window);
    TrackMIDIDestinationControl subject = control("22", {synth, cable});
    subject.onAssign = [&](const std::optional<std::string>& id) { assigned.push_back(id); };
    subject.onRefresh = [&] { ++refreshes; };
    view->setControl(subject);
    view->setGeometry(0, 0, 200, 16);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(view->label()->text(), "Bus 1");
    EXPECT_EQ(view->menuButton()->toolTip().toStdString(), "Bus 1");

    // Opens the menu afresh for each choice, since choosing an entry closes it. The click on the
    // button has to return while the menu is still open, so the view must not block until the menu
    // closes.
    const auto choose = [&](const std::string& title) {
        QTest::mouseClick(view->menuButton(), Qt::LeftButton);
        return test::chooseMenuItem(view->openMenu(), title);
    };
    // The control is never updated between the choices, so "Bus 1" is the current destination
    // here, and choosing it again is still reported. "Off" is reported as an empty optional.
    ASSERT_TRUE(choose("Bus 1"));
    ASSERT_TRUE(choose("Synth"));
    ASSERT_TRUE(choose("Off"));
    EXPECT_EQ(assigned, (std::vector<std::optional<std::string>>{"22", "11", std::nullopt}));
    ASSERT_TRUE(choose("Refresh list"));
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(assigned.size(), 3u) << "refreshing assigns nothing";

    QTest::mouseClick(view->menuButton(), Qt::LeftButton);
    ASSERT_NE(view->openMenu(), nullptr);
    for (QAction* action : view->openMenu()->actions()) {
        if (action->text() == "Hardware MIDI OUT") {
            EXPECT_FALSE(action->isEnabled()) << "a header is no choice";
        }
    }
    view->openMenu()->close();

    // The warning state with an empty list: no "Off" to choose, the hint cannot be chosen.
    subject.destinations.clear();
    view->setControl(subject);
    QTest::mouseClick(view->menuButton(), Qt::LeftButton);
    // Nothing is clicked when the title is not found, so the menu stays open for the comparison
    // below and is closed by hand.
    EXPECT_FALSE(test::chooseMenuItem(view->openMenu(), "Off"));
    EXPECT_EQ(test::menuLines(*view->openMenu()),
              (Lines{"(Enable a virtual MIDI cable or connect a MIDI interface, then Refresh.)", "Refresh list"}));
    view->openMenu()->close();
}

TEST(TrackMIDIDestinationControlTest, RendersTheChosenAndTheMissingPortInBothThemes) {
    for (const AppTheme theme : allAppThemes) {
        SCOPED_TRACE(std::string(rawValue(theme)));
        const DesignTokens tokens(theme);
        QWidget window;
        window.resize(170, 64);
        const std::optional<std::string> destinations[] = {"22", std::nullopt, "99"};
        // The rows start at y = 4, 24 and 44, each 16 high: a chosen port, no choice and a missing
        // port. The regions probed below are tied to these positions.
        for (int i = 0; i < 3; ++i) {
            auto* view = new TrackMIDIDestinationControlView(&window);
            view->setTokens(tokens);
            view->setControl(control(destinations[i], {synth, cable}));
            view->setGeometry(4, 4 + 20 * i, 160, 16);
        }
        const QColor background = test::opaque(tokens.trackHeaderBackground());
        const QImage image = test::renderWidget(window, background);
        test::saveRender(image, "track-midi-control-" + std::string(rawValue(theme)));
        // The text colour is blended over the header's background first, because the image holds
        // the mixed pixels and not the token's own colour.
        const QColor secondary = test::over(background, tokens.textSecondary());
        const QColor danger = test::opaque(tokens.danger());
        EXPECT_TRUE(test::regionHolds(image, QRect(8, 6, 12, 12), secondary, 10));
        EXPECT_TRUE(test::regionHolds(image, QRect(29, 4, 100, 16), secondary, 10));
        EXPECT_TRUE(test::regionHolds(image, QRect(29, 24, 130, 16),
                                      test::over(background, tokens.textSecondary().fadedTo(0.65)), 10));
        EXPECT_TRUE(test::regionHolds(image, QRect(8, 46, 12, 12), danger, 10)) << "the warning symbol";
        EXPECT_TRUE(test::regionHolds(image, QRect(29, 44, 130, 16), danger, 10)) << "the warning text";
        // This area ends at y = 39, above the third row, so the danger colour may appear in the
        // missing port's row but not in the other two.
        EXPECT_FALSE(test::regionHolds(image, QRect(0, 0, 170, 40), danger, 10));

        // The open menu, in the theme's colours.
        auto* chosen = window.findChildren<TrackMIDIDestinationControlView*>().front();
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QTest::mouseClick(chosen->menuButton(), Qt::LeftButton);
        ASSERT_NE(chosen->openMenu(), nullptr);
        const QImage menu = chosen->openMenu()->grab().toImage();
        test::saveRender(menu, "track-midi-control-menu-" + std::string(rawValue(theme)));
        EXPECT_TRUE(test::regionHolds(menu, menu.rect(), test::opaque(tokens.surface()), 2));
        chosen->openMenu()->close();
    }
}

// The items a caller offers for what the MIDI system lists: the name it shows,
// and the kind its formatting tells from that name.
std::vector<MIDIDestinationItem> systemDestinations(const std::string& listingClient) {
    std::vector<MIDIDestinationItem> items;
    // The port's full name serves as both names, so a port of the application kind is listed
    // without a second name in brackets.
    for (const MIDIEndpointSummary& summary : MIDIEndpointEnumerator::destinations(listingClient))
        items.emplace_back(summary.uniqueID, summary.name, summary.name, MIDIDestinationFormatting::kind(summary.name));
    return items;
}

TEST(TrackMIDIDestinationControlTest, ListsTheMIDIPortsOfTheJackServer) {
    CADENZIO_REQUIRE_JACK_SERVER();
    // Real MIDI inputs on the server, one of each kind as their names tell.
    const std::string base = testing::testClientName();
    struct Port {
        std::string client;
        const char* section;
    };
    // The ending of each client name leads to the section beside it, for example "-midi-through"
    // to the virtual cables. The cable has to stay at index 1, because its receiver is stopped by
    // that index later.
    const std::vector<Port> ports{{base + "-usb-out", "(Hardware MIDI OUT)"},
                                  {base + "-midi-through", "(Virtual cable)"},
                                  {base + "-virtual", "(To another app)"},
                                  {base + "-dump", "(Other)"}};
    std::vector<std::unique_ptr<testing::ChildProcess>> receivers;
    for (const Port& port : ports)
        receivers.push_back(
            std::make_unique<testing::ChildProcess>(std::vector<std::string>{"jack_midi_dump", port.client}));
    const std::string lister = base + "-list";
    std::vector<MIDIDestinationItem> listed;
    const auto holds = [&](const std::vector<MIDIDestinationItem>& items, const std::string& name) {
        return std::any_of(items.begin(), items.end(),
                           [&](const MIDIDestinationItem& item) { return item.name() == name; });
    };
    // The receivers start as separate processes and register their ports some time later, so the
    // list is read again until all four are in it. The lambda writes to listed, which therefore
    // holds the complete list afterwards.
    ASSERT_TRUE(testing::waitFor([&] {
        listed = systemDestinations(lister);
        return std::all_of(ports.begin(), ports.end(),
                           [&](const Port& port) { return holds(listed, port.client + ":input"); });
    })) << "the server lists every receiver";

    // The id is worked out from the port's name alone. The label checked below shows that name
    // only if the listing gives the port the same id.
    const std::string cableID = MIDIUniqueID::text(MIDIUniqueID::forPortName(base + "-midi-through:input"));
    std::vector<std::optional<std::string>> assigned;
    int refreshes = 0;
    QWidget window;
    window.resize(300, 20);
    auto* view = new TrackMIDIDestinationControlView(&window);
    TrackMIDIDestinationControl subject = control(cableID, listed);
    subject.onAssign = [&](const std::optional<std::string>& id) { assigned.push_back(id); };
    subject.onRefresh = [&] { ++refreshes; };
    view->setControl(subject);
    view->setGeometry(0, 0, 300, 16);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(view->label()->text(), base + "-midi-through:input");

    // Each port under the header of its kind, the chosen one checked; other
    // clients of the server may add ports of their own.
    QTest::mouseClick(view->menuButton(), Qt::LeftButton);
    ASSERT_NE(view->openMenu(), nullptr);
    Lines ours;
    for (const std::string& line : test::menuLines(*view->openMenu())) {
        const bool header = line.front() == '(' && line.back() == ')';
        const bool mine = line.find(base + "-") != std::string::npos;
        // Keeps the section headers and this test's own ports. The hint is also in brackets, so it
        // is told apart by its word "Enable"; "Off", the dividers, the refresh entry and the ports
        // of other clients are dropped.
        if ((header || mine) && line.find("Enable") == std::string::npos) ours.push_back(line);
    }
    EXPECT_EQ(ours, (Lines{"(Hardware MIDI OUT)", base + "-usb-out:input", "(Virtual cable)",
                           "\u2713 " + base + "-midi-through:input", "(To another app)", base + "-virtual:input",
                           "(Other)", base + "-dump:input"}));
    // The menu opened above is still open, as reading its lines does not close it.
    ASSERT_TRUE(test::chooseMenuItem(view->openMenu(), base + "-usb-out:input"));
    EXPECT_EQ(assigned, std::vector<std::optional<std::string>>{
                            MIDIUniqueID::text(MIDIUniqueID::forPortName(base + "-usb-out:input"))});

    // The cable goes away; the caller reads the list again on "Refresh list" and
    // the track's port shows as missing.
    receivers[1]->terminate();
    QTest::mouseClick(view->menuButton(), Qt::LeftButton);
    ASSERT_TRUE(test::chooseMenuItem(view->openMenu(), "Refresh list"));
    // Refreshing only calls back. The view keeps its old list until setControl is called below.
    EXPECT_EQ(refreshes, 1);
    // The port leaves the server some time after its process is told to stop, so the list is read
    // until the name is gone.
    ASSERT_TRUE(testing::waitFor([&] {
        listed = systemDestinations(lister);
        return !holds(listed, base + "-midi-through:input");
    }));
    // The track still holds the cable's id, which the new list no longer has, and that alone
    // brings up the warning text and its tooltip.
    subject.destinations = listed;
    view->setControl(subject);
    EXPECT_EQ(view->label()->text(), "\u26A0\uFE0E MIDI port missing");
    EXPECT_EQ(view->menuButton()->toolTip().toStdString(), "The MIDI output is not available.");
}

} // namespace
} // namespace cadenzio
