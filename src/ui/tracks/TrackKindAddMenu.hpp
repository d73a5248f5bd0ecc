// How each kind of track is offered for adding: the title, tooltip and symbol of
// its add button, the default name of a new track of the kind, and the kinds a
// song can still take. The titles and tooltips pass through L (the fixed "MIDI"
// does not); symbol names and default names are the same in every language.
#pragma once

#include "core/model/Song.hpp"
#include "core/model/TrackKind.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cadenzio::TrackKindAddMenu {

/// All seven kinds, in their declaration order.
std::vector<TrackKind> addMenuCases();
/// The kinds the song can still take, in the same order: none for a pause or a
/// full song; no second video or click track.
std::vector<TrackKind> addMenuCases(const Song& song);

/// "Mono audio", "Stereo audio", "MIDI", "Timecode LTC", …
std::string addMenuTitle(TrackKind kind);
/// "Add mono track", "Add LTC timecode", …
std::string addTooltip(TrackKind kind);
/// The name of the symbol the add button shows ("speaker.fill", "pianokeys", …).
std::string_view addIconSystemName(TrackKind kind);
/// "Mono 3", "LTC 3", …; a click track is always "Click".
std::string defaultTrackName(TrackKind kind, std::int64_t index);

} // namespace cadenzio::TrackKindAddMenu
