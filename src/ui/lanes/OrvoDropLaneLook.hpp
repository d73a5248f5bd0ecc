// The drop lane after the last row of the lane list: a clear space as wide as a
// row's header, then a rounded zone with a dashed edge and the hint text, in the
// accent colour while files are dragged over it. A click on the zone or its
// margins asks to choose files.
#pragma once

#include "ui/drawing/DrawGeometry.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <optional>
#include <string>

namespace cadenzio {

struct OrvoDropLaneLook {
    static constexpr double height = 64;
    /// The clear space before the zone, as wide as a row's header.
    static constexpr double leadingSpace = 300;
    static constexpr double marginX = 10;
    static constexpr double marginY = 8;
    static constexpr double cornerRadius = 8;
    static constexpr double borderWidth = 1;
    static constexpr double dashLength = 6;
    static constexpr double gapLength = 4;
    static constexpr double textSize = 13;

    /// Where a click asks for files: the zone with its margins.
    DrawRect hitArea;
    DrawRect zone;
    RgbaColor border;
    std::optional<RgbaColor> fill;
    std::string text;
    RgbaColor textColor;

    /// The look in a lane of the given width.
    static OrvoDropLaneLook of(double width, bool isDropTargeted, const DesignTokens& tokens);
};

} // namespace cadenzio
