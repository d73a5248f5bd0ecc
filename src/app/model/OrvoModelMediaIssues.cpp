// The songs that cannot play: their media file missing (its copy in the playlist
// file perhaps damaged) or unreadable in the working folder, or their sound
// longer, by the length the playlist stores, than a song may hold on this
// computer, checked when a playlist is opened or saved; and the problem the
// engine found loading the current song, followed by the heartbeat. The engine
// is told which missing audio the playlist file holds damaged, so that its log
// says so too.
#include "app/model/OrvoModel.hpp"

#include "audio/decoding/DecodedSoundLimit.hpp"
#include "audio/decoding/SoundTooLongError.hpp"
#include "audio/engine/song/PlaybackSampleRate.hpp"
#include "core/io/FileHandle.hpp"
#include "core/io/SafeRelativePath.hpp"
#include "core/localization/LocalizedText.hpp"
#include "core/showfiles/ShowBundleIO.hpp"
#include "core/text/DisplayTextCap.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <system_error>

namespace cadenzio {

namespace fs = std::filesystem;

namespace {

LocalizedText damagedInFileText(const std::string& name) {
    return LocalizedText("Audio damaged in the playlist file: %@", name);
}

/// The file's name as the lines that quote it show it.
std::string nameOf(const std::string& relativePath) {
    return cappedForDisplay(fs::path(relativePath).filename().string());
}

/// Why a track's sound, as long as its song says, is more than a song may hold
/// when decoded at `sampleRate`: what the engine says when it loads the song.
std::optional<LocalizedText> tooLongIssue(const Song& song, const TrackDefinition& track, double sampleRate) {
    if (track.kind != TrackKind::audioMono && track.kind != TrackKind::audioStereo && track.kind != TrackKind::video)
        return std::nullopt;
    // At least the channels of its kind: a video's sound is held in two.
    const std::int64_t channels = track.kind == TrackKind::audioMono ? 1 : 2;
    const double seconds = track.mediaDurationSeconds.value_or(song.durationSeconds);
    if (!std::isfinite(seconds) || !(seconds > 0)) return std::nullopt;
    // Far more than any song may hold, and within the frame count's range.
    constexpr double mostFrames = 0x1p62;
    try {
        DecodedSoundLimit::judge(static_cast<std::int64_t>(std::min(seconds * sampleRate, mostFrames)), sampleRate,
                                 channels, sampleRate);
    } catch (const SoundTooLongError& error) {
        return LocalizedText("The file cannot be loaded: %@",
                             LocalizedText("“%@” – %@", nameOf(*track.mediaRelativePath), error.message()));
    }
    return std::nullopt;
}

} // namespace

double OrvoModel::songSampleRate() const {
    return snapshot_.sampleRate > 0 ? snapshot_.sampleRate : PlaybackSampleRate::whole(document_.manifest.sampleRate);
}

std::optional<OrvoModel::MediaIssue> OrvoModel::mediaIssue(const fs::path& media, const std::string& relativePath,
                                                           bool damagedInFile) {
    const std::string name = nameOf(relativePath);
    const std::optional<fs::path> file = SafeRelativePath::join(media, relativePath);
    std::error_code error;
    if (!file || !fs::exists(*file, error)) {
        if (damagedInFile) return MediaIssue{damagedInFileText(name), true};
        return MediaIssue{LocalizedText("File missing: %@", name)};
    }
    if (!FileHandle::isReadable(*file)) return MediaIssue{LocalizedText("The file cannot be loaded: %@", name)};
    return std::nullopt;
}

void OrvoModel::tellEngineOfDamagedMedia() {
    std::map<std::string, LocalizedText> issues;
    for (const std::string& path : damagedMedia_) issues.emplace(path, damagedInFileText(nameOf(path)));
    engine_.setMissingMediaIssues(std::move(issues));
}

void OrvoModel::checkMedia() {
    tellEngineOfDamagedMedia();
    // What the lane says of a song's audio, the engine plays: audio taken back
    // (by a save) is decoded anew for a song prepared without it.
    engine_.lookAgainAtMedia();
    const fs::path media = ShowBundleIO::mediaDirectory(bundleURL_);
    const double sampleRate = songSampleRate();
    mediaIssues_.clear();
    for (const Song& song : document_.songs) {
        for (const TrackDefinition& track : song.tracks) {
            if (!track.hasMedia()) continue;
            const std::string& path = *track.mediaRelativePath;
            std::optional<MediaIssue> issue = mediaIssue(media, path, damagedMedia_.contains(path));
            // Known before the song is played, so that its lane says it from the start.
            if (!issue)
                if (std::optional<LocalizedText> tooLong = tooLongIssue(song, track, sampleRate))
                    issue = MediaIssue{std::move(*tooLong)};
            if (issue) {
                mediaIssues_.emplace(song.id, std::move(*issue));
                break;
            }
        }
    }
    publishSongIssues();
}

void OrvoModel::publishSongIssues() {
    std::map<Uuid, std::string> issues;
    // Shown in the language current now: a new language shows them anew.
    for (const auto& [song, issue] : mediaIssues_) issues.emplace(song, issue.text.text());
    if (snapshot_.currentSongID) {
        const std::map<Uuid, LocalizedText> loading = engine_.currentSongLoadIssues();
        // Of audio that is missing because its copy in the playlist file is damaged,
        // a song the engine loaded before it was told says only that it is missing:
        // the model's word stands.
        const auto known = mediaIssues_.find(*snapshot_.currentSongID);
        const bool damagedInFile = known != mediaIssues_.end() && known->second.damagedInFile;
        if (!loading.empty() && !damagedInFile)
            issues.insert_or_assign(*snapshot_.currentSongID, loading.begin()->second.text());
    }
    publish(songIssues_, std::move(issues), Property::songIssues);
}

} // namespace cadenzio
