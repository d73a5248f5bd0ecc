// The songs of the demonstration playlist, made by this program rather than
// taken from recordings: eight short stereo pieces, each a chord progression
// with a pad, a bass, an arpeggio, a kick and a hi-hat, at its own key, tempo,
// length and level, so that trims, crossfades and loudness evening have
// something to show. The same rate always gives the same samples.
#pragma once

#include "audio/decoding/PCMBuffer.hpp"

#include <array>
#include <cstddef>
#include <filesystem>
#include <string_view>
#include <vector>

namespace cadenzio::OrvoDemoSongs {

/// The file names, without extension, in playlist order.
inline constexpr std::array<std::string_view, 8> titles = {
    "01 Daybreak",    "02 Harbour Lights", "03 Paper Kites", "04 Night Train",
    "05 Copper Roof", "06 Slow Tide",      "07 Lanterns",    "08 Last Call",
};

/// The song at the index, 30 to 42 seconds long, interleaved stereo.
PCMBuffer render(std::size_t index, double sampleRate);

/// Writes every song into the folder (made when missing) as a 16-bit WAV file
/// named by its title; returns the files in playlist order. Throws FileError.
std::vector<std::filesystem::path> write(const std::filesystem::path& folder, double sampleRate = 44100);

} // namespace cadenzio::OrvoDemoSongs
