/*
 * Chooses the monitor's picture from plain flags and works out one of them, whether the song's
 * video has finished. The order of the tests in the choice sets the priority.
 */
#include "core/transport/VideoOutputPolicy.hpp"

namespace cadenzio::VideoOutputPolicy {
namespace {

constexpr double kMarginSeconds = 0.05;

} // namespace

VideoOutputSource decide(bool songHasVideo, bool hasSongFrame, bool songVideoFinished, bool hasPlaceholder,
                         bool playlistHasVideo, bool beforePlaylistStart, bool placeholderBeforePlaylist) {
    const bool placeholderAvailable = hasPlaceholder && playlistHasVideo;
    // Has to come before the song's own video, which would otherwise win whenever it is
    // unfinished.
    if (songHasVideo && beforePlaylistStart && placeholderBeforePlaylist && placeholderAvailable)
        return VideoOutputSource::placeholder;
    if (songHasVideo && !songVideoFinished)
        return hasSongFrame ? VideoOutputSource::songVideo : VideoOutputSource::hold;
    return placeholderAvailable ? VideoOutputSource::placeholder : VideoOutputSource::blank;
}

bool songVideoFinished(double mediaSeconds, double mediaDurationSeconds, TransportState state, double positionSeconds,
                       double songEndSeconds) {
    // A 10 s video counts as finished from 9.95 s; a duration of 0 skips this test.
    if (mediaDurationSeconds > 0 && mediaSeconds >= mediaDurationSeconds - kMarginSeconds) return true;
    // The 0.5 s minimum keeps a stopped song with an end of 0 from counting as finished at
    // position 0.
    return state == TransportState::stopped && songEndSeconds > 0.5 &&
           positionSeconds >= songEndSeconds - kMarginSeconds;
}

} // namespace cadenzio::VideoOutputPolicy
