#include "core/replication/ShowReplication.hpp"

#include <unordered_map>
#include <utility>
#include <vector>

namespace cadenzio::ShowReplication {
namespace {

/// The items by id; of several with one id the first counts.
template <class T>
std::unordered_map<Uuid, const T*> indexByID(const std::vector<T>& items) {
    std::unordered_map<Uuid, const T*> index;
    index.reserve(items.size());
    for (const T& item : items) index.emplace(item.id, &item);
    return index;
}

template <class T>
const T* find(const std::unordered_map<Uuid, const T*>& index, const Uuid& id) {
    const auto found = index.find(id);
    return found == index.end() ? nullptr : found->second;
}

std::vector<Uuid> idsOf(const auto& items) {
    std::vector<Uuid> ids;
    ids.reserve(items.size());
    for (const auto& item : items) ids.push_back(item.id);
    return ids;
}

/// The tracks of the new song that the old song lacks or holds otherwise.
std::vector<TrackDefinition> changedTracks(const Song& oldSong, const Song& newSong) {
    const auto oldTracks = indexByID(oldSong.tracks);
    std::vector<TrackDefinition> upserts;
    for (const TrackDefinition& track : newSong.tracks) {
        const TrackDefinition* old = find(oldTracks, track.id);
        if (!old || !(*old == track)) upserts.push_back(track);
    }
    return upserts;
}

/// The new song as a patch carries it, or none when it stands unchanged in the old document.
std::optional<SongChange> songChange(const std::unordered_map<Uuid, const Song*>& oldSongs, const Song& song) {
    SongChange change{SongHeader(song), idsOf(song.tracks), {}};
    const Song* old = find(oldSongs, song.id);
    if (!old) {
        change.upserts = song.tracks;
        return change;
    }
    change.upserts = changedTracks(*old, song);
    if (change.upserts.empty() && change.header == SongHeader(*old) && change.trackOrder == idsOf(old->tracks))
        return std::nullopt;
    return change;
}

/// The song of a change: the document's tracks of that song with the upserts laid
/// over them, in the change's track order; none when a track is missing.
std::optional<Song> changedSong(const SongChange& change, const Song* current) {
    std::unordered_map<Uuid, const TrackDefinition*> tracks;
    if (current) tracks = indexByID(current->tracks);
    for (const TrackDefinition& upsert : change.upserts) tracks.insert_or_assign(upsert.id, &upsert);
    std::vector<TrackDefinition> ordered;
    ordered.reserve(change.trackOrder.size());
    for (const Uuid& id : change.trackOrder) {
        const TrackDefinition* track = find(tracks, id);
        if (!track) return std::nullopt;
        ordered.push_back(*track);
    }
    return change.header.makeSong(std::move(ordered));
}

} // namespace

std::optional<ShowPatch> makePatch(const ShowDocument& from, const ShowDocument& to, std::int64_t baseRevision) {
    ShowPatch patch;
    if (!(from.manifest == to.manifest)) patch.manifest = to.manifest;
    if (from.groups != to.groups) patch.groups = to.groups;
    if (from.playlists != to.playlists) patch.playlists = to.playlists;

    const auto oldSongs = indexByID(from.songs);
    for (const Song& song : to.songs)
        if (auto change = songChange(oldSongs, song)) patch.songChanges.push_back(std::move(*change));
    patch.songOrder = idsOf(to.songs);

    if (!patch.manifest && !patch.groups && !patch.playlists && patch.songChanges.empty() &&
        idsOf(from.songs) == patch.songOrder)
        return std::nullopt;
    patch.baseRevision = baseRevision;
    patch.revision = baseRevision + 1;
    return patch;
}

bool apply(const ShowPatch& patch, ShowDocument& document) {
    const auto songs = indexByID(document.songs);
    std::unordered_map<Uuid, const SongChange*> changes;
    changes.reserve(patch.songChanges.size());
    for (const SongChange& change : patch.songChanges) changes.emplace(change.header.id, &change);

    // First every song of the new order is made or found, so that a patch that
    // cannot be applied leaves the document untouched; only then are the unchanged
    // songs moved over (copied where the order names one twice).
    struct Step {
        std::optional<Song> changed;
        std::size_t index = 0; ///< of the unchanged song in the document
    };
    std::vector<Step> steps;
    steps.reserve(patch.songOrder.size());
    std::vector<std::size_t> uses(document.songs.size(), 0);
    for (const Uuid& id : patch.songOrder) {
        const Song* current = find(songs, id);
        if (const SongChange* change = find(changes, id)) {
            auto song = changedSong(*change, current);
            if (!song) return false;
            steps.push_back({std::move(song), 0});
        } else {
            if (!current) return false;
            const auto index = static_cast<std::size_t>(current - document.songs.data());
            ++uses[index];
            steps.push_back({std::nullopt, index});
        }
    }

    std::vector<Song> newSongs;
    newSongs.reserve(steps.size());
    for (Step& step : steps) {
        if (step.changed)
            newSongs.push_back(std::move(*step.changed));
        else if (--uses[step.index] == 0)
            newSongs.push_back(std::move(document.songs[step.index]));
        else
            newSongs.push_back(document.songs[step.index]);
    }
    if (patch.manifest) document.manifest = *patch.manifest;
    if (patch.groups) document.groups = *patch.groups;
    if (patch.playlists) document.playlists = *patch.playlists;
    document.songs = std::move(newSongs);
    return true;
}

} // namespace cadenzio::ShowReplication
