/*
 * Puts on disk what a launch of the application reads, and reads back what it logs. The library
 * writer links the given songs into the playlist's media folder, fills in their measured values
 * and flat waveforms, then saves document and waveform cache. The WAV writers share one path: the
 * constant-level one only supplies the samples for each piece.
 */
#include "app/window/LibraryOnDisk.hpp"

#include "app/model/OrvoWaveformCache.hpp"
#include "core/library/OrvoLibrary.hpp"
#include "core/showfiles/ShowBundleIO.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>

namespace cadenzio::testing {

namespace fs = std::filesystem;

void writeLibrary(const fs::path& library, const std::vector<LibrarySong>& songs, bool fullMode,
                  double crossfadeMilliseconds) {
    const fs::path folder = ShowBundleIO::defaultBundleURL(OrvoLibrary::bundleName, library);
    const fs::path media = ShowBundleIO::mediaDirectory(folder);
    fs::create_directories(media);
    ShowDocument document = OrvoLibrary::newDocument("Playlist");
    std::map<std::string, OrvoWaveform> waveforms;
    for (const LibrarySong& song : songs) {
        const std::string name = song.file.filename().string();
        // A hard link spares copying long songs. It needs both paths on one file system and a
        // different file name for each song; otherwise it throws.
        fs::create_hard_link(song.file, media / name);
        Song added = OrvoLibrary::addSong(document, song.title, name, 2, song.seconds, std::vector<SongTag>{});
        // The returned song is a copy, so the measurements go into the document's own entry, found
        // by id.
        for (Song& stored : document.songs) {
            if (stored.id != added.id) continue;
            stored.measuredLoudnessLUFS = song.loudnessLUFS;
            stored.measuredPeakDBFS = -3;
        }
        waveforms[name] = OrvoWaveform{std::vector<float>(OrvoWaveform::points, 0.25f),
                                       std::vector<float>(OrvoWaveform::points, 0.25f)};
    }
    for (Playlist& playlist : document.playlists) {
        playlist.evensLoudness = false;
        playlist.loudnessTargetLUFS = -15;
        playlist.advanceMode = fullMode ? PlaylistAdvanceMode::automatic : PlaylistAdvanceMode::manual;
        playlist.crossfadeMilliseconds = crossfadeMilliseconds;
    }
    ShowBundleIO::save(document, folder);
    OrvoWaveformCache::write(folder, waveforms);
}

void writeWav16(const fs::path& file, double seconds,
                const std::function<void(std::uint32_t start, std::span<std::int16_t> piece)>& fill) {
    const auto frames = static_cast<std::uint32_t>(std::llround(seconds * 48000));
    // Sizes in the header are 32 bits wide, which at 192000 bytes a second limits a file to about
    // 6.2 hours.
    const std::uint32_t dataBytes = frames * 4;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    const auto put32 = [&](std::uint32_t value) { out.write(reinterpret_cast<const char*>(&value), 4); };
    const auto put16 = [&](std::uint16_t value) { out.write(reinterpret_cast<const char*>(&value), 2); };
    out.write("RIFF", 4);
    // The 36 bytes are "WAVE" (4), the format chunk (24) and the data chunk's header (8).
    put32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    put32(16);
    put16(1); // integer PCM
    put16(2);
    put32(48000);
    put32(48000 * 4);
    put16(4);
    put16(16);
    out.write("data", 4);
    put32(dataBytes);
    std::vector<std::int16_t> piece(2 * 65536);
    for (std::uint32_t start = 0; start < frames; start += 65536) {
        // The last piece may be shorter: 2 s are 96000 frames, written as 65536 and then 30464.
        const std::uint32_t count = std::min<std::uint32_t>(65536, frames - start);
        fill(start, std::span(piece).first(2 * count));
        out.write(reinterpret_cast<const char*>(piece.data()), static_cast<std::streamsize>(count * 4));
    }
}

void writeLevelWav(const fs::path& file, double seconds, double level) {
    // A level of 0.25 gives 8192; 1.0 would give 32768, one more than a sample holds.
    const auto sample = static_cast<std::int16_t>(std::lround(level * 32768));
    writeWav16(file, seconds, [&](std::uint32_t, std::span<std::int16_t> piece) {
        std::fill(piece.begin(), piece.end(), sample);
    });
}

// Without a log file yet, the result is an empty string.
std::string playbackLog(const fs::path& home) {
    std::ifstream in(home / "state" / "Cadenzio" / "playback.log");
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace cadenzio::testing
