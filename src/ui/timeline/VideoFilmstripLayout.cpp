/*
 * Lays the frames out in one row of equal cells; imageRect and rowWidth both build on cellWidth.
 */
#include "ui/timeline/VideoFilmstripLayout.hpp"

#include <algorithm>

namespace cadenzio {

double VideoFilmstripLayout::cellWidth() const {
    if (frameCount == 0) return 0;
    const double shared = size.width / static_cast<double>(frameCount);
    // When the minimum wins, the row can become wider than size.width.
    return std::max(shared, minimumCellWidth);
}

ViewRect VideoFilmstripLayout::imageRect(std::size_t index) const {
    const double cell = cellWidth();
    return {cell * static_cast<double>(index), 0, std::max(cell - spacing, 0.0), size.height};
}

double VideoFilmstripLayout::rowWidth() const {
    // The gap after the last image is not counted.
    return frameCount == 0 ? 0 : cellWidth() * static_cast<double>(frameCount) - spacing;
}

} // namespace cadenzio
