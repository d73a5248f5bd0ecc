// Where the rows of the playlist library's two song lists stand: the rows of the
// selected playlist and the rows of the pool, stacked 2 pt apart in a scrolling
// column, and where each piece of a row goes. Only the rows in view are laid out
// and drawn, so a long list scrolls as fast as a short one.
#pragma once

#include "ui/drawing/DrawFont.hpp"
#include "ui/drawing/TextMetrics.hpp"
#include "ui/geometry/ViewGeometry.hpp"
#include "ui/library/PlaylistLibraryContent.hpp"

#include <cstddef>
#include <optional>

namespace cadenzio {

namespace LibraryFonts {
inline constexpr DrawFont title{13, DrawFont::Weight::regular};
inline constexpr DrawFont caption{10, DrawFont::Weight::regular};
inline constexpr DrawFont number{11, DrawFont::Weight::medium, DrawFont::Design::monospaced};
inline constexpr DrawFont time{11, DrawFont::Weight::regular, DrawFont::Design::monospaced};
} // namespace LibraryFonts

class LibrarySongListLayout {
public:
    static constexpr double rowSpacing = 2;
    static constexpr double horizontalInset = 8;
    static constexpr double verticalInset = 5;
    static constexpr double pieceSpacing = 10;
    static constexpr double numberBoxWidth = 24;
    /// The add button: the symbol alone, or with the menu indicator beside it.
    static constexpr double addSymbolSide = 16;
    static constexpr double addIndicatorWidth = 10;

    struct ItemRowPieces {
        ViewRect number;
        std::optional<ViewRect> clock;
        ViewRect title;
        std::optional<ViewRect> skippedMark;
        std::optional<ViewRect> currentMark;
        ViewRect time;
    };
    struct PoolRowPieces {
        ViewRect title;
        ViewRect where;
        ViewRect time;
        ViewRect addButton;
    };
    struct Range {
        std::size_t first = 0;
        std::size_t end = 0;
        friend bool operator==(const Range&, const Range&) = default;
    };

    LibrarySongListLayout(std::size_t rowCount, TextMetrics& metrics);

    double rowHeight() const { return rowHeight_; }
    double contentHeight() const;
    ViewRect rowFrame(std::size_t row, double width) const;
    /// The row under a point of the column; none in the gaps between rows and past the last.
    std::optional<std::size_t> rowAt(double y) const;
    /// The rows that meet the span top ... top + height of the column.
    Range visibleRows(double top, double height) const;

    static ItemRowPieces itemRowPieces(const PlaylistItemRowContent& row, ViewRect frame, TextMetrics& metrics);
    static PoolRowPieces poolRowPieces(const PoolRowContent& row, ViewRect frame, bool addShowsIndicator,
                                       TextMetrics& metrics);

private:
    std::size_t rowCount_;
    double rowHeight_;
};

} // namespace cadenzio
