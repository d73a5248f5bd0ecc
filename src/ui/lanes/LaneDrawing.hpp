// What the waveform area of a lane row paints, as plain values: filled
// rectangles with all or one side's corners rounded, filled and stroked paths of
// straight segments, labels (a text on a rounded box) and waveform envelopes,
// which keep a reference to the lane's shared values rather than a copy.
#pragma once

#include "ui/drawing/DrawItem.hpp"
#include "ui/lanes/LaneEnvelope.hpp"

#include <cstddef>
#include <span>
#include <variant>
#include <vector>

namespace cadenzio {

/// Which corners of a rectangle are rounded.
enum class RoundedCorners { all, left, right };

struct LaneFill {
    DrawRect rect;
    RgbaColor color;
    double cornerRadius = 0;
    RoundedCorners corners = RoundedCorners::all;

    friend bool operator==(const LaneFill&, const LaneFill&) = default;
};

/// One run of points joined by straight lines; a closed one ends where it began.
struct LanePolyline {
    std::vector<DrawPoint> points;
    bool closed = false;

    friend bool operator==(const LanePolyline&, const LanePolyline&) = default;
};

using LanePath = std::vector<LanePolyline>;

struct LanePathFill {
    LanePath path;
    RgbaColor color;

    friend bool operator==(const LanePathFill&, const LanePathFill&) = default;
};

struct LanePathStroke {
    LanePath path;
    RgbaColor color;
    double lineWidth = 1;

    friend bool operator==(const LanePathStroke&, const LanePathStroke&) = default;
};

/// A text on a rounded box; the box is the label's frame. The text keeps within
/// the box's width; marks over capitals and under letters may reach past its
/// top and bottom.
struct LaneLabel {
    LaneFill box;
    DrawText text;

    friend bool operator==(const LaneLabel&, const LaneLabel&) = default;
};

/// The closed envelope of one set of levels over an area: the upper edge left to
/// right at centre − amplitude × value, the lower edge back at centre + amplitude × value.
struct LaneEnvelopeFill {
    /// A level of 1 reaches this share of the height above and below the centre line.
    static constexpr double reach = 0.75 * 0.5;

    LaneEnvelope values;
    DrawSize size;
    RgbaColor color;

    friend bool operator==(const LaneEnvelopeFill&, const LaneEnvelopeFill&) = default;
};

/// The outline of an envelope over an area, point by point: the upper edge left
/// to right, then the lower edge right to left; nothing with fewer than two values.
template <class AddPoint>
void traceEnvelope(std::span<const float> values, DrawSize size, AddPoint&& addPoint) {
    const std::size_t count = values.size();
    if (count <= 1) return;
    const double amplitude = size.height * LaneEnvelopeFill::reach;
    const double centre = size.height / 2;
    const double step = size.width / static_cast<double>(count - 1);
    for (std::size_t i = 0; i < count; ++i) addPoint(step * static_cast<double>(i), centre - amplitude * values[i]);
    for (std::size_t i = count; i-- > 0;) addPoint(step * static_cast<double>(i), centre + amplitude * values[i]);
}

using LaneDrawItem = std::variant<LaneFill, LanePathFill, LanePathStroke, LaneLabel, LaneEnvelopeFill>;
using LaneDrawList = std::vector<LaneDrawItem>;

} // namespace cadenzio
