// Trims, fades, crossfade overlaps and the remaining set time of the library.
#include "core/library/OrvoLibrary.hpp"

#include "core/library/OrvoPlaylistLengths.hpp"
#include "core/model/ClampRules.hpp"

#include <algorithm>
#include <cmath>

namespace cadenzio::OrvoLibrary {
namespace {

/// The longest fade that leaves `other` seconds of the region, rounded down to 0.1 s.
double fadeCap(double regionSeconds, double other) {
    // A 10.27 s region with 3 s taken by the other fade leaves 7.27 s, so the cap is 7.2 s; when
    // the other fade fills the region the cap is 0.
    return std::floor(nonNegative(regionSeconds - nonNegative(other)) * 10) / 10;
}

} // namespace

void setTrim(double start, std::optional<double> end, Song& song) {
    const double duration = nonNegative(song.durationSeconds);
    // At least one second stays playable, or the whole song when it is shorter, which also keeps
    // `duration - minimum` from going below zero.
    const double minimum = lesserOf(1, duration);
    song.trimStartSeconds = lesserOf(nonNegative(start), duration - minimum);
    // An end within a millisecond of the song's end is stored as no end trim at all.
    if (!end || std::isnan(*end) || *end >= duration - 0.001)
        song.trimEndSeconds.reset();
    else
        song.trimEndSeconds = greaterOf(lesserOf(*end, duration), song.trimStartSeconds + minimum);
    // Runs after both trim fields are written; the stored fades are overwritten, so widening the
    // trim later does not bring the former lengths back.
    const SongFade::Lengths fades = song.effectiveFades();
    song.fadeInSeconds = fades.fadeIn;
    song.fadeOutSeconds = fades.fadeOut;
}

void setFade(std::optional<double> fadeIn, std::optional<double> fadeOut, Song& song) {
    const double region = nonNegative(song.playRegion().resolvedTrimEndSeconds() - song.playRegionStartSeconds());
    // The fade-in is capped first, against the new fade-out if one is given, and the fade-out then
    // against the fade-in just stored. In a 10 s region, asking for 8 s in and 5 s out gives 5 s
    // and 5 s.
    if (fadeIn)
        song.fadeInSeconds =
            lesserOf(fadeCap(region, fadeOut.value_or(song.fadeOutSeconds)), SongFade::rounded(*fadeIn));
    if (fadeOut) song.fadeOutSeconds = lesserOf(fadeCap(region, song.fadeInSeconds), SongFade::rounded(*fadeOut));
}

// Half of the shortest of the three: a crossfade of 8 s between songs of 200 s and 6 s gives
// min(4, 100, 3) = 3 s.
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
    return OrvoPlaylistLengths(document).remainingSeconds(currentIndex, elapsedInCurrent, crossfadeSeconds, nextIndex,
                                                          stopAfterIndex);
}

} // namespace cadenzio::OrvoLibrary
