// Readable view points, sizes and rectangles in test failures. Include it
// wherever a test compares them, so that every test file prints them alike.
#pragma once

#include "ui/geometry/ViewGeometry.hpp"

#include <ostream>

namespace cadenzio {

inline void PrintTo(const ViewPoint& point, std::ostream* out) { *out << "(" << point.x << ", " << point.y << ")"; }

inline void PrintTo(const ViewSize& size, std::ostream* out) { *out << size.width << " x " << size.height; }

inline void PrintTo(const ViewRect& rect, std::ostream* out) {
    *out << "(" << rect.x << ", " << rect.y << ", " << rect.width << " x " << rect.height << ")";
}

} // namespace cadenzio
