// When the setlist strip scrolls by itself, and to which tile: it keeps the
// current and the next item in view, and moves only when one of them is wholly or
// partly out of view; it then brings the earlier of the two to the leading edge.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

namespace cadenzio {

namespace SetlistStripFollow {

/// A closed range lower ... upper of x coordinates.
struct ClosedRange {
    double lower = 0;
    double upper = 0;
    friend bool operator==(const ClosedRange&, const ClosedRange&) = default;
};

/// How far a tile may stand out of the visible range at either end and still count as visible.
inline constexpr double tolerance = 0.5;
/// The length of the scroll, eased in and out.
inline constexpr double scrollSeconds = 0.35;

/// The position to scroll to, or none. `tileSpans` maps positions to their tiles'
/// spans; a position without a span is never visible. None for a current index
/// outside 0 ..< `tileCount` or an empty visible range; a next index outside the
/// tiles counts as none.
std::optional<std::int64_t> scrollTarget(const std::map<std::int64_t, ClosedRange>& tileSpans, std::int64_t tileCount,
                                         ClosedRange visible, std::int64_t currentIndex,
                                         std::optional<std::int64_t> nextIndex);

/// The spans of tiles of the given widths in the padded row: the first starts at
/// the row's padding, the others follow with the row's spacing.
std::map<std::int64_t, ClosedRange> tileSpans(std::span<const double> widths);

/// The range of the row that a strip `viewportWidth` wide shows when the row
/// stands at `scrollContentMinX` (0 at the start, minus the scrolled distance).
ClosedRange visibleRange(double viewportWidth, double scrollContentMinX);

} // namespace SetlistStripFollow

} // namespace cadenzio
