// The region of a song's source media that plays: from the trim start to the trim
// end, read safely from the stored values (none of which is assumed sound), with
// the clamps that keep proposed trims sound, the normalized trims kept once the
// decoded length is known, the fades as they fit the region and the markers seen
// from the region's start. Every time is in seconds on the song's source timeline.
#pragma once

#include "core/model/SongFade.hpp"
#include "core/model/SongMarker.hpp"

#include <optional>
#include <vector>

namespace cadenzio {

struct SongPlayRegion {
    /// Minimum distance the trim clamps keep between start and end.
    static constexpr double minimumLengthSeconds = 0.05;

    double durationSeconds = 0;
    double trimStartSeconds = 0;
    std::optional<double> trimEndSeconds; ///< absent: the end of the source

    /// The stored duration, 0 when negative or not a number.
    double sourceDurationSeconds() const;

    /// Where the region starts, within the source.
    double playRegionStartSeconds() const;
    /// Same, against a given source length in place of the stored duration.
    double playRegionStartSeconds(double timelineDuration) const;

    /// Where the region ends: never before its start nor beyond the source; 0 for an empty source.
    double resolvedTrimEndSeconds() const;
    double resolvedTrimEndSeconds(double timelineDuration) const;

    /// What the transport plays: the whole duration for a pause, nothing without
    /// media, otherwise the region's length.
    double playRegionDurationSeconds(bool isPause, bool hasImportedMedia) const;

    /// A proposed trim start kept at least the minimum length before the end.
    double clampTrimStart(double proposed) const;
    double clampTrimStart(double proposed, double timelineDuration) const;

    /// A proposed trim end kept at least the minimum length after the start, within the source.
    double clampTrimEnd(double proposed) const;
    double clampTrimEnd(double proposed, double timelineDuration) const;

    /// A copy with sound trims against the given length (the stored duration when
    /// absent); a trim end within a small tolerance of the end becomes absent.
    SongPlayRegion normalizedTrim(std::optional<double> timelineDuration = std::nullopt) const;

    /// The fades as they can play in the region (against the given length or the
    /// stored duration); unlike the transport length this ignores pauses and media.
    SongFade::Lengths effectiveFades(double fadeInSeconds, double fadeOutSeconds,
                                     std::optional<double> timelineDuration = std::nullopt) const;

    /// The markers in order, each time counted from the region's start (earlier ones at 0).
    std::vector<SongMarker> lyricsMarkers(std::vector<SongMarker> markers) const;

    friend bool operator==(const SongPlayRegion&, const SongPlayRegion&) = default;
};

} // namespace cadenzio
