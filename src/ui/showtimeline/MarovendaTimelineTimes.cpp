/*
 * Settles on one positive duration first, then limits the song's stored trim to it and lays the
 * drag previews over the result. Playhead progress mixes the two trims: position comes from the
 * displayed one, the unit of length from the committed one.
 */
#include "ui/showtimeline/MarovendaTimelineTimes.hpp"

#include "core/foundation/Clamping.hpp"

#include <algorithm>

namespace cadenzio {

double MarovendaTimelineTimes::timelineDuration(const Song& song, std::optional<double> sourceDurationSeconds) {
    if (sourceDurationSeconds && *sourceDurationSeconds > 0) return *sourceDurationSeconds;
    if (song.durationSeconds > 0) return song.durationSeconds;
    return fallbackDurationSeconds;
}

MarovendaTimelineTimes MarovendaTimelineTimes::make(const Song& song, std::optional<double> sourceDurationSeconds,
                                                    std::optional<double> previewTrimStartSeconds,
                                                    std::optional<double> previewTrimEndSeconds) {
    MarovendaTimelineTimes times;
    const double duration = timelineDuration(song, sourceDurationSeconds);
    times.durationSeconds = duration;
    times.trimStartSeconds = clampedTo(song.trimStartSeconds, 0, duration);
    // A stored end that is no number counts as none.
    const double storedEnd = song.trimEndSeconds.value_or(duration);
    // The end is raised to the start before it is capped at the duration. With D = 60 and a start
    // of 20, a stored end of 10 becomes 20 and one of 90 becomes 60.
    times.trimEndSeconds =
        std::min(atLeast(std::isnan(storedEnd) ? duration : storedEnd, times.trimStartSeconds), duration);
    times.displayedTrimStartSeconds = previewTrimStartSeconds.value_or(times.trimStartSeconds);
    times.displayedTrimEndSeconds = previewTrimEndSeconds.value_or(times.trimEndSeconds);
    return times;
}

double MarovendaTimelineTimes::playheadProgressInTrim(double playheadSeconds) const {
    const double trimmedLength = trimEndSeconds - trimStartSeconds;
    // Written as a negation so that a length that is no number also gives 0.
    if (!(trimmedLength > 0)) return 0;
    // A playhead that is no number stands at the displayed start.
    const double held = std::min(atLeast(playheadSeconds, displayedTrimStartSeconds), displayedTrimEndSeconds);
    // Committed trim 10 to 50, start previewed at 20, playhead at 35: (35 - 20) / 40 = 0.375. With
    // the start previewed at 0 and the playhead at 50 it is 1.25.
    return (held - displayedTrimStartSeconds) / trimmedLength;
}

} // namespace cadenzio
