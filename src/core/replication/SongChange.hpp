// One new or changed song inside a show patch: its header, the order of all its
// tracks, and the tracks that are new or changed, each whole. A track left out of
// the order is removed on the receiving side.
#pragma once

#include "core/foundation/Uuid.hpp"
#include "core/json/JsonFwd.hpp"
#include "core/model/TrackDefinition.hpp"
#include "core/replication/SongHeader.hpp"

#include <vector>

namespace cadenzio {

struct SongChange {
    SongHeader header;
    std::vector<Uuid> trackOrder;         ///< ids of all the song's tracks, in the song's order
    std::vector<TrackDefinition> upserts; ///< the new or changed tracks, in the song's order

    bool operator==(const SongChange&) const = default;
};

template <>
struct JsonCodec<SongChange> {
    static JsonValue encode(const SongChange& change);
    static SongChange decode(const JsonReader& reader);
};

} // namespace cadenzio
