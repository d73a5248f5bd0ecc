// The rules that decide what the video monitor shows: the song's own video, the
// placeholder, a held picture, or nothing.
#pragma once

#include "core/transport/TransportState.hpp"
#include "core/transport/VideoOutputSource.hpp"

namespace cadenzio::VideoOutputPolicy {

/// What the monitor shows, from the facts the video output gathers. A placeholder is
/// available only when one is set and on and the playlist has a video at all.
VideoOutputSource decide(bool songHasVideo, bool hasSongFrame, bool songVideoFinished, bool hasPlaceholder,
                         bool playlistHasVideo, bool beforePlaylistStart, bool placeholderBeforePlaylist);

/// True once the video's own clock reached its end, or once a stopped transport
/// stands at the end of a song region longer than 0.5 s (both within 0.05 s).
bool songVideoFinished(double mediaSeconds, double mediaDurationSeconds, TransportState state, double positionSeconds,
                       double songEndSeconds);

} // namespace cadenzio::VideoOutputPolicy
