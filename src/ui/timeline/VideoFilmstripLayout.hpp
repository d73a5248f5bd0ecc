// Where a video lane puts its thumbnail frames: side by side from the left edge,
// each cell the lane's width shared among the frames but at least 8 pt, with
// 1 pt between neighbours. With many frames the row runs past the lane's right
// edge; the lane does not cut it.
#pragma once

#include "ui/geometry/ViewGeometry.hpp"

#include <cstddef>

namespace cadenzio {

struct VideoFilmstripLayout {
    static constexpr double minimumCellWidth = 8;
    static constexpr double spacing = 1;
    static constexpr double dimmedOpacity = 0.42;
    static constexpr double dimmedSaturation = 0.35;

    ViewSize size;
    std::size_t frameCount = 0;

    /// The width of one cell, its frame and the gap after it; 0 without frames.
    double cellWidth() const;
    /// The frame of image `index`, its cell less the gap.
    ViewRect imageRect(std::size_t index) const;
    /// From the left edge to the right edge of the last image; 0 without frames.
    double rowWidth() const;
};

} // namespace cadenzio
