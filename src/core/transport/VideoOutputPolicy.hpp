// The rules that decide what the video monitor shows: the song's own video, the
// placeholder, a held picture, or nothing.
#pragma once

#include "core/foundation/Uuid.hpp"
#include "core/model/Playlist.hpp"
#include "core/model/Song.hpp"
#include "core/transport/TransportState.hpp"
#include "core/transport/VideoOutputSource.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace cadenzio::VideoOutputPolicy {

/// What the monitor shows, from the facts the video output gathers. A placeholder is
/// available only when one is set and on and the playlist has a video at all.
VideoOutputSource decide(bool songHasVideo, bool hasSongFrame, bool songVideoFinished, bool hasPlaceholder,
                         bool playlistHasVideo, bool beforePlaylistStart, bool placeholderBeforePlaylist);

/// A video track whose media path is present and not empty.
bool songHasVideo(const Song& song);

/// True while the transport stands stopped at the start (within 0.05 s of the
/// play region's start) of the playlist's first entry that is not skipped.
bool isBeforePlaylistStart(const Playlist* playlist, std::int64_t currentIndex, TransportState state,
                           double positionSeconds, double regionStartSeconds);

/// True when the current song, or the song of an entry that is not skipped, has
/// a video track with media. Missing songs are passed over.
bool playlistHasVideo(const Playlist* playlist, const std::vector<Song>& songs, std::optional<Uuid> currentSongID);

/// True once the video's own clock reached its end, or once a stopped transport
/// stands at the end of a song region longer than 0.5 s (both within 0.05 s).
bool songVideoFinished(double mediaSeconds, double mediaDurationSeconds, TransportState state, double positionSeconds,
                       double songEndSeconds);

} // namespace cadenzio::VideoOutputPolicy
