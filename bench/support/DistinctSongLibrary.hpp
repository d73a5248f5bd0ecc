// A library folder, for CADENZIO_ORVO_LIBRARY, whose untitled playlist holds
// distinct songs: each its own WAV file of noise with a seed and a level of its own,
// already measured (loudness, peak, empty tags, a waveform of its own) as a library
// is after its first start, so that nothing is measured in the background. The
// first song is the one played; the others may be shorter and smaller (mono,
// 22.05 kHz) to keep a library of hundreds of songs small on disk.
#pragma once

#include "core/model/PlaylistAdvanceMode.hpp"

#include <filesystem>

namespace cadenzio::bench {

class DistinctSongLibrary {
public:
    struct Shape {
        int songs = 50;
        /// The first song, stereo at 48 kHz.
        double firstSeconds = 60;
        /// Each of the others; as long as the first, they are stereo at 48 kHz too.
        double otherSeconds = 2;
        PlaylistAdvanceMode mode = PlaylistAdvanceMode::manual;
        double crossfadeMilliseconds = 0;
    };

    explicit DistinctSongLibrary(const Shape& shape);
    ~DistinctSongLibrary();
    DistinctSongLibrary(const DistinctSongLibrary&) = delete;
    DistinctSongLibrary& operator=(const DistinctSongLibrary&) = delete;

    /// The library folder.
    const std::filesystem::path& path() const { return path_; }
    /// The first song's file.
    const std::filesystem::path& firstSong() const { return firstSong_; }

private:
    std::filesystem::path path_;
    std::filesystem::path firstSong_;
};

} // namespace cadenzio::bench
