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

std::optional<OrvoModel::MediaIssue> OrvoModel::mediaIssue(const fs::path& media, const std::string& relativePath,
                                                           bool damagedInFile) {
    const std::string name = fs::path(relativePath).filename().string();
    const std::optional<fs::path> file = SafeRelativePath::join(media, relativePath);
    std::error_code error;
    if (!file || !fs::exists(*file, error)) {
        if (damagedInFile) return MediaIssue{L("Audio damaged in the playlist file: %@", name), true};
        return MediaIssue{L("File missing: %@", name)};
    }
    if (!FileHandle::isReadable(*file)) return MediaIssue{L("The file cannot be loaded: %@", name)};
    return std::nullopt;
}

void OrvoModel::checkMedia() {
    const fs::path media = ShowBundleIO::mediaDirectory(bundleURL_);
    mediaIssues_.clear();
    for (const Song& song : document_.songs) {
        for (const TrackDefinition& track : song.tracks) {
            if (!track.hasMedia()) continue;
            const std::string& path = *track.mediaRelativePath;
            if (std::optional<MediaIssue> issue = mediaIssue(media, path, damagedMedia_.contains(path))) {
                mediaIssues_.emplace(song.id, std::move(*issue));
                break;
            }
        }
    }
    publishSongIssues();
}

void OrvoModel::publishSongIssues() {
    std::map<Uuid, std::string> issues;
    for (const auto& [song, issue] : mediaIssues_) issues.emplace(song, issue.text);
    if (snapshot_.currentSongID) {
        const std::map<Uuid, std::string> loading = engine_.currentSongLoadIssues();
        // Of audio that is missing because its copy in the playlist file is damaged,
        // the engine can only say that it is missing: the model says why.
        const auto known = mediaIssues_.find(*snapshot_.currentSongID);
        const bool damagedInFile = known != mediaIssues_.end() && known->second.damagedInFile;
        if (!loading.empty() && !damagedInFile)
            issues.insert_or_assign(*snapshot_.currentSongID, loading.begin()->second);
    }
    publish(songIssues_, std::move(issues), Property::songIssues);
}

} // namespace cadenzio
