// The set list the operator plays: entries pointing to songs of the document, the
// way playback moves from one song to the next, an optional repeat of the whole
// list, loudness evening and an optional time slot; with the rules that say which
// entry plays next or before, skipped entries left out.
#pragma once

#include "core/foundation/Uuid.hpp"
#include "core/json/JsonFwd.hpp"
#include "core/model/PlaylistAdvanceMode.hpp"
#include "core/model/PlaylistItem.hpp"
#include "core/model/PlaylistSlot.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace cadenzio {

struct Playlist {
    Uuid id;
    std::string name;
    PlaylistAdvanceMode advanceMode = PlaylistAdvanceMode::manual;
    double crossfadeMilliseconds = 0; ///< between songs in Full mode; 0 is none
    std::vector<PlaylistItem> items;  ///< in playing order
    std::optional<PlaylistSlot> slot;
    bool loops = false; ///< start again after the last song; only in Full mode
    bool evensLoudness = false;
    std::optional<double> loudnessTargetLUFS; ///< absent: the application's default target

    // Navigation. Indices are positions in `items`; an entry is playable when it is
    // not skipped, whatever its song. No playable entry gives no index.

    /// The first playable index after `after`; never wraps. An `after` below -1 counts as -1.
    std::optional<std::int64_t> nextPlayableIndex(std::int64_t after) const;
    /// Looping takes `loops` and Full mode together.
    bool isLooping() const;
    /// The index that plays after `after`: the next one, or when looping the first
    /// playable one of the list (which can be `after` itself).
    std::optional<std::int64_t> followingPlayableIndex(std::int64_t after) const;
    /// The nearest playable index before `before`; never wraps. A `before` past the
    /// end starts from the last entry.
    std::optional<std::int64_t> previousPlayableIndex(std::int64_t before) const;
    std::int64_t skippedCount() const;

    /// Copies of all entries in order, each with a new id and its song id mapped
    /// through `songIDMap` (kept when the map has no entry for it).
    std::vector<PlaylistItem> itemsDuplicated(const std::unordered_map<Uuid, Uuid>& songIDMap) const;

    friend bool operator==(const Playlist&, const Playlist&) = default;
};

/// Written as "id", "name", "advanceMode", "crossfadeMilliseconds", "items", "slot"
/// (only when present), "loops", "evensLoudness", "loudnessTargetLUFS" (only when
/// present); the first five are required, the flags read as false when absent.
template <>
struct JsonCodec<Playlist> {
    static JsonValue encode(const Playlist& playlist);
    static Playlist decode(const JsonReader& reader);
};

} // namespace cadenzio

template <>
struct std::hash<cadenzio::Playlist> {
    std::size_t operator()(const cadenzio::Playlist& playlist) const noexcept;
};
