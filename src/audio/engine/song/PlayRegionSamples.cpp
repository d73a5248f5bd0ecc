/*
 * Turns a song's trims, duration and decoded media into the sample positions where play starts and
 * ends at a given rate. The end is found by taking the furthest reach of duration and media,
 * cutting it at the trim, then keeping a minimum distance from the start. Clamping a position
 * applies both bounds; nothing is stored between calls.
 */
#include "audio/engine/song/PlayRegionSamples.hpp"

#include "core/foundation/Clamping.hpp"
#include "core/model/ClampRules.hpp"
#include "core/model/FirstWithID.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace cadenzio::PlayRegionSamples {
namespace {

constexpr double minimumRegionSeconds = 0.05;

// A sum overflows only when both signs agree, so the sign of `b` tells which limit was passed.
std::int64_t saturatedSum(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

double offsetSeconds(const Song& song, const Uuid& trackID) {
    const TrackDefinition* track = firstWithID(song.tracks, trackID);
    return track && track->mediaOffsetSeconds > 0 ? track->mediaOffsetSeconds : 0;
}

// A buffer within a hertz of the playback rate is taken as already at it.
std::int64_t lengthAtRate(const PCMBuffer& buffer, double rate) {
    if (std::fabs(buffer.sampleRate() - rate) < 1) return buffer.frames();
    // For example, 44100 frames at 44100 Hz become 48000 at a rate of 48000.
    return saturatedInt64(std::floor(rate * static_cast<double>(buffer.frames()) / buffer.sampleRate()));
}

// The trimmed end in seconds on a timeline of `timeline` seconds.
double trimmedEndSeconds(const Song& song, double timeline) {
    // Written as a negation so that a timeline that is not a number also gives 0.
    if (!(timeline > 0)) return 0;
    const double start = song.trimStartSeconds;
    const double end = song.trimEndSeconds.value_or(timeline);
    // An end before the start is raised to it: timeline 10, start 4, end 2 gives 4.
    if (start >= 0) return lesserOf(timeline, greaterOf(lesserOf(timeline, start), end));
    if (start < 0 && end >= 0) return lesserOf(timeline, end);
    return 0;
}

} // namespace

std::int64_t start(const Song& song, double rate) {
    if (!(rate > 0)) return 0;
    const double seconds = lesserOf(nonNegative(song.trimStartSeconds), nonNegative(song.durationSeconds));
    return std::max<std::int64_t>(0, saturatedInt64(std::floor(rate * seconds)));
}

std::optional<std::int64_t> end(const Song& song, const std::vector<LoadedTrackMedia>& media, double rate) {
    if (!(rate > 0)) return std::nullopt;
    std::int64_t mediaEnd = saturatedInt64(rate * song.durationSeconds);
    bool hasAudio = false;
    for (const LoadedTrackMedia& entry : media) {
        if (!entry.pcm || entry.pcm->frames() < 1) continue;
        hasAudio = true;
        // Rounded as the track mixer rounds it, so a positive offset lands on the same frame in
        // both.
        const std::int64_t offset = saturatedInt64(std::round(rate * offsetSeconds(song, entry.trackID)));
        mediaEnd = std::max(mediaEnd, saturatedSum(offset, lengthAtRate(*entry.pcm, rate)));
    }
    if (!hasAudio && !(song.durationSeconds > 0)) return std::nullopt;

    const double timeline = greaterOf(static_cast<double>(mediaEnd) / rate, song.durationSeconds);
    const std::int64_t trimmedEnd = saturatedInt64(std::floor(rate * trimmedEndSeconds(song, timeline)));
    // With a start of 96000 at 48000 Hz this is 98400, and it wins even over a shorter media end.
    const std::int64_t earliest =
        saturatedSum(start(song, rate), saturatedInt64(std::floor(rate * minimumRegionSeconds)));
    return std::max(std::min(mediaEnd, trimmedEnd), earliest);
}

std::int64_t clamp(std::int64_t position, const Song& song, const std::vector<LoadedTrackMedia>& media, double rate) {
    std::int64_t clamped = std::max(position, start(song, rate));
    // Without an end, only the lower bound holds.
    if (const std::optional<std::int64_t> last = end(song, media, rate)) clamped = std::min(clamped, *last);
    return clamped;
}

} // namespace cadenzio::PlayRegionSamples
