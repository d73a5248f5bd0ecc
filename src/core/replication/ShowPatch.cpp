/*
 * Turns a show patch into a JSON object and back. Both directions name the same seven keys, so a
 * key renamed on one side must be renamed on the other.
 */
#include "core/replication/ShowPatch.hpp"

#include "core/json/JsonCoding.hpp"

namespace cadenzio {

JsonValue JsonCodec<ShowPatch>::encode(const ShowPatch& patch) {
    return JsonObjectWriter()
        .put("baseRevision", patch.baseRevision)
        .put("revision", patch.revision)
        .put("manifest", patch.manifest)
        .put("groups", patch.groups)
        .put("playlists", patch.playlists)
        .put("songOrder", patch.songOrder)
        .put("songChanges", patch.songChanges)
        .take();
}

ShowPatch JsonCodec<ShowPatch>::decode(const JsonReader& reader) {
    ShowPatch patch;
    patch.baseRevision = reader.required<std::int64_t>("baseRevision");
    patch.revision = reader.required<std::int64_t>("revision");
    // An empty optional means the part did not change, and ShowReplication::apply then keeps the
    // receiver's own; a list that is present but has no items replaces the receiver's list.
    patch.manifest = reader.optional<ShowManifest>("manifest");
    patch.groups = reader.optional<std::vector<TrackGroup>>("groups");
    patch.playlists = reader.optional<std::vector<Playlist>>("playlists");
    patch.songOrder = reader.required<std::vector<Uuid>>("songOrder");
    patch.songChanges = reader.required<std::vector<SongChange>>("songChanges");
    return patch;
}

} // namespace cadenzio
