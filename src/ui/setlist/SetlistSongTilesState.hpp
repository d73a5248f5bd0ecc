// The setlist strip without its widgets: the playlist's items as song and pause
// tiles in one row followed by the add-song, add-pause and import buttons, with
// the strip's own state (which title is being renamed, which pause length editor
// is open, the reorder drag and the scroll position). It lays out the row and
// every tile's content, decides what a click or a menu choice reports through the
// closures, runs the reorder drag and tells where to scroll to follow playback.
// It changes no document: the owner applies what the closures report and passes
// new values.
#pragma once

#include "core/foundation/Uuid.hpp"
#include "core/model/PlaylistItem.hpp"
#include "core/model/Song.hpp"
#include "ui/drawing/TextMetrics.hpp"
#include "ui/setlist/SetlistReorderDrag.hpp"
#include "ui/setlist/SetlistTileContent.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace cadenzio {

struct SetlistSongTilesValues {
    /// All songs of the show; a tile finds its song here by id.
    std::vector<Song> songs;
    /// The playlist's items in strip order; one tile per item whose song exists.
    std::vector<PlaylistItem> playlistItems;
    std::int64_t currentIndex = 0;
    /// The item that plays after the current one.
    std::optional<std::int64_t> nextInOrderIndex;
    bool isTransportPlaying = false;
    /// The item at `nextInOrderIndex` was chosen by the operator.
    bool isNextPreselected = false;
    /// Choosing the next song is offered now.
    bool canPreselectNext = false;
};

struct SetlistSongTilesCallbacks {
    /// Choose the item at the position as the next song, or cancel that choice.
    std::function<void(std::int64_t)> onTogglePreselectedNext;
    std::function<void(std::int64_t)> onSelectIndex;
    std::function<void()> onAddSongToSetlist;
    std::function<void()> onImportSongs;
    std::function<void(const Uuid&, const std::string&)> onRenameSong;
    /// Move the item at the first position to the second.
    std::function<void(std::int64_t, std::int64_t)> onMovePlaylistItem;
    std::function<void(const Uuid&)> onDeleteSong;
    std::function<void(std::int64_t)> onToggleSkipped;
    std::function<void(const Uuid&)> onEditText;
    std::function<void()> onAddPause;
    /// The pause song's id and its new length in seconds.
    std::function<void(const Uuid&, double)> onSetPauseDuration;
    std::function<void(std::int64_t)> onRemoveItem;
    /// Names of the other playlists that hold the song.
    std::function<std::vector<std::string>(const Uuid&)> otherPlaylistNames;
    std::function<void(std::int64_t)> onMakeIndependent;
};

/// One of the three buttons after the tiles.
struct SetlistTrailingButton {
    enum class Kind : std::uint8_t { addSong, addPause, importSongs };

    Kind kind = Kind::addSong;
    /// In the row's points.
    ViewRect frame;
    std::string symbol;
    std::string text;
    std::string tooltip;

    friend bool operator==(const SetlistTrailingButton&, const SetlistTrailingButton&) = default;
};

/// Where the tiles and buttons stand in the padded row, in the row's points.
struct SetlistStripLayout {
    /// One per drawn tile, in strip order: the item's position and the tile's place in the row.
    struct Tile {
        std::int64_t index = 0;
        ViewRect frame;
        friend bool operator==(const Tile&, const Tile&) = default;
    };
    std::vector<Tile> tiles;
    std::vector<SetlistTrailingButton> buttons;
    ViewSize rowSize;
};

class SetlistSongTilesState {
public:
    explicit SetlistSongTilesState(SetlistSongTilesCallbacks callbacks, SetlistSongTilesValues values = {});

    const SetlistSongTilesValues& values() const { return values_; }
    /// New inputs; the strip's own state stays. True when the current or the next
    /// item changed, which is when the strip follows playback.
    bool setValues(SetlistSongTilesValues values);
    void setCallbacks(SetlistSongTilesCallbacks callbacks) { callbacks_ = std::move(callbacks); }

    // The strip's own state.
    const std::optional<Uuid>& editingSongID() const { return editingSongID_; }
    const std::optional<Uuid>& pauseSettingsSongID() const { return pauseSettingsSongID_; }
    const SetlistReorderDrag& drag() const { return drag_; }
    bool isDragUnderway() const { return drag_.isActive(); }
    double scrollContentMinX() const { return scrollContentMinX_; }
    void setScrollContentMinX(double minX) { scrollContentMinX_ = minX; }

    SetlistStripLayout layout() const;
    /// The content of every drawn tile, in strip order.
    std::vector<SetlistTileContent> tiles(const DesignTokens& tokens, TextMetrics& metrics) const;
    /// The content of the tile of one item position; none when it draws no tile.
    std::optional<SetlistTileContent> tile(std::int64_t index, const DesignTokens& tokens, TextMetrics& metrics) const;

    // What the user does.
    /// A click on a tile's body or title: selects unless a drag or a rename runs.
    void selectTile(std::int64_t index);
    /// A button or menu choice of the tile at the position.
    void perform(SetlistTileAction action, std::int64_t index);
    void pressTrailingButton(SetlistTrailingButton::Kind kind);
    /// The title label of a song starts or ends renaming it.
    void titleEditingChanged(const Uuid& songID, bool isEditing);
    void renameSong(const Uuid& songID, const std::string& title);
    /// The pause length editor of the pause was closed.
    void pauseLengthEditorClosed();
    void setPauseDuration(const Uuid& pauseID, double seconds);

    // The reorder drag, from the grips' reports.
    void beginReorderDrag(const Uuid& playlistItemID);
    void reorderDragChanged(ViewSize translation);
    void reorderDragEnded(ViewSize translation);
    /// The drag was cut off before its release: it ends without a move.
    void reorderDragCancelled();

    /// The item to scroll to, leading edge first, so that the current and next
    /// items come into view; none when they are in view, while a drag or a rename
    /// runs, or for a current item outside the list.
    std::optional<Uuid> followPlayback(double viewportWidth) const;

private:
    const Song* song(const Uuid& songID) const;
    std::vector<double> tileWidths() const;

    SetlistSongTilesCallbacks callbacks_;
    SetlistSongTilesValues values_;
    std::optional<Uuid> editingSongID_;
    std::optional<Uuid> pauseSettingsSongID_;
    SetlistReorderDrag drag_;
    double scrollContentMinX_ = 0;
};

} // namespace cadenzio
