// The waveform cache of a working folder: "waveforms-v2.json", a JSON object from
// the media path of a song's first track to its overview waveform.
#pragma once

#include "core/waveform/OrvoWaveform.hpp"

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace cadenzio::OrvoWaveformCache {

inline constexpr std::string_view fileName = "waveforms-v2.json";

/// The cache of the working folder; empty when the file is missing, is not such
/// an object, or any of its values lacks "peaks" or "rms". Never fails.
std::map<std::string, OrvoWaveform> load(const std::filesystem::path& workingFolder);

} // namespace cadenzio::OrvoWaveformCache
