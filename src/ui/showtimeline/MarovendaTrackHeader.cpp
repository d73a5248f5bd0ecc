/*
 * Derives what a track row shows from the track's kind, its media and the automation display
 * state, through free functions that keep no state of their own. The test for imported media feeds
 * both the colour and the MIDI edit control. Fader and knob values share one lookup that picks
 * between the stored mix value and the automation curve, and their identities share one string
 * builder.
 */
#include "ui/showtimeline/MarovendaTrackHeader.hpp"

#include "core/automation/AutomationEvaluator.hpp"
#include "core/localization/Localization.hpp"
#include "core/model/TrackGroupAssignment.hpp"
#include "ui/theme/SystemColors.hpp"

namespace cadenzio::MarovendaTrackHeader {

std::optional<std::string> markerLetter(TrackKind kind) {
    switch (kind) {
    case TrackKind::audioMono:
    case TrackKind::click: return "M";
    case TrackKind::audioStereo:
    case TrackKind::video: return "S";
    case TrackKind::timecodeLTC: return "L";
    case TrackKind::timecodeMTC: return "T";
    case TrackKind::midi: return std::nullopt;
    }
    // Reached only by a kind that matches none of the cases above; it is then treated like MIDI.
    return std::nullopt;
}

std::optional<std::string> markerHelp(TrackKind kind) {
    switch (kind) {
    case TrackKind::audioMono:
    case TrackKind::click: return L("Mono");
    case TrackKind::audioStereo: return L("Stereo");
    case TrackKind::video: return L("Video (stereo audio)");
    case TrackKind::timecodeLTC: return "LTC";
    case TrackKind::timecodeMTC: return "MTC";
    case TrackKind::midi: return std::nullopt;
    }
    return std::nullopt;
}

bool hasImportedMedia(const TrackDefinition& track) {
    // Events count as media even when the track has no path. A MIDI track without events still
    // falls through to the path test below.
    if (track.kind == TrackKind::midi && track.midiEvents && !track.midiEvents->empty()) return true;
    return track.hasMedia();
}

RgbaColor trackColor(const TrackDefinition& track, const DesignTokens& tokens) {
    const AppTheme theme = tokens.theme();
    // Timecode and click are settled before the media test, so their colour does not change when
    // media is added or removed.
    switch (track.kind) {
    case TrackKind::timecodeLTC:
    case TrackKind::timecodeMTC: return systemYellow(theme);
    case TrackKind::click: return systemTeal(theme);
    default: break;
    }
    // From here on only audio, MIDI and video remain; without media they share one faded text
    // colour, and the second switch tells them apart once they have some.
    if (!hasImportedMedia(track)) return tokens.textSecondary().fadedTo(theme == AppTheme::light ? 0.65 : 0.4);
    switch (track.kind) {
    case TrackKind::midi: return systemPurple(theme);
    case TrackKind::video: return systemPink(theme);
    default: return tokens.accent();
    }
}

MixingControls mixingControls(TrackKind kind) {
    switch (kind) {
    case TrackKind::audioMono:
    case TrackKind::audioStereo:
    case TrackKind::video: return MixingControls::full;
    case TrackKind::timecodeLTC:
    case TrackKind::timecodeMTC:
    case TrackKind::click: return MixingControls::faderAndMute;
    case TrackKind::midi: return MixingControls::muteOnly;
    }
    // A kind outside the cases gets the smallest set of controls.
    return MixingControls::muteOnly;
}

Routing routing(TrackKind kind, bool hasGroups) {
    // MIDI is tested first, so a song with groups still gives a MIDI track its port menu.
    if (kind == TrackKind::midi) return Routing::midiPort;
    return hasGroups ? Routing::groupMenu : Routing::kindText;
}

bool showsTimecodeStack(TrackKind kind) { return kind == TrackKind::timecodeLTC || kind == TrackKind::timecodeMTC; }

bool showsClickSettings(TrackKind kind) { return kind == TrackKind::click; }

bool showsEditMIDI(const TrackDefinition& track) { return track.kind == TrackKind::midi && hasImportedMedia(track); }

bool isPanApplicable(const TrackDefinition& track, std::span<const TrackGroup> groups) {
    return TrackGroupAssignment::isTrackPanApplicable(track, groups);
}

namespace {

// Returns the stored mix value unless the curve is shown and has points. With a stored volume of
// 0.8 and the curve hidden, the result is 0.8 wherever the playhead stands.
double followed(const TrackDefinition& track, AutomatableParameter parameter, bool shown, double stored,
                double playheadSeconds) {
    if (!shown) return stored;
    // The track's lane of the parameter, read in place: a track without one has an empty lane.
    for (const AutomationLane& lane : track.automation) {
        // The first lane of the parameter decides; a later lane of the same parameter is not
        // looked at.
        if (lane.parameter != parameter) continue;
        if (lane.points().empty()) return stored;
        // The stored value goes along as the evaluator's third argument, so the same fallback is
        // at hand there.
        return AutomationEvaluator::value(playheadSeconds, lane, stored);
    }
    return stored;
}

// The part keeps the fader and the knob of one track apart, and the flag makes the string change
// when the curve is shown or hidden: the track's id followed by "-vol-true" or "-vol-false". The
// mix value is left out, so moving the fader does not change its identity.
std::string identity(const TrackDefinition& track, const char* part, bool shown) {
    return track.id.string() + part + (shown ? "true" : "false");
}

} // namespace

double displayedVolume(const TrackDefinition& track, const TrackAutomationDisplayState& display,
                       double playheadSeconds) {
    return followed(track, AutomatableParameter::volume, display.showVolume, track.mix.volume, playheadSeconds);
}

double displayedPan(const TrackDefinition& track, const TrackAutomationDisplayState& display, double playheadSeconds) {
    return followed(track, AutomatableParameter::pan, display.showPan, track.mix.pan, playheadSeconds);
}

std::string faderIdentity(const TrackDefinition& track, const TrackAutomationDisplayState& display) {
    return identity(track, "-vol-", display.showVolume);
}

std::string knobIdentity(const TrackDefinition& track, const TrackAutomationDisplayState& display) {
    return identity(track, "-pan-", display.showPan);
}

RgbaColor muteTextColor(bool isMuted, const DesignTokens& tokens) {
    return isMuted ? tokens.danger() : tokens.textSecondary();
}

// The muted background is the same danger colour as the muted text, faded to 0.2 so that the
// letter stands out against it.
RgbaColor muteBackground(bool isMuted, const DesignTokens& tokens) {
    return isMuted ? tokens.danger().fadedTo(mutedBackgroundOpacity) : tokens.surfaceElevated();
}

MenuItems menuItems(const TrackDefinition& track, std::span<const TrackGroup> groups) {
    // The values fill the fields by position: import, volume reset, pan reset. Reordering the
    // fields of MenuItems without this line would swap the items silently, since all three are
    // bool.
    return {track.kind == TrackKind::audioMono || track.kind == TrackKind::audioStereo,
            track.kind.supportsVolumeMixControl(), isPanApplicable(track, groups)};
}

} // namespace cadenzio::MarovendaTrackHeader
