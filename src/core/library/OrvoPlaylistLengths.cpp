#include "core/library/OrvoPlaylistLengths.hpp"

#include "core/library/OrvoLibrary.hpp"
#include "core/model/ClampRules.hpp"
#include "core/model/FirstWithID.hpp"

namespace cadenzio {

OrvoPlaylistLengths::OrvoPlaylistLengths(const ShowDocument& document) {
    const Playlist* fixed = OrvoLibrary::playlist(document);
    if (!fixed) return;
    const FirstWithIDIndex<Song> songs(document.songs);
    entries_.reserve(fixed->items.size());
    for (const PlaylistItem& item : fixed->items) {
        const Song* song = songs.find(document.songs, item.songID);
        const double seconds = song ? song->transportDurationSeconds() : 0;
        entries_.push_back({seconds, item.isSkipped});
        totalSeconds_ += seconds;
    }
}

double OrvoPlaylistLengths::remainingSeconds(std::int64_t currentIndex, double elapsedInCurrent,
                                             double crossfadeSeconds, std::optional<std::int64_t> nextIndex,
                                             std::optional<std::int64_t> stopAfterIndex) const {
    const auto count = static_cast<std::int64_t>(entries_.size());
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
        const Entry& entry = entries_[static_cast<std::size_t>(index)];
        if (entry.isSkipped && !isCurrent) return false;
        const double length = entry.seconds;
        sum += isCurrent ? nonNegative(length - nonNegative(elapsedInCurrent)) : length;
        if (!isCurrent && crossfadeSeconds > 0)
            sum -= OrvoLibrary::crossfadeZoneSeconds(crossfadeSeconds, previous, length);
        first = false;
        previous = length;
        return stopAfterIndex && index == *stopAfterIndex;
    };
    if (!countEntry(currentIndex))
        for (std::int64_t index = start; index < count; ++index)
            if (countEntry(index)) break;
    return nonNegative(sum);
}

} // namespace cadenzio
