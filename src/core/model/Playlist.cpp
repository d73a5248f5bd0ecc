/*
 * Answers which entry plays next or before by scanning the entries, and also copies, codes and
 * hashes a playlist. nextPlayableIndex does the forward scan within the list, and
 * followingPlayableIndex builds on it, adding the return to the start when isLooping allows it. No
 * position is remembered: callers pass in the current index, and a changed skip flag counts from
 * the next call on.
 */
#include "core/model/Playlist.hpp"

#include "core/foundation/HashCombine.hpp"
#include "core/json/JsonCoding.hpp"

#include <algorithm>

namespace cadenzio {

std::optional<std::int64_t> Playlist::nextPlayableIndex(std::int64_t after) const {
    const auto count = static_cast<std::int64_t>(items.size());
    // Returning here also keeps the + 1 below from overflowing when the index is the largest
    // 64-bit value.
    if (after >= count) return std::nullopt;
    // An index of -5 is raised to -1, so the scan starts at 0 and no negative position is used.
    for (std::int64_t j = std::max<std::int64_t>(after, -1) + 1; j < count; ++j)
        if (!items[static_cast<std::size_t>(j)].isSkipped) return j;
    return std::nullopt;
}

// The loops flag can be set in another mode; it then stays stored but has no effect.
bool Playlist::isLooping() const { return loops && isFullPlaylistPlayback(advanceMode); }

std::optional<std::int64_t> Playlist::followingPlayableIndex(std::int64_t after) const {
    if (const auto next = nextPlayableIndex(after)) return next;
    // Starts over from the front. With three entries and only the middle one skipped, the entry
    // after 2 is 0. If all are skipped this second scan finds none either, so the search ends.
    if (isLooping()) return nextPlayableIndex(-1);
    return std::nullopt;
}

std::optional<std::int64_t> Playlist::previousPlayableIndex(std::int64_t before) const {
    if (before <= 0) return std::nullopt;
    const auto count = static_cast<std::int64_t>(items.size());
    // With three entries, a start of 10 is cut to 3 and the scan begins at 2. In an empty list it
    // begins at -1 and the loop does not run.
    for (std::int64_t j = std::min(before, count) - 1; j >= 0; --j)
        if (!items[static_cast<std::size_t>(j)].isSkipped) return j;
    return std::nullopt;
}

std::int64_t Playlist::skippedCount() const {
    return std::count_if(items.begin(), items.end(), [](const PlaylistItem& item) { return item.isSkipped; });
}

std::vector<PlaylistItem> Playlist::itemsDuplicated(const std::unordered_map<Uuid, Uuid>& songIDMap) const {
    std::vector<PlaylistItem> copies = items;
    for (PlaylistItem& copy : copies) {
        copy.id = Uuid::random();
        // Entries that share a song still share one after mapping, as the same old id leads to the
        // same new id.
        if (const auto mapped = songIDMap.find(copy.songID); mapped != songIDMap.end()) copy.songID = mapped->second;
    }
    return copies;
}

JsonValue JsonCodec<Playlist>::encode(const Playlist& playlist) {
    return JsonObjectWriter()
        .put("id", playlist.id)
        .put("name", playlist.name)
        .put("advanceMode", playlist.advanceMode)
        .put("crossfadeMilliseconds", playlist.crossfadeMilliseconds)
        .put("items", playlist.items)
        .put("slot", playlist.slot)
        .put("loops", playlist.loops)
        .put("evensLoudness", playlist.evensLoudness)
        .put("loudnessTargetLUFS", playlist.loudnessTargetLUFS)
        .take();
}

Playlist JsonCodec<Playlist>::decode(const JsonReader& reader) {
    Playlist playlist;
    playlist.id = reader.required<Uuid>("id");
    playlist.name = reader.required<std::string>("name");
    playlist.advanceMode = reader.required<PlaylistAdvanceMode>("advanceMode");
    playlist.crossfadeMilliseconds = reader.required<double>("crossfadeMilliseconds");
    playlist.items = reader.required<std::vector<PlaylistItem>>("items");
    playlist.slot = reader.optional<PlaylistSlot>("slot");
    playlist.loops = reader.valueOr("loops", false);
    playlist.evensLoudness = reader.valueOr("evensLoudness", false);
    // Stays empty when absent, which keeps "no target chosen" apart from a chosen number.
    playlist.loudnessTargetLUFS = reader.optional<double>("loudnessTargetLUFS");
    return playlist;
}

} // namespace cadenzio

// Covers the nine fields the defaulted equality compares, entries included, so equal playlists
// hash alike; a new field has to be added by hand.
std::size_t std::hash<cadenzio::Playlist>::operator()(const cadenzio::Playlist& playlist) const noexcept {
    return cadenzio::hashValues(playlist.id, playlist.name, playlist.advanceMode, playlist.crossfadeMilliseconds,
                                playlist.items, playlist.slot, playlist.loops, playlist.evensLoudness,
                                playlist.loudnessTargetLUFS);
}
