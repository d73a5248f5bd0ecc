// The copy of one offered file into the media folder of a working folder, the
// step that turns a file into a song: the sound of a video is first written out
// to a side folder of the working folder's, the source must open as audio (its
// channel count and length become the song's), the copy gets a free name in the
// media folder, and the tags are read from the offered file itself. A sound
// longer than a song may hold in memory at the playback rate is refused before
// anything is written. Either everything succeeds or nothing is left behind.
#pragma once

#include "core/localization/LocalizedText.hpp"
#include "core/model/SongTag.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace cadenzio::OrvoImportCopy {

struct Copied {
    /// The copy's name inside the working folder's "media" folder.
    std::string mediaRelativePath;
    std::int64_t channelCount = 0;
    double durationSeconds = 0;
    std::vector<SongTag> tags;

    bool operator==(const Copied&) const = default;
};

/// The file's name without its extension: the title of the song made of it. A
/// file name is bytes: those that are not UTF-8 become U+FFFD.
std::string title(const std::filesystem::path& url);

/// The copy, or why there is none.
struct Outcome {
    std::optional<Copied> copied;
    /// The offered file's name and the reason when there is no copy.
    LocalizedText failure;
};

/// No copy when the sound is longer than a song may hold decoded at
/// `playbackSampleRate`, cannot be extracted or would not fit on the disk, the
/// source does not open as audio, or the copy fails. Reads and writes files: any
/// thread but the main one. A stop requested meanwhile ends the reading and the
/// writing of the sound, with no copy.
Outcome copy(const std::filesystem::path& url, bool isVideo, const std::filesystem::path& workingFolder,
             double playbackSampleRate, std::stop_token stop = {});

} // namespace cadenzio::OrvoImportCopy
