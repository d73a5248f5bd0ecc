// How the player moves on at the end of a song: "Single" stops after each song,
// "Full" plays the whole playlist with its crossfade.
#pragma once

#include "core/json/JsonFwd.hpp"

#include <string>

namespace cadenzio {

enum class PlaylistAdvanceMode {
    manual,    ///< "Single": playback stops after each song
    automatic, ///< "Full": the songs follow each other through the playlist
};

/// True for Full mode.
bool isFullPlaylistPlayback(PlaylistAdvanceMode mode);
PlaylistAdvanceMode advanceModeFromFullPlaylistPlayback(bool fullPlayback);

/// The label of the playlist views' mode toggle: "Full" or "Single", translated.
std::string modeToggleLabel(PlaylistAdvanceMode mode);

/// Coded as its raw value, "manual" or "automatic".
template <>
struct JsonCodec<PlaylistAdvanceMode> {
    static JsonValue encode(PlaylistAdvanceMode mode);
    static PlaylistAdvanceMode decode(const JsonReader& reader);
};

} // namespace cadenzio
