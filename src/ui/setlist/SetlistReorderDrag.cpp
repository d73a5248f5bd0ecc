/*
 * Runs one reorder drag at a time and works out where the dragged tile would land. The session
 * hangs on the item's id: its position is looked up afresh in the list handed in, and the drop
 * position follows from the tile widths and the horizontal translation. begin opens the session,
 * change and itemsChanged refresh it, end and endSession close it. The widths must belong to the
 * same items in the same order, as they are matched by index alone.
 */
#include "ui/setlist/SetlistReorderDrag.hpp"

#include "core/model/FirstWithID.hpp"
#include "ui/setlist/SetlistTileMetrics.hpp"

#include <cmath>

namespace cadenzio {

namespace SetlistReorderGeometry {

std::vector<double> tileWidths(const std::vector<Song>& songs, const std::vector<PlaylistItem>& items) {
    std::vector<double> widths;
    widths.reserve(items.size());
    for (const PlaylistItem& item : items) {
        const Song* song = firstWithID(songs, item.songID);
        widths.push_back(SetlistTileMetrics::tileWidth(song && song->isPause));
    }
    return widths;
}

// With widths 100, 60, 100 and a spacing of 10, the centres lie at 50, 140 and 230. Tile 0 dragged
// by 45 is at 95, equally far from the first two, and stays at 0; dragged by 46 it goes to 1.
std::int64_t hoverIndex(std::span<const double> widths, std::int64_t from, double translationWidth) {
    const auto count = static_cast<std::int64_t>(widths.size());
    if (count == 0 || from < 0 || from >= count) return from;
    std::vector<double> centres;
    centres.reserve(widths.size());
    double start = 0;
    for (const double width : widths) {
        centres.push_back(start + width / 2);
        start += width + SetlistTileMetrics::spacing;
    }
    const double dragged = centres[static_cast<std::size_t>(from)] + translationWidth;
    std::int64_t nearest = 0;
    double nearestDistance = std::abs(centres[0] - dragged);
    for (std::int64_t k = 1; k < count; ++k) {
        const double distance = std::abs(centres[static_cast<std::size_t>(k)] - dragged);
        if (distance < nearestDistance) {
            nearest = k;
            nearestDistance = distance;
        }
    }
    return nearest;
}

} // namespace SetlistReorderGeometry

std::optional<std::int64_t> SetlistReorderDrag::currentPosition(const std::vector<PlaylistItem>& items) const {
    if (!draggingItemID_) return std::nullopt;
    for (std::size_t k = 0; k < items.size(); ++k)
        if (items[k].id == *draggingItemID_) return static_cast<std::int64_t>(k);
    return std::nullopt;
}

void SetlistReorderDrag::begin(const Uuid& playlistItemID, const std::vector<PlaylistItem>& items) {
    if (isActive()) return;
    for (std::size_t k = 0; k < items.size(); ++k) {
        if (items[k].id != playlistItemID) continue;
        draggingItemID_ = playlistItemID;
        draggingFromIndex_ = static_cast<std::int64_t>(k);
        dropTargetIndex_ = draggingFromIndex_;
        dragTranslation_ = {};
        return;
    }
}

void SetlistReorderDrag::change(ViewSize translation, const std::vector<PlaylistItem>& items,
                                std::span<const double> widths) {
    if (!isActive()) return;
    dragTranslation_ = {translation.width, 0};
    // The translation must be stored before this call, which computes the drop position from it.
    itemsChanged(items, widths);
}

std::optional<SetlistReorderDrag::Move>
SetlistReorderDrag::end(ViewSize translation, const std::vector<PlaylistItem>& items, std::span<const double> widths) {
    std::optional<Move> move;
    if (const auto from = currentPosition(items)) {
        // Uses the translation of the release, so movement since the last change still counts.
        const std::int64_t to = SetlistReorderGeometry::hoverIndex(widths, *from, translation.width);
        if (to != *from) move = Move{*from, to};
    }
    // Comes after the lookup, which needs the id that this clears.
    endSession();
    return move;
}

void SetlistReorderDrag::itemsChanged(const std::vector<PlaylistItem>& items, std::span<const double> widths) {
    if (!isActive()) return;
    const auto from = currentPosition(items);
    if (!from) {
        endSession();
        return;
    }
    draggingFromIndex_ = from;
    dropTargetIndex_ = SetlistReorderGeometry::hoverIndex(widths, *from, dragTranslation_.width);
}

void SetlistReorderDrag::endSession() {
    draggingItemID_.reset();
    draggingFromIndex_.reset();
    dropTargetIndex_.reset();
    dragTranslation_ = {};
}

} // namespace cadenzio
