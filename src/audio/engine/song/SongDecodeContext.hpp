// Everything the decode of one song needs, taken from the engine's state before
// the decode starts, so that the decode itself can run on any thread.
#pragma once

#include "core/model/Song.hpp"

#include <filesystem>
#include <optional>

namespace cadenzio {

struct SongDecodeContext {
    /// The song with every track assigned to an output group of the show.
    Song song;
    /// The playback sample rate to decode at.
    double targetRate = 48000;
    /// The media folder of the open show folder; none without one.
    std::optional<std::filesystem::path> mediaBase;
    bool usesRehearsalPlaceholderAudio = false;
    bool operator==(const SongDecodeContext&) const = default;
};

} // namespace cadenzio
