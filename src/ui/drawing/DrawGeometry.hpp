// Points, sizes and rectangles of the drawn views, in points (1 pt = 1 logical
// pixel), x to the right and y down.
#pragma once

#include "core/foundation/Clamping.hpp"

#include <cmath>

namespace cadenzio {

/// A measure rounded to whole points, for the widgets' integer geometry; held
/// within the int range, and 0 for a value that is not a number.
inline int wholePoints(double value) { return saturatedInt(saturatedInt64(std::round(value))); }

struct DrawPoint {
    double x = 0;
    double y = 0;

    friend bool operator==(const DrawPoint&, const DrawPoint&) = default;
};

struct DrawSize {
    double width = 0;
    double height = 0;

    friend bool operator==(const DrawSize&, const DrawSize&) = default;
};

struct DrawRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double maxX() const { return x + width; }
    double maxY() const { return y + height; }
    DrawSize size() const { return {width, height}; }
    double midX() const { return x + width / 2; }
    double midY() const { return y + height / 2; }
    /// The same rectangle moved dx to the right and dy down.
    DrawRect offset(double dx, double dy) const { return {x + dx, y + dy, width, height}; }

    friend bool operator==(const DrawRect&, const DrawRect&) = default;
};

} // namespace cadenzio
