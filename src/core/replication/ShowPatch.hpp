// The change of a replicated show from one revision to the next: the manifest,
// group list and playlist list whole when they changed, the order of all songs,
// and the new or changed songs. Songs and tracks missing from the orders are
// removed on the receiving side; fades, loudness values and tags never travel.
#pragma once

#include "core/foundation/Uuid.hpp"
#include "core/json/JsonFwd.hpp"
#include "core/model/Playlist.hpp"
#include "core/model/ShowManifest.hpp"
#include "core/model/TrackGroup.hpp"
#include "core/replication/SongChange.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace cadenzio {

struct ShowPatch {
    std::int64_t baseRevision = 0; ///< the revision the receiver must hold
    std::int64_t revision = 0;     ///< the revision the receiver holds afterwards
    std::optional<ShowManifest> manifest;
    std::optional<std::vector<TrackGroup>> groups;
    std::optional<std::vector<Playlist>> playlists;
    std::vector<Uuid> songOrder;         ///< ids of all songs of the new document, in order
    std::vector<SongChange> songChanges; ///< in the order of `songOrder`

    bool operator==(const ShowPatch&) const = default;
};

template <>
struct JsonCodec<ShowPatch> {
    static JsonValue encode(const ShowPatch& patch);
    static ShowPatch decode(const JsonReader& reader);
};

} // namespace cadenzio
