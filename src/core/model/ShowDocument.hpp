// A whole show, or this edition's whole playlist library: the show-wide settings,
// the show-level output groups, every song and every playlist. Everything that is
// stored or sent is a document or a part of one. It is compared only part by
// part (manifest, groups, songs, playlists), never as a whole.
#pragma once

#include "core/foundation/Uuid.hpp"
#include "core/json/JsonFwd.hpp"
#include "core/model/Playlist.hpp"
#include "core/model/ShowManifest.hpp"
#include "core/model/Song.hpp"
#include "core/model/TrackGroup.hpp"

#include <vector>

namespace cadenzio {

struct ShowDocument {
    ShowManifest manifest;
    std::vector<TrackGroup> groups; ///< show-level output groups, in display order
    std::vector<Song> songs;
    std::vector<Playlist> playlists;

    /// The first song with that id; null when there is none.
    const Song* song(const Uuid& id) const;
};

/// Reading ends with the legacy-group migration, so a document read always has
/// show-level groups; writing gives every track a show-level group and writes
/// every song without groups of its own, leaving the document itself untouched.
template <>
struct JsonCodec<ShowDocument> {
    static JsonValue encode(const ShowDocument& document);
    static ShowDocument decode(const JsonReader& reader);
};

} // namespace cadenzio
