/*
 * Edits a show document passed in by the caller, finding the one group and playlist it works on by
 * their fixed identifiers. Songs and playlist entries are kept in step: adding a song also adds an
 * entry, and removing the last entry for a song removes the song. Where the fixed group or
 * playlist is absent, the edits skip that part, so normalized should run first on a document from
 * elsewhere. Media files are not touched here; removeItem only reports a path that has fallen out
 * of use.
 */
#include "core/library/OrvoLibrary.hpp"

#include "core/model/ClampRules.hpp"
#include "core/model/FirstWithID.hpp"
#include "core/text/UnicodeText.hpp"

#include <algorithm>
#include <utility>

namespace cadenzio::OrvoLibrary {
namespace {

TrackGroup makeOutputGroup() {
    return TrackGroup{outputGroupID,         "Output", OutputRouting{}, GroupOutputLayout::stereo, GroupMixState{},
                      std::vector<int>{0, 1}};
}

Playlist makePlaylist(const std::string& name) {
    Playlist playlist;
    playlist.id = playlistID;
    playlist.name = name;
    return playlist;
}

// Looks through every playlist, not just the fixed one, so a song still listed elsewhere survives
// a removal.
bool isReferenced(const ShowDocument& document, const Uuid& songID) {
    return std::any_of(document.playlists.begin(), document.playlists.end(), [&](const Playlist& playlist) {
        return std::any_of(playlist.items.begin(), playlist.items.end(),
                           [&](const PlaylistItem& item) { return item.songID == songID; });
    });
}

bool isMediaUsed(const ShowDocument& document, const std::string& path) {
    return std::any_of(document.songs.begin(), document.songs.end(), [&](const Song& song) {
        return std::any_of(song.tracks.begin(), song.tracks.end(), [&](const TrackDefinition& track) {
            // Compared with canonicallyEqual rather than ==, so a path whose spelling differs only
            // in ways it accepts still counts as in use.
            return track.mediaRelativePath && canonicallyEqual(*track.mediaRelativePath, path);
        });
    });
}

} // namespace

ShowDocument newDocument(const std::string& playlistName) {
    ShowDocument document;
    document.manifest.showID = Uuid::random();
    document.manifest.name = "Cadenzio Orvo";
    document.groups = {makeOutputGroup()};
    document.playlists = {makePlaylist(playlistName)};
    return document;
}

// Works on its own copy. A second pass changes nothing further, since both identifiers are then
// found and every track is already on the fixed group.
ShowDocument normalized(ShowDocument document, const std::string& playlistName) {
    if (!firstWithID(document.groups, outputGroupID))
        document.groups.insert(document.groups.begin(), makeOutputGroup());
    if (!firstWithID(document.playlists, playlistID))
        document.playlists.insert(document.playlists.begin(), makePlaylist(playlistName));
    for (Song& song : document.songs)
        for (TrackDefinition& track : song.tracks) track.groupID = outputGroupID;
    return document;
}

const Playlist* playlist(const ShowDocument& document) { return firstWithID(document.playlists, playlistID); }

Song addSong(ShowDocument& document, std::string_view title, std::string mediaRelativePath, std::int64_t channelCount,
             double durationSeconds, const std::optional<std::vector<SongTag>>& tags, std::optional<std::int64_t> at) {
    const std::string composedTitle = nfc(title);
    // The track shares the song's composed title. A channel count of 1 or less, zero included,
    // makes a mono track.
    TrackDefinition track(Uuid::random(), composedTitle,
                          channelCount > 1 ? TrackKind::audioStereo : TrackKind::audioMono, outputGroupID,
                          OutputRouting{}, TrackMixState{}, std::move(mediaRelativePath));

    Song song;
    song.id = Uuid::random();
    song.title = composedTitle;
    song.durationSeconds = nonNegative(durationSeconds);
    song.tracks = {std::move(track)};
    if (tags) song.tags = composedTags(*tags);
    // Copied, not moved, because the id is still needed for the entry below and the song is
    // returned. Later changes to the returned song do not reach the document.
    document.songs.push_back(song);

    if (Playlist* fixed = firstWithID(document.playlists, playlistID)) {
        const auto count = static_cast<std::int64_t>(fixed->items.size());
        // With three entries, 9 becomes 3 (the end) and -1 becomes 0. Without a fixed playlist the
        // song is still stored, but gets no entry.
        const std::int64_t index = at ? std::min(count, std::max<std::int64_t>(0, *at)) : count;
        fixed->items.insert(fixed->items.begin() + index, PlaylistItem{Uuid::random(), song.id, std::nullopt, false});
    }
    return song;
}

std::vector<SongTag> composedTags(const std::vector<SongTag>& tags) {
    std::vector<SongTag> composed;
    composed.reserve(tags.size());
    for (const SongTag& tag : tags) composed.push_back(SongTag{nfc(tag.key), nfc(tag.value)});
    return composed;
}

std::optional<std::string> removeItem(std::int64_t index, ShowDocument& document) {
    Playlist* fixed = firstWithID(document.playlists, playlistID);
    if (!fixed || index < 0 || index >= static_cast<std::int64_t>(fixed->items.size())) return std::nullopt;
    // Taken by value, because the erase below destroys the entry that holds it.
    const Uuid songID = fixed->items[static_cast<std::size_t>(index)].songID;
    fixed->items.erase(fixed->items.begin() + index);
    // Checked after the erase, so the entry just removed does not count, while a second entry for
    // the same song keeps it.
    if (isReferenced(document, songID)) return std::nullopt;

    const auto song = std::find_if(document.songs.begin(), document.songs.end(),
                                   [&](const Song& candidate) { return candidate.id == songID; });
    if (song == document.songs.end()) return std::nullopt;
    // Only the first track's path is reported, and it is copied out before the song is erased.
    std::optional<std::string> path = song->tracks.empty() ? std::nullopt : song->tracks.front().mediaRelativePath;
    document.songs.erase(song);

    // The song has to be gone by now, or its own track would make the path look used.
    if (!path || isMediaUsed(document, *path)) return std::nullopt;
    return path;
}

std::int64_t removeItems(const std::unordered_set<Uuid>& itemIDs, ShowDocument& document) {
    const Playlist* fixed = playlist(document);
    if (!fixed) return 0;
    std::vector<std::int64_t> indices;
    for (std::size_t i = 0; i < fixed->items.size(); ++i)
        if (itemIDs.contains(fixed->items[i].id)) indices.push_back(static_cast<std::int64_t>(i));
    // Goes from the back so that the positions still to come stay valid: with 1 and 3 collected,
    // removing 3 leaves 1 where it was. The paths removeItem returns are not passed on.
    for (auto index = indices.rbegin(); index != indices.rend(); ++index) removeItem(*index, document);
    return static_cast<std::int64_t>(indices.size());
}

// Does nothing without the fixed group. The channels are stored as given, with no range check.
void setOutputs(int left, int right, ShowDocument& document) {
    if (TrackGroup* group = firstWithID(document.groups, outputGroupID)) {
        group->outputLayout = GroupOutputLayout::stereo;
        group->outputChannels = std::vector<int>{left, right};
    }
}

OutputPair outputs(const ShowDocument& document) {
    const TrackGroup* group = firstWithID(document.groups, outputGroupID);
    if (!group || !group->outputChannels) return OutputPair{};
    const std::vector<int>& channels = *group->outputChannels;
    // Each missing channel falls back on its own: a list of just 5 gives (5, 1), an empty one (0,
    // 1). Channels after the second are ignored.
    return OutputPair{channels.empty() ? 0 : channels[0], channels.size() >= 2 ? channels[1] : 1};
}

std::vector<OutputPair> outputPairs(int channelCount) {
    // Five channels give an upper bound of 4 and so (0, 1) and (2, 3), leaving channel 4 unpaired;
    // zero, one or a negative count is treated as two.
    const int upper = std::max(channelCount, 2) - 1;
    std::vector<OutputPair> pairs;
    for (int k = 0; k < upper; k += 2) pairs.push_back(OutputPair{k, k + 1});
    return pairs;
}

} // namespace cadenzio::OrvoLibrary
