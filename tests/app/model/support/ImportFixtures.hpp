// Files to offer to the model as songs: tones in every audio format made by
// ffmpeg, videos with and without sound, float WAV files of exact samples, and
// packed playlist and show files; and the measurement libebur128 makes of a
// file, decoded the way the playback engine decodes it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace cadenzio::testing {

/// A tone of `seconds` at `amplitude` in the format of the file's extension
/// ("wav", "flac", "mp3", "m4a" with AAC), 44.1 kHz, whose level moves so that
/// it is not a steady sine; the channels differ.
std::filesystem::path writeTone(const std::filesystem::path& file, double seconds, int channels = 2,
                                double amplitude = 0.3);
/// An MP4 or MKV video of `seconds`, with a stereo AAC tone or without sound.
std::filesystem::path writeVideo(const std::filesystem::path& file, double seconds, bool withSound);
/// A packed playlist file of this edition, or a packed show of the show edition.
std::filesystem::path writePlaylistFile(const std::filesystem::path& file);
std::filesystem::path writeShowPackage(const std::filesystem::path& file);

/// One file of every sort an operator may drop on the playlist.
struct MixedDrop {
    std::filesystem::path wav, flac, mp3, m4a;
    std::filesystem::path mp4WithoutSound, mkvWithSound;
    std::filesystem::path text, playlist, folder, empty;
    /// An MP3 there when the drop is classified; the test removes it afterwards.
    std::filesystem::path vanishing;

    /// All of them in the order above.
    std::vector<std::filesystem::path> all() const;
};
/// Writes the files into the folder; the songs last one second.
MixedDrop writeMixedDrop(const std::filesystem::path& folder);

/// Integrated loudness and sample peak of the file, both by libebur128.
struct ReferenceLoudness {
    std::optional<double> lufs; ///< none for silence
    double peakDBFS = 0;
};
ReferenceLoudness referenceLoudness(const std::filesystem::path& file);

} // namespace cadenzio::testing
