/*
 * Compares two lanes for equality, with texts matched by canonical equivalence instead of byte by
 * byte.
 */
#include "ui/lanes/OrvoLane.hpp"

#include "core/text/UnicodeText.hpp"

#include <algorithm>

namespace cadenzio {

namespace {

// Order and length count: the same tags in another sequence are unequal.
bool sameTags(const std::vector<SongTag>& a, const std::vector<SongTag>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const SongTag& left, const SongTag& right) {
        return canonicallyEqual(left.key, right.key) && canonicallyEqual(left.value, right.value);
    });
}

} // namespace

bool operator==(const OrvoLane& a, const OrvoLane& b) {
    // Written out by hand because a defaulted comparison would tell a precomposed "é" from an "e"
    // with a combining accent. A field added to OrvoLane must be added here too, or lanes
    // differing only in it will compare equal. The ids come first, so different entries are told
    // apart before any text is read.
    return a.id == b.id && a.songID == b.songID && canonicallyEqual(a.title, b.title) && a.volume == b.volume &&
           a.sourceSeconds == b.sourceSeconds && a.trimStartSeconds == b.trimStartSeconds &&
           a.trimEndSeconds == b.trimEndSeconds && a.peaks == b.peaks && a.rms == b.rms &&
           canonicallyEqual(a.caption, b.caption) && canonicallyEqual(a.gainCaption, b.gainCaption) &&
           a.captionIsWarning == b.captionIsWarning && canonicallyEqual(a.detail, b.detail) &&
           a.crossfadeZoneSeconds == b.crossfadeZoneSeconds && a.crossfadeInSeconds == b.crossfadeInSeconds &&
           a.fadeInSeconds == b.fadeInSeconds && a.fadeOutSeconds == b.fadeOutSeconds &&
           canonicallyEqual(a.fileName, b.fileName) && a.isSkipped == b.isSkipped && a.stopsAfter == b.stopsAfter &&
           canonicallyEqual(a.tagLine, b.tagLine) && sameTags(a.tags, b.tags) && a.issue == b.issue;
}

} // namespace cadenzio
