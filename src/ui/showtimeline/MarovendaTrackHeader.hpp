// What the header of one track row of the show timeline shows, without Qt: the
// one-letter channel marker and its help, the track's colour (also the colour of
// its lane's media), whether it has imported media, which extra control and
// which mixing controls its kind gets, where its routing row points, the fader's
// and the knob's values (following a shown automation curve at the playhead) and
// identities, the mute button's colours, and which items its context menu offers.
#pragma once

#include "core/automation/TrackAutomationDisplayState.hpp"
#include "core/model/TrackDefinition.hpp"
#include "core/model/TrackGroup.hpp"
#include "ui/drawing/DrawFont.hpp"
#include "ui/geometry/ViewGeometry.hpp"
#include "ui/theme/DesignTokens.hpp"
#include "ui/tracks/TrackRowContextMenu.hpp"

#include <functional>
#include <optional>
#include <span>
#include <string>

namespace cadenzio::MarovendaTrackHeader {

inline constexpr ViewSize size{360, 64};
inline constexpr double horizontalPadding = 8;
inline constexpr double spacing = 6;
inline constexpr double markerWidth = 11;
inline constexpr DrawFont markerFont{10, DrawFont::Weight::bold, DrawFont::Design::rounded};
inline constexpr ViewSize colorBarSize{4, 48};
inline constexpr double colorBarCornerRadius = 2;
inline constexpr double nameBlockSpacing = 4;
inline constexpr DrawFont nameFont{12, DrawFont::Weight::semibold, DrawFont::Design::standard};
inline constexpr DrawFont kindTextFont{10, DrawFont::Weight::regular, DrawFont::Design::standard};
inline constexpr double timecodeStackSpacing = 4;
inline constexpr double mixingSpacing = 8;
inline constexpr double mixingLeadingPadding = 4;
inline constexpr double toggleSpacing = 3;
inline constexpr double faderSliderWidth = 88;
inline constexpr double knobSize = 22;
inline constexpr ViewSize muteSize{22, 22};
inline constexpr double muteCornerRadius = 4;
inline constexpr DrawFont muteFont{10, DrawFont::Weight::bold, DrawFont::Design::standard};
inline constexpr double mutedBackgroundOpacity = 0.2;
inline constexpr ViewSize iconButtonSize{20, 16};
inline constexpr double iconSymbolSize = 11;

/// "M", "S", "L", "T"; none for a MIDI track, whose marker is an empty gap.
std::optional<std::string> markerLetter(TrackKind kind);
/// "Mono", "Stereo", "Video (stereo audio)" translated, "LTC" and "MTC" as they are; none for MIDI.
std::optional<std::string> markerHelp(TrackKind kind);

/// A MIDI track with events has media; otherwise a track has media when its path is not empty.
bool hasImportedMedia(const TrackDefinition& track);
/// Accent for audio, purple for MIDI and pink for video with media; yellow for
/// timecode and teal for a click either way; the secondary text at 0.65 (light)
/// or 0.4 (dark) for the media kinds without media.
RgbaColor trackColor(const TrackDefinition& track, const DesignTokens& tokens);

enum class MixingControls {
    full,         ///< automation toggles, fader, pan knob and mute
    faderAndMute, ///< fader without automation, and mute
    muteOnly,
};
MixingControls mixingControls(TrackKind kind);

enum class Routing { midiPort, groupMenu, kindText };
/// A MIDI track's port menu, else the group menu, else (no groups) the kind's raw text.
Routing routing(TrackKind kind, bool hasGroups);

bool showsTimecodeStack(TrackKind kind);
bool showsClickSettings(TrackKind kind);
bool showsEditMIDI(const TrackDefinition& track);
/// Stereo audio and video.
bool isPanApplicable(const TrackDefinition& track, std::span<const TrackGroup> groups);

/// The gain the fader shows: the volume curve at the playhead while it is shown
/// and has points, else the track's volume.
double displayedVolume(const TrackDefinition& track, const TrackAutomationDisplayState& display,
                       double playheadSeconds);
/// The pan the knob shows, likewise.
double displayedPan(const TrackDefinition& track, const TrackAutomationDisplayState& display, double playheadSeconds);
/// The fader is built afresh whenever this changes: the track and whether its volume curve is shown.
std::string faderIdentity(const TrackDefinition& track, const TrackAutomationDisplayState& display);
std::string knobIdentity(const TrackDefinition& track, const TrackAutomationDisplayState& display);

RgbaColor muteTextColor(bool isMuted, const DesignTokens& tokens);
RgbaColor muteBackground(bool isMuted, const DesignTokens& tokens);

/// Which items the track's menu offers: "Import audio…" for mono and stereo
/// audio, the volume reset for every kind with a fader, the pan reset where pan applies.
struct MenuItems {
    bool importAudio = false;
    bool resetVolume = false;
    bool resetPan = false;
    friend bool operator==(const MenuItems&, const MenuItems&) = default;
};
MenuItems menuItems(const TrackDefinition& track, std::span<const TrackGroup> groups);

} // namespace cadenzio::MarovendaTrackHeader
