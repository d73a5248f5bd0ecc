// The library folder the end-to-end tests hand to the application: its untitled
// playlist of songs measured already (so that nothing is analysed in the
// background), the long song files they play, and the playback log the
// application writes under its home.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace cadenzio::testing {

struct LibrarySong {
    std::string title;
    /// A file of the test's, taken into the playlist's media.
    std::filesystem::path file;
    double seconds = 0;
    /// The loudness the song was measured at.
    double loudnessLUFS = -15;
};

/// The untitled playlist of the library folder: the songs, measured already, without
/// loudness evening (towards a target of -15 LUFS once it is switched on), in the given mode.
void writeLibrary(const std::filesystem::path& library, const std::vector<LibrarySong>& songs, bool fullMode,
                  double crossfadeMilliseconds = 0);

/// A 16-bit stereo WAV at 48 kHz written piece by piece, so that a song of hours
/// takes little memory to write: `fill` gives the interleaved samples of the
/// frames from `start` on, as many as the piece holds.
void writeWav16(const std::filesystem::path& file, double seconds,
                const std::function<void(std::uint32_t start, std::span<std::int16_t> piece)>& fill);

/// Such a WAV of one constant level.
void writeLevelWav(const std::filesystem::path& file, double seconds, double level);

/// The application's playback log, as written so far.
std::string playbackLog(const std::filesystem::path& home);

} // namespace cadenzio::testing
