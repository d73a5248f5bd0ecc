/*
 * Derives a playable region from stored trims that may be negative, reversed or past the end of
 * the source. Start and end are resolved first, and the clamps, the transport length, the fades
 * and the marker times build on those results. Overloads without a length use the stored duration.
 */
#include "core/model/SongPlayRegion.hpp"

#include "core/model/ClampRules.hpp"

namespace cadenzio {

double SongPlayRegion::sourceDurationSeconds() const { return nonNegative(durationSeconds); }

double SongPlayRegion::playRegionStartSeconds() const { return playRegionStartSeconds(durationSeconds); }

double SongPlayRegion::playRegionStartSeconds(double timelineDuration) const {
    return lesserOf(nonNegative(timelineDuration), nonNegative(trimStartSeconds));
}

double SongPlayRegion::resolvedTrimEndSeconds() const { return resolvedTrimEndSeconds(durationSeconds); }

double SongPlayRegion::resolvedTrimEndSeconds(double timelineDuration) const {
    const double source = nonNegative(timelineDuration);
    if (source == 0) return 0;
    const double start = playRegionStartSeconds(source);
    // The start wins over an earlier end: with a source of 10, a start of 6 and an end of 4, the
    // end resolves to 6 and the region is empty.
    return lesserOf(source, greaterOf(start, trimEndSeconds.value_or(source)));
}

double SongPlayRegion::playRegionDurationSeconds(bool isPause, bool hasImportedMedia) const {
    if (isPause) return sourceDurationSeconds();
    if (!hasImportedMedia) return 0;
    return nonNegative(resolvedTrimEndSeconds() - playRegionStartSeconds());
}

double SongPlayRegion::clampTrimStart(double proposed) const { return clampTrimStart(proposed, durationSeconds); }

double SongPlayRegion::clampTrimStart(double proposed, double timelineDuration) const {
    const double source = nonNegative(timelineDuration);
    if (source == 0) return 0;
    // With the end at 10, a proposed 12 gives 9.95. When the end lies closer to 0 than the minimum
    // length, the start falls to 0.
    return lesserOf(nonNegative(resolvedTrimEndSeconds(source) - minimumLengthSeconds), nonNegative(proposed));
}

double SongPlayRegion::clampTrimEnd(double proposed) const { return clampTrimEnd(proposed, durationSeconds); }

double SongPlayRegion::clampTrimEnd(double proposed, double timelineDuration) const {
    const double source = nonNegative(timelineDuration);
    // Capped at the source, so a source shorter than the minimum length gives its own end.
    const double earliest = lesserOf(source, playRegionStartSeconds(source) + minimumLengthSeconds);
    return lesserOf(source, greaterOf(earliest, proposed));
}

SongPlayRegion SongPlayRegion::normalizedTrim(std::optional<double> timelineDuration) const {
    const double length = timelineDuration ? nonNegative(*timelineDuration) : sourceDurationSeconds();
    // The start is clamped against the old end first; the end is then clamped against the new
    // start, so the order matters.
    SongPlayRegion normalized{length > 0 ? length : durationSeconds, clampTrimStart(trimStartSeconds, length),
                              trimEndSeconds};
    const double end = normalized.clampTrimEnd(normalized.resolvedTrimEndSeconds(length), length);
    // The tolerance grows with the source: 0.05 s up to 50 s, then a thousandth of the length. At
    // 200 s it is 0.2, so an end of 199.9 counts as untrimmed.
    const double tolerance = greaterOf(minimumLengthSeconds, 0.001 * length);
    if (length > 0 && end >= length - tolerance)
        normalized.trimEndSeconds.reset();
    else
        normalized.trimEndSeconds = end;
    return normalized;
}

SongFade::Lengths SongPlayRegion::effectiveFades(double fadeInSeconds, double fadeOutSeconds,
                                                 std::optional<double> timelineDuration) const {
    const double length = timelineDuration.value_or(durationSeconds);
    const double region = resolvedTrimEndSeconds(length) - playRegionStartSeconds(length);
    return SongFade::effective(fadeInSeconds, fadeOutSeconds, region);
}

std::vector<SongMarker> SongPlayRegion::lyricsMarkers(std::vector<SongMarker> markers) const {
    const double start = playRegionStartSeconds();
    for (SongMarker& marker : markers) marker.timeSeconds = nonNegative(marker.timeSeconds - start);
    return markers;
}

} // namespace cadenzio
