/*
 * Rows share one height, so positions follow from arithmetic on the pitch, which is the row height
 * plus the gap, and no call walks the list. The constructor measures that height once; the row
 * frames, hit testing and visible range rest on it. The pieces of a row are placed from the outer
 * edges inwards, and the title takes the width left over, down to 0.
 */
#include "ui/library/LibrarySongListLayout.hpp"

#include <algorithm>
#include <cmath>

namespace cadenzio {
namespace {

constexpr double markSide = 12;
constexpr double minimumSpacer = 8;

/// A piece of `width` standing right-aligned against `right`, centred in the row.
ViewRect trailing(double& right, double width, double height, const ViewRect& frame) {
    // The edge moves past the piece and its spacing, ready for the next piece to the left: from
    // 200, a mark 12 wide takes 188 to 200 and leaves the edge at 178.
    right -= width;
    const ViewRect piece{right, frame.midY() - height / 2, width, height};
    right -= LibrarySongListLayout::pieceSpacing;
    return piece;
}

} // namespace

// The tallest piece sets the height: with lines of 15 and 13 pt the 16 pt add symbol wins, giving
// 16 + 2 * 5 = 26. The symbol also keeps the height above 0, so the methods below can divide by
// the pitch.
LibrarySongListLayout::LibrarySongListLayout(std::size_t rowCount, TextMetrics& metrics)
    : rowCount_(rowCount),
      rowHeight_(2 * verticalInset + std::max({metrics.line(LibraryFonts::title).height(),
                                               metrics.line(LibraryFonts::time).height(), addSymbolSide})) {}

double LibrarySongListLayout::contentHeight() const {
    // Without this, rowCount_ - 1 would wrap round to a huge unsigned number. Gaps stand only
    // between rows: three rows of 26 give 78 + 4 = 82.
    if (rowCount_ == 0) return 0;
    return static_cast<double>(rowCount_) * rowHeight_ + static_cast<double>(rowCount_ - 1) * rowSpacing;
}

ViewRect LibrarySongListLayout::rowFrame(std::size_t row, double width) const {
    return {0, static_cast<double>(row) * (rowHeight_ + rowSpacing), width, rowHeight_};
}

std::optional<std::size_t> LibrarySongListLayout::rowAt(double y) const {
    // Negated so that NaN finds no row either, as do points above the column.
    if (!(y >= 0)) return std::nullopt;
    const double pitch = rowHeight_ + rowSpacing;
    const auto row = static_cast<std::size_t>(std::floor(y / pitch));
    // With rows of 26 and a pitch of 28, y 27 falls in the gap below row 0 and finds none, while y
    // 30 is 2 pt into row 1. The bottom edge at 26 still belongs to row 0.
    if (row >= rowCount_ || y - static_cast<double>(row) * pitch > rowHeight_) return std::nullopt;
    return row;
}

// The range is half open and cut to the row count. At a pitch of 28, a top of 30 and a height of
// 60 span 30 to 90 and give first 1 and end 4, so rows 1 to 3. A top inside a gap also brings in
// the row above it.
LibrarySongListLayout::Range LibrarySongListLayout::visibleRows(double top, double height) const {
    const double pitch = rowHeight_ + rowSpacing;
    const double from = std::max(0.0, top);
    // Taken from the unclipped top, so a column pulled down past its start shows less: top -10
    // with height 30 covers 0 to 20.
    const double to = top + std::max(0.0, height);
    if (rowCount_ == 0 || !(to > from)) return {};
    const auto first = std::min(rowCount_, static_cast<std::size_t>(std::floor(from / pitch)));
    const auto end = std::min(rowCount_, static_cast<std::size_t>(std::ceil(to / pitch)));
    return {first, std::max(first, end)};
}

LibrarySongListLayout::ItemRowPieces LibrarySongListLayout::itemRowPieces(const PlaylistItemRowContent& row,
                                                                          ViewRect frame, TextMetrics& metrics) {
    ItemRowPieces pieces;
    const ViewRect inner = frame.insetBy(horizontalInset, verticalInset);
    const double timeHeight = metrics.line(LibraryFonts::time).height();
    double right = inner.maxX();
    pieces.time = trailing(right, metrics.width(row.time, LibraryFonts::time), timeHeight, inner);
    // The time stands outermost, then the current mark, then the skipped mark; an absent mark
    // takes no room, and the title gains it.
    if (row.isCurrent) pieces.currentMark = trailing(right, markSide, markSide, inner);
    if (row.isSkipped) pieces.skippedMark = trailing(right, markSide, markSide, inner);
    // Before the marks: the flexible space of at least 8 pt with the spacing on its both sides.
    right -= minimumSpacer + pieceSpacing;

    double left = inner.x;
    const double numberHeight = metrics.line(LibraryFonts::number).height();
    pieces.number = {left, inner.midY() - numberHeight / 2, numberBoxWidth, numberHeight};
    left += numberBoxWidth + pieceSpacing;
    if (row.showsClock) {
        // The clock moves the title 22 pt to the right, its own 12 and the spacing of 10.
        pieces.clock = ViewRect{left, inner.midY() - markSide / 2, markSide, markSide};
        left += markSide + pieceSpacing;
    }
    const double titleHeight = metrics.line(LibraryFonts::title).height();
    pieces.title = {left, inner.midY() - titleHeight / 2, std::max(0.0, right - left), titleHeight};
    return pieces;
}

LibrarySongListLayout::PoolRowPieces LibrarySongListLayout::poolRowPieces(const PoolRowContent& row, ViewRect frame,
                                                                          bool addShowsIndicator,
                                                                          TextMetrics& metrics) {
    PoolRowPieces pieces;
    const ViewRect inner = frame.insetBy(horizontalInset, verticalInset);
    double right = inner.maxX();
    pieces.addButton =
        trailing(right, addSymbolSide + (addShowsIndicator ? addIndicatorWidth : 0), addSymbolSide, inner);
    pieces.time =
        trailing(right, metrics.width(row.time, LibraryFonts::time), metrics.line(LibraryFonts::time).height(), inner);
    // What is left holds the title, the flexible space of at least 8 pt with the
    // spacing on its both sides, and the playlists' names, which take their width
    // up to a little under half of it.
    const double flexible = std::max(0.0, right - inner.x - minimumSpacer - 2 * pieceSpacing);
    // With the edge at 328 and the inner left at 8, 292 pt are flexible. Names 200 pt wide are cut
    // to 0.45 * 292 = 131.4, which leaves the title 160.6; shorter names leave it more.
    const double whereWidth = std::min(metrics.width(row.whereText, LibraryFonts::caption), 0.45 * flexible);
    const double captionHeight = metrics.line(LibraryFonts::caption).height();
    pieces.where = {right - whereWidth, inner.midY() - captionHeight / 2, whereWidth, captionHeight};
    const double titleRight = pieces.where.x - pieceSpacing - minimumSpacer - pieceSpacing;
    const double titleHeight = metrics.line(LibraryFonts::title).height();
    // In a row too narrow for its fixed pieces the title gets width 0 and not a negative one.
    pieces.title = {inner.x, inner.midY() - titleHeight / 2, std::max(0.0, titleRight - inner.x), titleHeight};
    return pieces;
}

} // namespace cadenzio
