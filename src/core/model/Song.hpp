// One song of a show or playlist document: its media tracks, trims and fades,
// loudness values, lyrics settings, markers and tags. Playlist entries refer to
// it by `id`, so one song can stand in several playlists. Fields are stored as
// given; the rules below (and the play region) read them safely.
#pragma once

#include "core/foundation/Uuid.hpp"
#include "core/json/JsonFwd.hpp"
#include "core/model/LyricsTimeSource.hpp"
#include "core/model/OutputRouting.hpp"
#include "core/model/SongFade.hpp"
#include "core/model/SongMarker.hpp"
#include "core/model/SongPlayRegion.hpp"
#include "core/model/SongTag.hpp"
#include "core/model/TrackDefinition.hpp"
#include "core/model/TrackGroup.hpp"
#include "core/model/TrackKind.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cadenzio {

struct Song {
    static constexpr std::int64_t defaultLyricsFontSize = 56;
    /// Length of a new pause, and the longest pause.
    static constexpr double defaultPauseSeconds = 30;
    static constexpr double maxPauseSeconds = 3600;
    /// Length of a new click-only song, and its bounds.
    static constexpr double defaultClickOnlySeconds = 300;
    static constexpr double minClickOnlySeconds = 30;
    static constexpr double maxClickOnlySeconds = 3600;

    Uuid id;
    std::string title;
    /// Length of the source media; for a pause, the length of the pause.
    double durationSeconds = 0;
    /// The song's own output groups of an earlier layout; show-level groups replace them.
    std::vector<TrackGroup> groups;
    std::vector<TrackDefinition> tracks;
    double trimStartSeconds = 0;
    std::optional<double> trimEndSeconds; ///< absent: the end of the source
    double fadeInSeconds = 0;             ///< 0 is none
    double fadeOutSeconds = 0;            ///< 0 is none
    std::string note;
    std::string lyrics;
    std::int64_t lyricsFontSize = defaultLyricsFontSize;
    bool lyricsShowChords = true;
    std::int64_t lyricsTranspose = 0; ///< semitones
    LyricsTimeSource lyricsTimeSource = LyricsTimeSource::text;
    std::int64_t countInBars = 0; ///< 0 is none
    /// Silence of `durationSeconds` in the setlist; takes no tracks.
    bool isPause = false;
    std::vector<SongMarker> markers;
    std::optional<double> measuredLoudnessLUFS;
    std::optional<double> measuredPeakDBFS;
    /// Gain that evens the loudness of the songs; 0 is none. Read from a
    /// document, it is at most the largest boost the evening gives.
    double loudnessGainDecibels = 0;
    /// Tags read from the song's file, in reading order; absent and empty differ.
    /// Read from a document, they are within SongTagBounds.
    std::optional<std::vector<SongTag>> tags;

    /// The linear factor of the loudness gain; exactly 1 for 0 dB.
    double loudnessLinearGain() const;
    /// A copy reduced to what changes playback: texts, lyrics settings, measured
    /// values and tags reset, and only the markers that carry a click change.
    Song playbackRelevant() const;
    /// Some track has a media path that is not empty.
    bool hasImportedMedia() const;
    /// A click track and no other track with media.
    bool isClickOnly() const;
    /// The first of the song's own groups with that id.
    const TrackGroup* group(const Uuid& groupID) const;
    /// Where a track plays: the routing of its group (show groups first, then the
    /// song's own), else the track's own routing.
    OutputRouting routing(const TrackDefinition& track, const std::vector<TrackGroup>& showGroups) const;
    /// False for a pause, for a second video or click track and at the track limit.
    bool canAddTrack(TrackKind kind) const;
    /// The first video track.
    const TrackDefinition* videoTrack() const;
    bool hasVideoTrack() const { return videoTrack() != nullptr; }
    /// The latest end (duration plus offset) of the video tracks' media; 0 when none.
    double maxVideoMediaDurationSeconds() const;
    /// A copy with new ids for the song and its tracks, lanes, points and markers;
    /// it plays the same media files.
    Song independentCopy() const;
    /// "Artist – Title" of the tags, or empty (see AudioTagReader::tagLine).
    std::string tagLine() const;

    // The play region, read safely from the stored trims and duration.
    SongPlayRegion playRegion() const { return {durationSeconds, trimStartSeconds, trimEndSeconds}; }
    double playRegionStartSeconds() const { return playRegion().playRegionStartSeconds(); }
    /// What the transport plays: a pause its duration, a song without media nothing,
    /// otherwise the region's length.
    double transportDurationSeconds() const;
    /// A copy whose trims are sound against the decoded length (the stored duration when absent).
    Song normalizedTrim(std::optional<double> timelineDuration = std::nullopt) const;
    SongFade::Lengths effectiveFades(std::optional<double> timelineDuration = std::nullopt) const;
    bool hasFade() const { return fadeInSeconds > 0 || fadeOutSeconds > 0; }
    /// The markers with their times counted from the play region's start.
    std::vector<SongMarker> lyricsMarkers() const { return playRegion().lyricsMarkers(markers); }

    bool operator==(const Song&) const = default;
};

/// Keys are written in field order except that "isPause" comes before
/// "countInBars"; fields at their reading default are left out (see Song.cpp).
template <>
struct JsonCodec<Song> {
    static JsonValue encode(const Song& song);
    static Song decode(const JsonReader& reader);
};

} // namespace cadenzio
