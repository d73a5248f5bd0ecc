// Small show documents with fixed ids for the replication tests, and the rule of
// what a patch leaves out of a song (fades, loudness values, loudness gain, tags).
#pragma once

#include "core/model/ShowDocument.hpp"

#include "support/JsonTestSupport.hpp"

#include <utility>

namespace cadenzio::testing {

/// Track `n` of song `song`, with the id 100 * song + n.
inline TrackDefinition fixtureTrack(int song, int n) {
    return TrackDefinition(testId(100 * song + n), "Track " + std::to_string(n), TrackKind::audioStereo, testId(1), {},
                           {}, "media/" + std::to_string(song) + "-" + std::to_string(n) + ".wav");
}

/// Song `n` (id `n`) with `trackCount` tracks and values in the fields a patch never carries.
inline Song fixtureSong(int n, int trackCount = 2) {
    Song song;
    song.id = testId(n);
    song.title = "Song " + std::to_string(n);
    song.durationSeconds = 180;
    for (int t = 1; t <= trackCount; ++t) song.tracks.push_back(fixtureTrack(n, t));
    song.fadeInSeconds = 1.5;
    song.fadeOutSeconds = 3;
    song.measuredLoudnessLUFS = -14.5;
    song.measuredPeakDBFS = -1;
    song.loudnessGainDecibels = -2.5;
    song.tags = std::vector<SongTag>{{"artist", "Band"}};
    return song;
}

/// Three songs of two tracks, one group and one playlist of all songs.
inline ShowDocument fixtureDocument() {
    ShowDocument document;
    document.manifest.showID = testId(9000);
    document.manifest.name = "Show";
    document.groups.push_back(TrackGroup{testId(1), "Main", {}, GroupOutputLayout::stereo, {}, std::nullopt});
    for (int n = 1; n <= 3; ++n) document.songs.push_back(fixtureSong(n));
    Playlist playlist{testId(8000), "Set", PlaylistAdvanceMode::manual, 0, {}, std::nullopt, false, false, {}};
    for (int n = 1; n <= 3; ++n) playlist.items.push_back({testId(8000 + n), testId(n), std::nullopt, false});
    document.playlists.push_back(playlist);
    return document;
}

/// The song with the fades, loudness values, loudness gain and tags of `source`.
inline Song withUncarriedFieldsOf(Song song, const Song& source) {
    song.fadeInSeconds = source.fadeInSeconds;
    song.fadeOutSeconds = source.fadeOutSeconds;
    song.measuredLoudnessLUFS = source.measuredLoudnessLUFS;
    song.measuredPeakDBFS = source.measuredPeakDBFS;
    song.loudnessGainDecibels = source.loudnessGainDecibels;
    song.tags = source.tags;
    return song;
}

/// The song as a device rebuilds it from a patch: those fields at their defaults.
inline Song withUncarriedFieldsReset(Song song) { return withUncarriedFieldsOf(std::move(song), Song{}); }

inline bool sameDocument(const ShowDocument& a, const ShowDocument& b) {
    return a.manifest == b.manifest && a.groups == b.groups && a.songs == b.songs && a.playlists == b.playlists;
}

inline std::vector<Uuid> songIDs(const ShowDocument& document) {
    std::vector<Uuid> ids;
    for (const Song& song : document.songs) ids.push_back(song.id);
    return ids;
}

inline std::vector<Uuid> trackIDs(const Song& song) {
    std::vector<Uuid> ids;
    for (const TrackDefinition& track : song.tracks) ids.push_back(track.id);
    return ids;
}

} // namespace cadenzio::testing
