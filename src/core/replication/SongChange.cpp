/*
 * Maps one song's change to a JSON object of three members and back, all of them required on
 * reading.
 */
#include "core/replication/SongChange.hpp"

#include "core/json/JsonCoding.hpp"

namespace cadenzio {

JsonValue JsonCodec<SongChange>::encode(const SongChange& change) {
    return JsonObjectWriter()
        .put("header", change.header)
        .put("trackOrder", change.trackOrder)
        .put("upserts", change.upserts)
        .take();
}

SongChange JsonCodec<SongChange>::decode(const JsonReader& reader) {
    // The values fill the aggregate by position, in the fields' declaration order.
    return {reader.required<SongHeader>("header"), reader.required<std::vector<Uuid>>("trackOrder"),
            reader.required<std::vector<TrackDefinition>>("upserts")};
}

} // namespace cadenzio
