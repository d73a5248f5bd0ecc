/*
 * Checks the rules behind a track header: which marker, controls, routing and menu a track kind
 * gets, how its colour follows kind, media and theme, and which volume and pan it shows. The rules
 * are plain functions in one namespace, so each test passes in a kind or a fixture track, with
 * tokens, a display state or a time where needed, and compares the returned value without drawing
 * anything. Tracks are changed step by step within a test, so the order of assignments and
 * expectations matters.
 */
#include "ui/showtimeline/MarovendaTrackHeader.hpp"

#include "support/SongFixtures.hpp"
#include "ui/theme/SystemColors.hpp"
#include "ui/tracks/TrackMenuTesting.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace cadenzio {
namespace {

namespace Header = MarovendaTrackHeader;
using Controls = MarovendaTrackHeader::MixingControls;
using Routing = MarovendaTrackHeader::Routing;

// One table holds the expected answers for each kind. A missing marker is a nullopt and not an
// empty string, as the MIDI row shows.
TEST(MarovendaTrackHeaderTest, EachKindShowsItsMarkerControlsAndMenu) {
    const struct {
        TrackKind kind;
        std::optional<std::string> letter;
        std::optional<std::string> help;
        Controls controls;
        Routing routing;
        Header::MenuItems menu;
    } kinds[] = {
        {TrackKind::audioMono, "M", "Mono", Controls::full, Routing::groupMenu, {true, true, false}},
        {TrackKind::audioStereo, "S", "Stereo", Controls::full, Routing::groupMenu, {true, true, true}},
        {TrackKind::midi, std::nullopt, std::nullopt, Controls::muteOnly, Routing::midiPort, {false, false, false}},
        {TrackKind::timecodeLTC, "L", "LTC", Controls::faderAndMute, Routing::groupMenu, {false, true, false}},
        {TrackKind::timecodeMTC, "T", "MTC", Controls::faderAndMute, Routing::groupMenu, {false, true, false}},
        {TrackKind::video, "S", "Video (stereo audio)", Controls::full, Routing::groupMenu, {false, true, true}},
        {TrackKind::click, "M", "Mono", Controls::faderAndMute, Routing::groupMenu, {false, true, false}},
    };
    for (const auto& c : kinds) {
        SCOPED_TRACE(std::string(c.kind.rawValue()));
        const TrackDefinition track = testing::makeTrack(c.kind);
        EXPECT_EQ(Header::markerLetter(c.kind), c.letter);
        EXPECT_EQ(Header::markerHelp(c.kind), c.help);
        EXPECT_EQ(Header::mixingControls(c.kind), c.controls);
        EXPECT_EQ(Header::routing(c.kind, true), c.routing);
        EXPECT_EQ(Header::menuItems(track, {}), c.menu);
        EXPECT_EQ(Header::showsTimecodeStack(c.kind),
                  c.kind == TrackKind::timecodeLTC || c.kind == TrackKind::timecodeMTC);
    }
    // The flag decides for a stereo track, which gets its group menu with true and kindText with
    // false. MIDI gives the same answer for both.
    EXPECT_EQ(Header::routing(TrackKind::audioStereo, false), Routing::kindText);
    EXPECT_EQ(Header::routing(TrackKind::midi, false), Routing::midiPort) << "a MIDI track keeps its port menu";
    // Comes after the table because the language applies to what follows. The marker help must
    // read the same in Czech as in the rows above.
    const test::InterfaceLanguage czech(AppLanguage::czech);
    EXPECT_EQ(Header::markerHelp(TrackKind::audioMono), "Mono");
    EXPECT_EQ(Header::markerHelp(TrackKind::timecodeLTC), "LTC");
}

TEST(MarovendaTrackHeaderTest, TheColourTellsTheKindAndWhetherItHasMedia) {
    for (const AppTheme theme : allAppThemes) {
        const DesignTokens tokens(theme);
        TrackDefinition midi = testing::makeTrack(TrackKind::midi);
        // The colour of a track without media depends on the theme: the secondary text colour is
        // faded to 0.65 in the light theme and to 0.4 otherwise.
        const RgbaColor dim = tokens.textSecondary().fadedTo(theme == AppTheme::light ? 0.65 : 0.4);
        EXPECT_EQ(Header::trackColor(midi, tokens), dim);
        EXPECT_FALSE(Header::showsEditMIDI(midi));
        midi.midiEvents = std::vector<MIDIControlEvent>{
            MIDIControlEvent(Uuid::random(), 1, MIDIControlEvent::Kind::note, 1, 60, 100, 0.5)};
        EXPECT_EQ(Header::trackColor(midi, tokens), systemPurple(theme)) << "events without a file";
        EXPECT_TRUE(Header::showsEditMIDI(midi));
        TrackDefinition midiFile = testing::makeTrack(TrackKind::midi, "a.mid");
        // The event list is present but empty, so only the file can make this track count as
        // having media.
        midiFile.midiEvents = std::vector<MIDIControlEvent>{};
        EXPECT_TRUE(Header::hasImportedMedia(midiFile)) << "a file but no events";
        EXPECT_EQ(Header::trackColor(testing::makeTrack(TrackKind::audioMono, "a.wav"), tokens), tokens.accent());
        EXPECT_EQ(Header::trackColor(testing::makeTrack(TrackKind::video, "v.mov"), tokens), systemPink(theme));
        EXPECT_EQ(Header::trackColor(testing::makeTrack(TrackKind::video), tokens), dim);
        EXPECT_EQ(Header::trackColor(testing::makeTrack(TrackKind::timecodeMTC), tokens), systemYellow(theme));
        EXPECT_EQ(Header::trackColor(testing::makeTrack(TrackKind::click), tokens), systemTeal(theme));
        EXPECT_EQ(Header::muteTextColor(true, tokens), tokens.danger());
        EXPECT_EQ(Header::muteBackground(true, tokens), tokens.danger().fadedTo(0.2));
        EXPECT_EQ(Header::muteBackground(false, tokens), tokens.surfaceElevated());
    }
}

TEST(MarovendaTrackHeaderTest, TheFaderAndTheKnobFollowAShownCurveAtThePlayhead) {
    TrackDefinition track = testing::makeTrack(TrackKind::audioStereo, "a.wav");
    track.mix.volume = 0.7;
    track.mix.pan = -0.2;
    const TrackAutomationDisplayState hidden = TrackAutomationDisplayState::hidden;
    const TrackAutomationDisplayState both{true, true, AutomatableParameter::volume};
    // Must run before the lanes are assigned: with no points to read, the fader falls back to the
    // mix volume of 0.7.
    EXPECT_EQ(Header::displayedVolume(track, both, 10), 0.7) << "a shown curve without points";
    // Step curves hold a point's value until the next one, so 10 s reads 0.25 where a linear curve
    // would give 0.375, and 30 s keeps the last value, 0.5. The single pan point at 0 s still
    // gives 1 at 30 s.
    track.automation = {AutomationLane(Uuid::random(), AutomatableParameter::volume, AutomationInterpolation::step,
                                       {{Uuid::random(), 0, 0.25}, {Uuid::random(), 20, 0.5}}),
                        AutomationLane(Uuid::random(), AutomatableParameter::pan, AutomationInterpolation::step,
                                       {{Uuid::random(), 0, 1}})};
    EXPECT_EQ(Header::displayedVolume(track, hidden, 10), 0.7);
    EXPECT_EQ(Header::displayedVolume(track, both, 10), 0.25);
    EXPECT_EQ(Header::displayedVolume(track, both, 30), 0.5);
    EXPECT_EQ(Header::displayedPan(track, hidden, 30), -0.2);
    EXPECT_EQ(Header::displayedPan(track, both, 30), 1);
    // The identity joins the track id, the control and whether its curve is shown, so it changes
    // when the curve is shown or hidden.
    EXPECT_EQ(Header::faderIdentity(track, both), track.id.string() + "-vol-true");
    EXPECT_EQ(Header::knobIdentity(track, hidden), track.id.string() + "-pan-false");
}

} // namespace
} // namespace cadenzio
