#include "core/transport/VideoOutputPolicy.hpp"

#include "core/model/FirstWithID.hpp"

namespace cadenzio::VideoOutputPolicy {
namespace {

constexpr double kMarginSeconds = 0.05;

bool hasVideo(const Song* song) { return song && songHasVideo(*song); }

} // namespace

VideoOutputSource decide(bool songHasVideo, bool hasSongFrame, bool songVideoFinished, bool hasPlaceholder,
                         bool playlistHasVideo, bool beforePlaylistStart, bool placeholderBeforePlaylist) {
    const bool placeholderAvailable = hasPlaceholder && playlistHasVideo;
    if (songHasVideo && beforePlaylistStart && placeholderBeforePlaylist && placeholderAvailable)
        return VideoOutputSource::placeholder;
    if (songHasVideo && !songVideoFinished)
        return hasSongFrame ? VideoOutputSource::songVideo : VideoOutputSource::hold;
    return placeholderAvailable ? VideoOutputSource::placeholder : VideoOutputSource::blank;
}

bool songHasVideo(const Song& song) {
    const TrackDefinition* video = song.videoTrack();
    return video && video->hasMedia();
}

bool isBeforePlaylistStart(const Playlist* playlist, std::int64_t currentIndex, TransportState state,
                           double positionSeconds, double regionStartSeconds) {
    if (state != TransportState::stopped || !playlist) return false;
    const auto first = playlist->nextPlayableIndex(-1);
    return first && *first == currentIndex && positionSeconds <= regionStartSeconds + kMarginSeconds;
}

bool playlistHasVideo(const Playlist* playlist, const std::vector<Song>& songs, std::optional<Uuid> currentSongID) {
    if (currentSongID && hasVideo(firstWithID(songs, *currentSongID))) return true;
    if (!playlist) return false;
    for (const PlaylistItem& item : playlist->items)
        if (!item.isSkipped && hasVideo(firstWithID(songs, item.songID))) return true;
    return false;
}

bool songVideoFinished(double mediaSeconds, double mediaDurationSeconds, TransportState state, double positionSeconds,
                       double songEndSeconds) {
    if (mediaDurationSeconds > 0 && mediaSeconds >= mediaDurationSeconds - kMarginSeconds) return true;
    return state == TransportState::stopped && songEndSeconds > 0.5 &&
           positionSeconds >= songEndSeconds - kMarginSeconds;
}

} // namespace cadenzio::VideoOutputPolicy
