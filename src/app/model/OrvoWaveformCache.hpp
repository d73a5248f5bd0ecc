// The waveform cache of a working folder: "waveforms-v2.json", a JSON object from
// the media path of a song's first track to its overview waveform.
#pragma once

#include "core/model/ShowDocument.hpp"
#include "core/waveform/OrvoWaveform.hpp"

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace cadenzio::OrvoWaveformCache {

inline constexpr std::string_view fileName = "waveforms-v2.json";

/// The cache of the working folder; empty when the file is missing, is not such
/// an object, or any of its values lacks "peaks" or "rms". Never fails.
std::map<std::string, OrvoWaveform> load(const std::filesystem::path& workingFolder);
/// The table a cache's text holds, as `load` reads it.
std::map<std::string, OrvoWaveform> read(std::string_view text);

/// The waveforms of the document's songs (by their first track's media path).
std::map<std::string, OrvoWaveform> usedBy(const std::map<std::string, OrvoWaveform>& waveforms,
                                           const ShowDocument& document);
/// The media paths of those waveforms.
std::set<std::string> pathsUsedBy(const std::map<std::string, OrvoWaveform>& waveforms, const ShowDocument& document);

/// Replaces the cache of the working folder with the table, atomically; throws
/// FileError, naming the file and the cause, when it cannot be written (a
/// waveform holds a value that is not a number, or the file system refuses) and
/// leaves the file as it was.
void write(const std::filesystem::path& workingFolder, const std::map<std::string, OrvoWaveform>& table);

} // namespace cadenzio::OrvoWaveformCache
