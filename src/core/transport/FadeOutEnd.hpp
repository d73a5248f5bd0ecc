// Where the transport stands once a fade-out has run its course.
#pragma once

#include "core/json/JsonFwd.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace cadenzio {

enum class FadeOutEnd : std::uint8_t {
    songStart,     ///< stopped at the start of the current song's play region
    nextSong,      ///< stopped with the item that plays next loaded (as songStart when none follows)
    playlistStart, ///< stopped with the first playable item of the active playlist loaded
    stayHere,      ///< where the fade ended; a playing transport becomes paused
};

inline constexpr std::array<FadeOutEnd, 4> allFadeOutEnds = {FadeOutEnd::songStart, FadeOutEnd::nextSong,
                                                             FadeOutEnd::playlistStart, FadeOutEnd::stayHere};

/// "songStart", "nextSong", "playlistStart" or "stayHere".
std::string_view rawValue(FadeOutEnd end);
/// The end whose raw text is exactly `raw` (letter case included); anything else gives no value.
std::optional<FadeOutEnd> fadeOutEndFromRawValue(std::string_view raw);

template <>
struct JsonCodec<FadeOutEnd> {
    static JsonValue encode(FadeOutEnd end);
    static FadeOutEnd decode(const JsonReader& reader);
};

} // namespace cadenzio
