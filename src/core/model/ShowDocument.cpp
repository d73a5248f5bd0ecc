#include "core/model/ShowDocument.hpp"

#include "core/json/JsonCoding.hpp"
#include "core/model/FirstWithID.hpp"
#include "core/model/ShowGroupDefaults.hpp"

namespace cadenzio {

const Song* ShowDocument::song(const Uuid& id) const { return firstWithID(songs, id); }

JsonValue JsonCodec<ShowDocument>::encode(const ShowDocument& document) {
    std::vector<Song> songs;
    songs.reserve(document.songs.size());
    for (const Song& song : document.songs)
        songs.push_back(ShowGroupDefaults::stripLegacySongGroups(song, document.groups));
    return JsonObjectWriter()
        .put("manifest", document.manifest)
        .put("groups", document.groups)
        .put("songs", songs)
        .put("playlists", document.playlists)
        .take();
}

ShowDocument JsonCodec<ShowDocument>::decode(const JsonReader& reader) {
    ShowDocument document;
    document.manifest = reader.required<ShowManifest>("manifest");
    auto songs = reader.required<std::vector<Song>>("songs");
    document.playlists = reader.required<std::vector<Playlist>>("playlists");
    auto groups = reader.valueOr("groups", std::vector<TrackGroup>{});
    auto migrated = ShowGroupDefaults::migrateLegacyGroups(std::move(groups), std::move(songs));
    document.groups = std::move(migrated.groups);
    document.songs = std::move(migrated.songs);
    return document;
}

} // namespace cadenzio
