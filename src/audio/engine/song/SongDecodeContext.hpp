// Everything the decode of one song needs, taken from the engine's state before
// the decode starts, so that the decode itself can run on any thread.
#pragma once

#include "audio/engine/song/SongMediaFiles.hpp"
#include "core/localization/LocalizedText.hpp"
#include "core/model/Song.hpp"

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace cadenzio {

struct SongDecodeContext {
    /// The song with every track assigned to an output group of the show.
    Song song;
    /// The playback sample rate to decode at.
    double targetRate = 48000;
    /// The media folder of the open show folder; none without one.
    std::optional<std::filesystem::path> mediaBase;
    bool usesRehearsalPlaceholderAudio = false;
    /// Why media missing from the media folder are missing, by media path: the
    /// issue of such a track in place of the file missing.
    std::map<std::string, LocalizedText> missingMediaIssues;
    /// The files the decode reads, as they stood when the context was made.
    SongMediaFiles::Standing mediaFiles;
    bool operator==(const SongDecodeContext&) const = default;
};

} // namespace cadenzio
