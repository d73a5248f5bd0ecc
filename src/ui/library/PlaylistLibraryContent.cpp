/*
 * Builds the library's display values in one pass over plain inputs, without changing them. make()
 * indexes the songs by id, then fills the playlists column, the items of the selected playlist and
 * the song pool, in that order. The index serves the first two; the pool instead gathers playlist
 * names by song beforehand, so that no row has to search the lists again.
 */
#include "ui/library/PlaylistLibraryContent.hpp"

#include "core/localization/Localization.hpp"
#include "core/model/FirstWithID.hpp"
#include "core/text/Format.hpp"
#include "core/timing/PlaylistTiming.hpp"

#include <unordered_map>
#include <unordered_set>

namespace cadenzio {
namespace {

/// The first song of each id, looked up once per build instead of once per row.
class SongIndex {
public:
    // try_emplace keeps the first song when an id occurs twice. The index points into the vector,
    // which has to stay alive and unchanged while the index is used.
    explicit SongIndex(const std::vector<Song>& songs) {
        bySongID_.reserve(songs.size());
        for (const Song& song : songs) bySongID_.try_emplace(song.id, &song);
    }
    // Null for an id without a song; callers treat such an entry as a missing song.
    const Song* find(const Uuid& id) const {
        const auto found = bySongID_.find(id);
        return found == bySongID_.end() ? nullptr : found->second;
    }

private:
    std::unordered_map<Uuid, const Song*> bySongID_;
};

double totalSeconds(const Playlist& playlist, const SongIndex& songs) {
    double total = 0;
    for (const PlaylistItem& item : playlist.items) {
        if (item.isSkipped) continue;
        if (const Song* song = songs.find(item.songID)) total += song->transportDurationSeconds();
    }
    return total;
}

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        // The separator depends on the text so far, not on the position, so empty names at the
        // start leave no stray comma.
        if (!text.empty()) text += ", ";
        text += name;
    }
    return text;
}

} // namespace

double PlaylistLibraryContent::totalSeconds(const Playlist& playlist, const std::vector<Song>& songs) {
    // The qualified name reaches the free function above; unqualified, it would find this member,
    // which takes no SongIndex. The index is built for this one call, whereas make() shares one
    // among all playlists.
    return cadenzio::totalSeconds(playlist, SongIndex(songs));
}

std::vector<std::string> PlaylistLibraryContent::playlistNames(const Uuid& songID,
                                                               const std::vector<Playlist>& playlists) {
    std::vector<std::string> names;
    for (const Playlist& playlist : playlists)
        for (const PlaylistItem& item : playlist.items)
            if (item.songID == songID) {
                names.push_back(playlist.name);
                // Leaves only this playlist's items; the search goes on with the next playlist.
                break;
            }
    return names;
}

PlaylistLibraryContent PlaylistLibraryContent::make(const PlaylistLibraryValues& values,
                                                    const PlaylistLibraryState& state, bool offersDuplicate,
                                                    bool offersDelete, const DesignTokens& tokens) {
    const SongIndex songs(values.songs);
    // While this is null, the items stay empty with their hint, the add buttons are disabled and
    // no pool song counts as being in the selected playlist.
    const Playlist* selected =
        values.selectedPlaylistID ? firstWithID(values.playlists, *values.selectedPlaylistID) : nullptr;
    PlaylistLibraryContent content;

    // The playlists column.
    content.playlistsHeader = {L("Playlists"), static_cast<std::int64_t>(values.playlists.size())};
    content.newButtonTitle = L("New");
    content.newButtonTooltip = L("Add playlist");
    content.caption = L("The highlighted playlist is the one being played.");
    content.renamePlaceholder = L("Playlist");
    for (const Playlist& playlist : values.playlists) {
        PlaylistRowContent row;
        row.id = playlist.id;
        row.name = playlist.name;
        // An empty optional equals no id, so without a selection no row is marked.
        row.isSelected = values.selectedPlaylistID == playlist.id;
        row.isRenaming = state.renamingID() == playlist.id;
        const bool hovered = state.hoveredPlaylistID() == playlist.id;
        std::int64_t counted = 0;
        // Skipped entries are left out here but counted in the header of the songs section: a
        // playlist of 5 with 2 skipped reads 3 in its row and 5 there.
        for (const PlaylistItem& item : playlist.items) counted += item.isSkipped ? 0 : 1;
        row.subtitle = L("Songs: %ld · %@", counted, PlaylistTiming::format(cadenzio::totalSeconds(playlist, songs)));
        row.iconSymbol = row.isSelected ? "play.circle.fill" : "music.note.list";
        row.iconColor = row.isSelected ? tokens.accent() : tokens.textSecondary();
        row.fill = row.isSelected ? tokens.accent().withOpacity(0.14) : tokens.surfaceElevated();
        // Fully transparent, so an unselected row shows no border.
        row.border = row.isSelected ? tokens.accent().withOpacity(0.6) : RgbaColor{0, 0, 0, 0};
        // With everything offered and two playlists, a hovered row gets rename, duplicate and
        // remove, and a row being renamed gets done and remove, hovered or not.
        if (hovered || row.isRenaming) {
            if (row.isRenaming)
                row.buttons.push_back(
                    {PlaylistRowContent::ButtonKind::done, "checkmark", L("Done"), tokens.textPrimary()});
            else
                row.buttons.push_back(
                    {PlaylistRowContent::ButtonKind::rename, "pencil", L("Rename"), tokens.textPrimary()});
            if (offersDuplicate && !row.isRenaming)
                row.buttons.push_back({PlaylistRowContent::ButtonKind::duplicate, "doc.on.doc",
                                       L("Duplicate the playlist"), tokens.textPrimary()});
            // The last remaining playlist gets no delete button.
            if (offersDelete && values.playlists.size() >= 2)
                row.buttons.push_back(
                    {PlaylistRowContent::ButtonKind::remove, "trash", L("Delete playlist"), tokens.danger()});
        }
        content.playlists.push_back(std::move(row));
    }

    // The songs of the selected playlist.
    if (selected) {
        content.playlistSongsHeader = {L("Songs in “%@”", selected->name),
                                       static_cast<std::int64_t>(selected->items.size())};
        for (std::size_t p = 0; p < selected->items.size(); ++p) {
            const PlaylistItem& item = selected->items[p];
            // A missing song still gets its row, so that positions keep matching the playlist's
            // items; it shows no clock and a time of 0.
            const Song* song = songs.find(item.songID);
            PlaylistItemRowContent row;
            row.position = static_cast<std::int64_t>(p);
            // Positions count from 0, the number shown from 1.
            row.number = format("%lld", {row.position + 1});
            row.showsClock = song && song->isPause;
            row.title = song ? song->title : L("Unknown");
            row.isSkipped = item.isSkipped;
            // Compared by position and not by song, so a song entered twice is marked only where
            // it is current. The default index of -1 matches no row.
            row.isCurrent = row.position == values.selectedPlaylistIndex;
            row.time = PlaylistTiming::format(song ? song->transportDurationSeconds() : 0);
            content.items.push_back(std::move(row));
        }
    } else {
        content.playlistSongsHeader = {L("Songs in playlist"), std::nullopt};
    }
    if (content.items.empty()) content.itemsEmptyHint = L("The playlist is empty. Add songs from the list below.");
    content.skippedTooltip = L("Skipped");

    // The pool: the names of the playlists holding each song, gathered in one pass.
    std::unordered_map<Uuid, std::vector<std::string>> namesBySong;
    for (const Playlist& playlist : values.playlists) {
        // Starts afresh for each playlist: a song entered twice in one playlist gets that name
        // once, and a song in two playlists gets both names in playlist order. Skipped entries
        // count as well.
        std::unordered_set<Uuid> named;
        for (const PlaylistItem& item : playlist.items)
            if (named.insert(item.songID).second) namesBySong[item.songID].push_back(playlist.name);
    }
    std::unordered_set<Uuid> inSelected;
    if (selected)
        for (const PlaylistItem& item : selected->items) inSelected.insert(item.songID);

    const std::string baseTooltip = selected ? L("Add to “%@”", selected->name) : L("Add song to playlist");
    std::string addTooltip = baseTooltip;
    // Only the copy preference is spelled out in the tooltip, since there a click adds something
    // other than the song itself.
    if (values.addSongPreference == SongAddPreference::copy) addTooltip += " – " + L("as an independent copy");
    content.addButtonsEnabled = selected != nullptr;
    // With the ask preference neither line applies and the mode stays empty.
    if (values.addSongPreference == SongAddPreference::link) content.addClickMode = SongAddMode::link;
    if (values.addSongPreference == SongAddPreference::copy) content.addClickMode = SongAddMode::copy;
    content.addMenu = {{SongAddMode::link, L("Add the same song (changes apply in every playlist)")},
                       {SongAddMode::copy, L("Add an independent copy (own settings, same files)")}};

    for (const Song& song : values.songs) {
        // Pauses stay out of the pool, though they do appear among a playlist's items.
        if (song.isPause) continue;
        PoolRowContent row;
        row.songID = song.id;
        row.title = song.title;
        const auto names = namesBySong.find(song.id);
        // No entry in the map means that no playlist holds the song, so the names are read only
        // when there is one.
        row.isInNoPlaylist = names == namesBySong.end();
        row.whereText = row.isInNoPlaylist ? L("not in any playlist") : joined(names->second);
        row.time = PlaylistTiming::format(song.transportDurationSeconds());
        row.isInSelectedPlaylist = inSelected.contains(song.id);
        row.addSymbol = row.isInSelectedPlaylist ? "plus.circle" : "plus.circle.fill";
        row.addTooltip = addTooltip;
        content.pool.push_back(std::move(row));
    }
    // Counted after the loop, so pauses are not included: 10 songs of which 2 are pauses give 8. A
    // show that has only pauses gets the empty hint.
    content.poolHeader = {L("All songs in the show"), static_cast<std::int64_t>(content.pool.size())};
    if (content.pool.empty())
        content.poolEmptyHint = L("There are no songs yet. Import a song with the Import button.");
    return content;
}

} // namespace cadenzio
