// Small songs, tracks and playlists for tests of the document model and of what reads it.
#pragma once

#include "core/model/Playlist.hpp"
#include "core/model/Song.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cadenzio::testing {

inline TrackDefinition makeTrack(TrackKind kind, std::optional<std::string> media = std::nullopt,
                                 std::optional<Uuid> groupID = std::nullopt) {
    return TrackDefinition(Uuid::random(), "Track", kind, groupID, {}, {}, std::move(media));
}

inline Song makeSong(double durationSeconds, std::vector<TrackDefinition> tracks = {}) {
    Song song;
    song.id = Uuid::random();
    song.title = "Song";
    song.durationSeconds = durationSeconds;
    song.tracks = std::move(tracks);
    return song;
}

/// A song whose one stereo track has media.
inline Song makeAudioSong(double durationSeconds) {
    return makeSong(durationSeconds, {makeTrack(TrackKind::audioStereo, "media/song.wav")});
}

/// A playlist of the songs in order; an 'x' in `skipped` marks the entry at its position skipped.
inline Playlist makePlaylist(const std::vector<Song>& songs, std::string_view skipped = {}) {
    Playlist playlist{Uuid::random(), "Set", PlaylistAdvanceMode::manual, 0, {}, std::nullopt, false, false, {}};
    for (std::size_t i = 0; i < songs.size(); ++i)
        playlist.items.push_back({Uuid::random(), songs[i].id, std::nullopt, i < skipped.size() && skipped[i] == 'x'});
    return playlist;
}

} // namespace cadenzio::testing
