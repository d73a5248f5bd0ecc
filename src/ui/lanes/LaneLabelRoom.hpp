// Where a one-line label of a lane's waveform area finds room on its line among
// the labels, badges and handles it must not cover. The line's free stretches are
// what is left between the boxes that reach into the label's band, each box kept
// a clearance away; the label takes the first stretch that holds it whole, else
// the widest one (the leftmost of equals), to be cut to it.
#pragma once

#include "ui/drawing/DrawGeometry.hpp"

#include <optional>
#include <span>

namespace cadenzio {

struct LaneLabelRoom {
    /// Space kept between the label and every box it gives way to.
    static constexpr double clearance = 4;

    double x = 0;
    double width = 0;

    /// The room on `line` (from its left to its right edge, its top to its bottom)
    /// for a label `wanted` wide; none when no stretch is `least` wide.
    static std::optional<LaneLabelRoom> among(std::span<const DrawRect> boxes, const DrawRect& line, double wanted,
                                              double least);

    friend bool operator==(const LaneLabelRoom&, const LaneLabelRoom&) = default;
};

} // namespace cadenzio
