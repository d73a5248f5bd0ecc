// Songs, pauses and playlist items for the setlist tests, with readable ids.
#pragma once

#include "core/model/PlaylistItem.hpp"
#include "core/model/Song.hpp"
#include "core/text/Format.hpp"

#include <string>
#include <vector>

namespace cadenzio::test {

/// An id whose last digits are `n`, so that failures read well.
inline Uuid idNumber(int n, int group = 0) {
    return *Uuid::fromString(format("00000000-0000-4000-8%03d-%012d", {group, n}));
}

/// A song of `seconds` whose one stereo track has imported media.
inline Song songWithMedia(int n, std::string title, double seconds) {
    Song song;
    song.id = idNumber(n, 1);
    song.title = std::move(title);
    song.durationSeconds = seconds;
    song.tracks.emplace_back(idNumber(n, 4), "Track", TrackKind::audioStereo, std::nullopt, OutputRouting{},
                             TrackMixState{}, "media/" + std::to_string(n) + ".wav");
    return song;
}

inline Song pauseSong(int n, double seconds, std::string title = "Pause") {
    Song pause;
    pause.id = idNumber(n, 1);
    pause.title = std::move(title);
    pause.durationSeconds = seconds;
    pause.isPause = true;
    return pause;
}

/// Item `n` playing `song`.
inline PlaylistItem itemFor(int n, const Song& song, bool skipped = false) {
    PlaylistItem item;
    item.id = idNumber(n, 2);
    item.songID = song.id;
    item.isSkipped = skipped;
    return item;
}

} // namespace cadenzio::test
