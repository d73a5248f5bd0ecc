// Trims, fades, crossfade overlaps and the remaining set time of the library.
#include "core/library/OrvoLibrary.hpp"

#include "core/model/ClampRules.hpp"

#include <algorithm>
#include <cmath>

namespace cadenzio::OrvoLibrary {
namespace {

/// The longest fade that leaves `other` seconds of the region, rounded down to 0.1 s.
double fadeCap(double regionSeconds, double other) {
    return std::floor(nonNegative(regionSeconds - nonNegative(other)) * 10) / 10;
}

} // namespace

void setTrim(double start, std::optional<double> end, Song& song) {
    const double duration = nonNegative(song.durationSeconds);
    const double minimum = lesserOf(1, duration);
    song.trimStartSeconds = lesserOf(nonNegative(start), duration - minimum);
    if (!end || std::isnan(*end) || *end >= duration - 0.001)
        song.trimEndSeconds.reset();
    else
        song.trimEndSeconds = greaterOf(lesserOf(*end, duration), song.trimStartSeconds + minimum);
    const SongFade::Lengths fades = song.effectiveFades();
    song.fadeInSeconds = fades.fadeIn;
    song.fadeOutSeconds = fades.fadeOut;
}

void setFade(std::optional<double> fadeIn, std::optional<double> fadeOut, Song& song) {
    const double region = nonNegative(song.playRegion().resolvedTrimEndSeconds() - song.playRegionStartSeconds());
    if (fadeIn)
        song.fadeInSeconds =
            lesserOf(fadeCap(region, fadeOut.value_or(song.fadeOutSeconds)), SongFade::rounded(*fadeIn));
    if (fadeOut) song.fadeOutSeconds = lesserOf(fadeCap(region, song.fadeInSeconds), SongFade::rounded(*fadeOut));
}

double crossfadeZoneSeconds(double crossfade, double outgoingLength, double incomingLength) {
    if (std::isnan(crossfade) || std::isnan(outgoingLength) || std::isnan(incomingLength)) return 0;
    return std::max(0.0, std::min({crossfade / 2, outgoingLength / 2, incomingLength / 2}));
}

SecondsRange remoteSeekRange(const Song& song) {
    const double lower = song.playRegionStartSeconds();
    return SecondsRange{lower, greaterOf(lower, song.playRegion().resolvedTrimEndSeconds() - 1)};
}

double remainingSeconds(const ShowDocument& document, std::int64_t currentIndex, double elapsedInCurrent,
                        double crossfadeSeconds, std::optional<std::int64_t> nextIndex,
                        std::optional<std::int64_t> stopAfterIndex) {
    const Playlist* fixed = playlist(document);
    if (!fixed) return 0;
    const auto count = static_cast<std::int64_t>(fixed->items.size());
    if (currentIndex < 0 || currentIndex >= count) return 0;
    const bool nextIsChosen = nextIndex && *nextIndex >= 0 && *nextIndex < count && *nextIndex != currentIndex;
    const std::int64_t start = nextIsChosen ? *nextIndex : currentIndex + 1;

    double sum = 0;
    double previous = 0;
    bool first = true;
    // Counts one entry of the play order; true when the count ends with it. Only
    // the first entry is the current one: when the order comes round to the current
    // entry again (after a chosen next entry before it), it plays like any other.
    const auto countEntry = [&](std::int64_t index) {
        const bool isCurrent = first;
        const PlaylistItem& item = fixed->items[static_cast<std::size_t>(index)];
        if (item.isSkipped && !isCurrent) return false;
        const Song* song = document.song(item.songID);
        const double length = song ? song->transportDurationSeconds() : 0;
        sum += isCurrent ? nonNegative(length - nonNegative(elapsedInCurrent)) : length;
        if (!isCurrent && crossfadeSeconds > 0) sum -= crossfadeZoneSeconds(crossfadeSeconds, previous, length);
        first = false;
        previous = length;
        return stopAfterIndex && index == *stopAfterIndex;
    };
    if (!countEntry(currentIndex))
        for (std::int64_t index = start; index < count; ++index)
            if (countEntry(index)) break;
    return nonNegative(sum);
}

} // namespace cadenzio::OrvoLibrary
