// A wrapping layout: sets its children left to right at their own sizes and starts
// a new row when the next child would not fit the width. The first child of a row
// always stays in it, even when it is wider than the width.
#pragma once

#include "ui/drawing/DrawGeometry.hpp"

#include <optional>
#include <span>
#include <vector>

namespace cadenzio {

struct FlowLayout {
    struct Arrangement {
        DrawSize size;
        /// The top-left corner of each child, in the children's order.
        std::vector<DrawPoint> origins;

        friend bool operator==(const Arrangement&, const Arrangement&) = default;
    };

    /// Gap between neighbours in a row.
    double horizontalSpacing = 0;
    /// Gap between rows.
    double verticalSpacing = 0;

    /// The children of the given sizes laid out within `width` (an infinite width
    /// never wraps). The size is as wide as the widest row, but no wider than a
    /// finite `width`.
    Arrangement arrange(double width, std::span<const DrawSize> children) const;

    /// The size the children take when offered `width`, or, when no width is
    /// offered, on one row.
    DrawSize sizeThatFits(std::optional<double> width, std::span<const DrawSize> children) const;

    /// The children's top-left corners placed in `bounds`.
    std::vector<DrawPoint> place(const DrawRect& bounds, std::span<const DrawSize> children) const;
};

} // namespace cadenzio
