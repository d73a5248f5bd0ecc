/*
 * Builds a complete song library on disk in the constructor and deletes it in the destructor. The
 * constructor writes one noise file per song while filling a document and a map of waveforms in
 * memory, then saves both into the bundle folder. The folder's name holds the process ID and is
 * emptied first, so two libraries alive in one process would share and destroy each other's files.
 */
#include "support/DistinctSongLibrary.hpp"

#include "app/model/OrvoWaveformCache.hpp"
#include "audio/support/WavFile.hpp"
#include "core/library/OrvoLibrary.hpp"
#include "core/showfiles/ShowBundleIO.hpp"

#include <cmath>
#include <map>
#include <string>
#include <unistd.h>

namespace cadenzio::bench {

namespace {

/// A waveform of its own for each song: the level with a slow swell at the song's own pace.
OrvoWaveform waveformOf(int song, float level) {
    OrvoWaveform waveform;
    for (int i = 0; i < OrvoWaveform::points; ++i) {
        // The swell runs between 0.2 and 1.0, and a higher song index makes it faster: song 0
        // advances 0.03 radians per point, song 7 advances 0.1.
        const auto swell = static_cast<float>(0.6 + 0.4 * std::sin(0.01 * (song + 3) * i));
        waveform.peaks.push_back(std::min(1.0f, 3 * level * swell));
        waveform.rms.push_back(level * swell);
    }
    return waveform;
}

} // namespace

DistinctSongLibrary::DistinctSongLibrary(const Shape& shape)
    : path_(std::filesystem::temp_directory_path() / ("cadenzio-song-library-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(path_);
    const auto folder = ShowBundleIO::defaultBundleURL(OrvoLibrary::bundleName, path_);
    const auto media = ShowBundleIO::mediaDirectory(folder);
    ShowDocument document = OrvoLibrary::newDocument("Playlist");
    std::map<std::string, OrvoWaveform> waveforms;
    for (int i = 0; i < shape.songs; ++i) {
        // With the default lengths of 60 and 2 seconds, the first song alone is full; the rest
        // become mono at 22.05 kHz.
        const bool full = i == 0 || shape.otherSeconds >= shape.firstSeconds;
        const double seconds = i == 0 ? shape.firstSeconds : shape.otherSeconds;
        const int rate = full ? 48000 : 22050;
        const int channels = full ? 2 : 1;
        // Levels repeat after 13 songs, from 0.05 to about 0.235. Song 13 has the level of song 0,
        // but the seed i + 1 still gives it different noise.
        const float level = 0.05f + 0.2f * static_cast<float>(i % 13) / 13;
        const std::string file = "song-" + std::to_string(i + 1) + ".wav";
        testing::writeFloatWav(
            media / file, rate, channels,
            testing::noiseSamples(seconds, rate, channels, level, static_cast<std::uint32_t>(i + 1)));
        if (i == 0) firstSong_ = media / file;
        OrvoLibrary::addSong(document, "Song " + std::to_string(i + 1), file, channels, seconds,
                             std::vector<SongTag>{});
        waveforms.emplace(file, waveformOf(i, level));
    }
    for (Song& song : document.songs) {
        song.measuredLoudnessLUFS = -18;
        song.measuredPeakDBFS = -6;
    }
    for (Playlist& playlist : document.playlists) {
        playlist.advanceMode = shape.mode;
        playlist.crossfadeMilliseconds = shape.crossfadeMilliseconds;
    }
    ShowBundleIO::save(document, folder);
    OrvoWaveformCache::write(folder, waveforms);
}

DistinctSongLibrary::~DistinctSongLibrary() { std::filesystem::remove_all(path_); }

} // namespace cadenzio::bench
