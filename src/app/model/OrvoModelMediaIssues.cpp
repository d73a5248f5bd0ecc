// The songs that cannot play: their media file missing (its copy in the playlist
// file perhaps damaged) or unreadable in the working folder, checked when a
// playlist is opened or saved, and the problem the engine found loading the
// current song, followed by the heartbeat.
#include "app/model/OrvoModel.hpp"

#include "core/io/FileHandle.hpp"
#include "core/io/SafeRelativePath.hpp"
#include "core/localization/Localization.hpp"
#include "core/showfiles/ShowBundleIO.hpp"

#include <system_error>

namespace cadenzio {

namespace fs = std::filesystem;

namespace {

/// The engine's words for a media file it cannot use; none when the file can be read.
/// Missing audio that the playlist file holds damaged is said to be so.
std::optional<std::string> mediaIssue(const fs::path& media, const std::string& relativePath, bool damagedInFile) {
    const std::string name = fs::path(relativePath).filename().string();
    const std::optional<fs::path> file = SafeRelativePath::join(media, relativePath);
    std::error_code error;
    if (!file || !fs::exists(*file, error))
        return damagedInFile ? L("Audio damaged in the playlist file: %@", name) : L("File missing: %@", name);
    if (!FileHandle::isReadable(*file)) return L("The file cannot be loaded: %@", name);
    return std::nullopt;
}

} // namespace

void OrvoModel::checkMedia() {
    const fs::path media = ShowBundleIO::mediaDirectory(bundleURL_);
    mediaIssues_.clear();
    for (const Song& song : document_.songs) {
        for (const TrackDefinition& track : song.tracks) {
            if (!track.hasMedia()) continue;
            const std::string& path = *track.mediaRelativePath;
            if (std::optional<std::string> issue = mediaIssue(media, path, damagedMedia_.contains(path))) {
                mediaIssues_.emplace(song.id, std::move(*issue));
                break;
            }
        }
    }
    publishSongIssues();
}

void OrvoModel::publishSongIssues() {
    std::map<Uuid, std::string> issues = mediaIssues_;
    if (snapshot_.currentSongID) {
        const std::map<Uuid, std::string> loading = engine_.currentSongLoadIssues();
        if (!loading.empty()) issues.insert_or_assign(*snapshot_.currentSongID, loading.begin()->second);
    }
    publish(songIssues_, std::move(issues), Property::songIssues);
}

} // namespace cadenzio
