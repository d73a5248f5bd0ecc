// What the playlist library shows, as plain values: on the left the show's
// playlists with the one being played marked, their song counts and running
// times and the buttons of the hovered or renamed row; on the right the items of
// the selected playlist and the pool of all songs that are not pauses, each with
// the playlists it is in and an add button. Everything is derived from the
// library's inputs and its own state each time they change.
#pragma once

#include "core/foundation/Uuid.hpp"
#include "core/model/Playlist.hpp"
#include "core/model/Song.hpp"
#include "core/model/SongAddMode.hpp"
#include "core/model/SongAddPreference.hpp"
#include "ui/library/PlaylistLibraryState.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace cadenzio {

struct PlaylistLibraryValues {
    /// All playlists of the show, in display order.
    std::vector<Playlist> playlists;
    /// All songs of the show.
    std::vector<Song> songs;
    /// The playlist being played.
    std::optional<Uuid> selectedPlaylistID;
    /// The current item's position in the selected playlist; marks its row.
    std::int64_t selectedPlaylistIndex = -1;
    SongAddPreference addSongPreference = SongAddPreference::ask;
};

struct PlaylistLibraryCallbacks {
    std::function<void(const Uuid&)> onSelectPlaylist;
    std::function<void()> onAddPlaylist;
    /// Absent: deleting is not offered.
    std::function<void(const Uuid&)> onDeletePlaylist;
    /// Every edit of the rename field, with the field's whole text.
    std::function<void(const Uuid&, const std::string&)> onRenamePlaylist;
    /// Adds the song to the selected playlist in the mode.
    std::function<void(const Uuid&, SongAddMode)> onAddSongToPlaylist;
    /// The item at this position of the selected playlist was chosen.
    std::function<void(std::int64_t)> onSelectPlaylistItem;
    /// Absent: duplicating is not offered.
    std::function<void(const Uuid&)> onDuplicatePlaylist;
};

/// The header of a section: its title and, when given, a count badge.
struct LibrarySectionHeader {
    std::string title;
    std::optional<std::int64_t> count;

    friend bool operator==(const LibrarySectionHeader&, const LibrarySectionHeader&) = default;
};

struct PlaylistRowContent {
    enum class ButtonKind : std::uint8_t { rename, done, duplicate, remove };
    struct Button {
        ButtonKind kind = ButtonKind::rename;
        std::string symbol;
        std::string tooltip;
        RgbaColor color;
        friend bool operator==(const Button&, const Button&) = default;
    };

    Uuid id;
    std::string name;
    /// "Songs: 3 · 12:04".
    std::string subtitle;
    std::string iconSymbol;
    RgbaColor iconColor;
    bool isSelected = false;
    bool isRenaming = false;
    RgbaColor fill;
    RgbaColor border;
    /// Left to right; only while the row is hovered or renamed.
    std::vector<Button> buttons;

    friend bool operator==(const PlaylistRowContent&, const PlaylistRowContent&) = default;
};

struct PlaylistItemRowContent {
    std::int64_t position = 0;
    std::string number;
    bool showsClock = false;
    /// The song's title, or "Unknown" for a missing song.
    std::string title;
    bool isSkipped = false;
    bool isCurrent = false;
    std::string time;

    friend bool operator==(const PlaylistItemRowContent&, const PlaylistItemRowContent&) = default;
};

struct PoolRowContent {
    Uuid songID;
    std::string title;
    /// The playlists that hold the song, or "not in any playlist".
    std::string whereText;
    bool isInNoPlaylist = false;
    std::string time;
    bool isInSelectedPlaylist = false;
    /// "plus.circle" when the song is in the selected playlist, else "plus.circle.fill".
    std::string addSymbol;
    std::string addTooltip;

    friend bool operator==(const PoolRowContent&, const PoolRowContent&) = default;
};

struct PlaylistLibraryContent {
    LibrarySectionHeader playlistsHeader;
    std::vector<PlaylistRowContent> playlists;
    std::string newButtonTitle;
    std::string newButtonTooltip;
    std::string caption;
    std::string renamePlaceholder;

    LibrarySectionHeader playlistSongsHeader;
    std::vector<PlaylistItemRowContent> items;
    /// Shown in place of the items when no playlist is selected or it has none.
    std::optional<std::string> itemsEmptyHint;

    LibrarySectionHeader poolHeader;
    std::vector<PoolRowContent> pool;
    std::optional<std::string> poolEmptyHint;
    /// The add buttons work only while a playlist is selected.
    bool addButtonsEnabled = false;
    /// A click on an add button adds at once in this mode; none opens the menu.
    std::optional<SongAddMode> addClickMode;
    /// The add menu's two entries, in order.
    std::vector<std::pair<SongAddMode, std::string>> addMenu;
    std::string skippedTooltip;

    static PlaylistLibraryContent make(const PlaylistLibraryValues& values, const PlaylistLibraryState& state,
                                       bool offersDuplicate, bool offersDelete, const DesignTokens& tokens);

    /// The running time of a playlist: its entries that are not skipped, a missing song counting 0.
    static double totalSeconds(const Playlist& playlist, const std::vector<Song>& songs);
    /// The names of the playlists that hold the song, each once, in playlist order.
    static std::vector<std::string> playlistNames(const Uuid& songID, const std::vector<Playlist>& playlists);
};

} // namespace cadenzio
