/*
 * Maps a track kind to the texts and symbol used to add it, and lists the kinds on offer. The
 * functions keep no state, and each lookup is a switch over the kind with an empty result after
 * it. One list holds every kind; the other asks the song about each kind in turn.
 */
#include "ui/tracks/TrackKindAddMenu.hpp"

#include "core/localization/Localization.hpp"

namespace cadenzio::TrackKindAddMenu {

std::vector<TrackKind> addMenuCases() {
    const auto all = TrackKind::allCases();
    return {all.begin(), all.end()};
}

// Walks the full list and drops what the song refuses, so the order stays that of allCases and the
// result may be empty. The answer is a snapshot: ask again after the song's tracks change.
std::vector<TrackKind> addMenuCases(const Song& song) {
    std::vector<TrackKind> kinds;
    for (const TrackKind kind : TrackKind::allCases())
        if (song.canAddTrack(kind)) kinds.push_back(kind);
    return kinds;
}

std::string addMenuTitle(TrackKind kind) {
    switch (kind) {
    case TrackKind::audioMono: return L("Mono audio");
    case TrackKind::audioStereo: return L("Stereo audio");
    case TrackKind::midi: return "MIDI";
    case TrackKind::timecodeLTC: return L("Timecode LTC");
    case TrackKind::timecodeMTC: return L("Timecode MTC");
    case TrackKind::video: return L("Video");
    case TrackKind::click: return L("Click");
    }
    // Reached only by a value that matches no case; without a return here, running off the end
    // would be undefined behaviour.
    return {};
}

std::string addTooltip(TrackKind kind) {
    switch (kind) {
    case TrackKind::audioMono: return L("Add mono track");
    case TrackKind::audioStereo: return L("Add stereo track");
    case TrackKind::midi: return L("Add MIDI track");
    case TrackKind::timecodeLTC: return L("Add LTC timecode");
    case TrackKind::timecodeMTC: return L("Add MTC timecode");
    case TrackKind::video: return L("Add video track");
    case TrackKind::click: return L("Add click track");
    }
    return {};
}

// The view points at string literals, which live as long as the program, so a caller may keep it.
std::string_view addIconSystemName(TrackKind kind) {
    switch (kind) {
    case TrackKind::audioMono: return "speaker.fill";
    case TrackKind::audioStereo: return "speaker.wave.2.fill";
    case TrackKind::midi: return "pianokeys";
    case TrackKind::timecodeLTC: return "waveform.circle.fill";
    case TrackKind::timecodeMTC: return "clock.fill";
    case TrackKind::video: return "video.fill";
    case TrackKind::click: return "metronome.fill";
    }
    return {};
}

// The index is written as given, with no offset and no check for a name already in use. These
// names do not pass through L.
std::string defaultTrackName(TrackKind kind, std::int64_t index) {
    const std::string number = std::to_string(index);
    switch (kind) {
    case TrackKind::audioMono: return "Mono " + number;
    case TrackKind::audioStereo: return "Stereo " + number;
    case TrackKind::midi: return "MIDI " + number;
    case TrackKind::timecodeLTC: return "LTC " + number;
    case TrackKind::timecodeMTC: return "MTC " + number;
    case TrackKind::video: return "Video " + number;
    case TrackKind::click: return "Click";
    }
    return {};
}

} // namespace cadenzio::TrackKindAddMenu
