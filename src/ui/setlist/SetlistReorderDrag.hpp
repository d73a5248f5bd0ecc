// The reorder drag of the setlist strip: which item is dragged, from which
// position, where it would drop and how far the pointer has moved across. The
// grip's reports drive it; the strip draws the dragged tile from it and reports
// the move at the end.
//
// The dragged item is held by its id. When the list changes while the drag runs
// (an item added, removed or moved by someone else), the drag goes on with the
// item's new position, so the move at the end is the one of the item that was
// picked up; when the item itself is gone, the drag is dropped without a move.
#pragma once

#include "core/foundation/Uuid.hpp"
#include "core/model/PlaylistItem.hpp"
#include "core/model/Song.hpp"
#include "ui/geometry/ViewGeometry.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace cadenzio {

namespace SetlistReorderGeometry {

/// The width of each item's tile from the fixed widths: a pause's tile is narrower;
/// an item whose song is missing counts as a song.
std::vector<double> tileWidths(const std::vector<Song>& songs, const std::vector<PlaylistItem>& items);

/// The position at which a tile dragged from `from` by `translationWidth` points
/// would drop: the tile whose centre is nearest to the dragged tile's centre, the
/// lower position on a tie. `from` itself for no items or a `from` past the last.
std::int64_t hoverIndex(std::span<const double> widths, std::int64_t from, double translationWidth);

} // namespace SetlistReorderGeometry

class SetlistReorderDrag {
public:
    struct Move {
        std::int64_t from = 0;
        std::int64_t to = 0;
        friend bool operator==(const Move&, const Move&) = default;
    };

    bool isActive() const { return draggingItemID_.has_value(); }
    const std::optional<Uuid>& draggingItemID() const { return draggingItemID_; }
    std::optional<std::int64_t> draggingFromIndex() const { return draggingFromIndex_; }
    std::optional<std::int64_t> dropTargetIndex() const { return dropTargetIndex_; }
    ViewSize dragTranslation() const { return dragTranslation_; }

    /// The grip of the item reports the start; ignored while a drag runs or when no item has the id.
    void begin(const Uuid& playlistItemID, const std::vector<PlaylistItem>& items);
    /// The pointer moved: only the horizontal part counts.
    void change(ViewSize translation, const std::vector<PlaylistItem>& items, std::span<const double> widths);
    /// The release: the move to report, if the drop position differs from the
    /// dragged item's position. The drag ends in every case.
    std::optional<Move> end(ViewSize translation, const std::vector<PlaylistItem>& items,
                            std::span<const double> widths);
    /// The strip got new items while the drag runs: the item's position and the drop
    /// position follow the new list, or the drag ends when the item is gone.
    void itemsChanged(const std::vector<PlaylistItem>& items, std::span<const double> widths);
    /// Ends the drag without a move (also when the drag was cut off).
    void endSession();

private:
    /// The dragged item's position in `items`, by its id.
    std::optional<std::int64_t> currentPosition(const std::vector<PlaylistItem>& items) const;

    std::optional<Uuid> draggingItemID_;
    std::optional<std::int64_t> draggingFromIndex_;
    std::optional<std::int64_t> dropTargetIndex_;
    ViewSize dragTranslation_;
};

} // namespace cadenzio
