// One entry of a playlist: a reference to a song of the document, which may stand
// in several entries and playlists, and whether the entry is skipped.
#pragma once

#include "core/foundation/Uuid.hpp"
#include "core/json/JsonFwd.hpp"

#include <cstddef>
#include <functional>
#include <optional>

namespace cadenzio {

struct PlaylistItem {
    Uuid id;
    Uuid songID;
    /// How long before the end of this entry's song the next one is prepared; absent means 10 s.
    std::optional<double> preloadLeadSeconds;
    /// Not played and not counted in running times, but kept in the list.
    bool isSkipped = false;

    friend bool operator==(const PlaylistItem&, const PlaylistItem&) = default;
};

/// Written as "id", "songID", "preloadLeadSeconds" (only when present), "isSkipped";
/// "isSkipped" reads as false when absent.
template <>
struct JsonCodec<PlaylistItem> {
    static JsonValue encode(const PlaylistItem& item);
    static PlaylistItem decode(const JsonReader& reader);
};

} // namespace cadenzio

template <>
struct std::hash<cadenzio::PlaylistItem> {
    std::size_t operator()(const cadenzio::PlaylistItem& item) const noexcept;
};
