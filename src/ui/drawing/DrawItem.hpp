// What the drawn views paint, as plain values: filled (optionally rounded)
// rectangles, outlines, texts on a baseline and the few symbols the views use. A Qt-free
// layout produces a list of these; one painter draws any list.
#pragma once

#include "ui/drawing/DrawFont.hpp"
#include "ui/drawing/DrawGeometry.hpp"
#include "ui/theme/RgbaColor.hpp"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace cadenzio {

struct DrawFill {
    DrawRect rect;
    RgbaColor color;
    /// 0 for square corners; half the shorter side makes a capsule.
    double cornerRadius = 0;

    friend bool operator==(const DrawFill&, const DrawFill&) = default;
};

/// An outline drawn inside the rectangle's edge, solid or dashed.
struct DrawStroke {
    DrawRect rect;
    RgbaColor color;
    double cornerRadius = 0;
    double lineWidth = 1;
    /// Length of each dash and of each gap; 0 draws a solid line.
    double dash = 0;

    friend bool operator==(const DrawStroke&, const DrawStroke&) = default;
};

struct DrawText {
    /// The left end of the text's baseline.
    DrawPoint origin;
    std::string text;
    DrawFont font;
    RgbaColor color;

    friend bool operator==(const DrawText&, const DrawText&) = default;
};

struct DrawSymbol {
    enum class Kind : std::uint8_t {
        clockWithCheckmark, ///< a clock face with a small check badge at its lower right
        play,               ///< a filled triangle pointing right
        pause,              ///< two filled upright bars
        stop,               ///< a filled square with rounded corners
        forwardEnd,         ///< a filled triangle pointing right against an upright bar
        exclamationOctagon, ///< a filled octagon with an exclamation mark cut out of it
        circleLeftHalf,     ///< a circle outline whose left half is filled
        plus,               ///< an upright cross of two bars
        minusCircle,        ///< a circle outline with a short bar across its middle
        stackedLayers,      ///< three stacked squares stepping down to the right (an output group)
        cableConnector,     ///< a plug with two pins on a cable (a MIDI port)
        warningTriangle,    ///< a filled triangle with an exclamation mark cut out of it
        timer,              ///< a stopwatch face with its crown and one hand
    };

    Kind kind = Kind::clockWithCheckmark;
    DrawRect rect;
    RgbaColor color;

    friend bool operator==(const DrawSymbol&, const DrawSymbol&) = default;
};

using DrawItem = std::variant<DrawFill, DrawStroke, DrawText, DrawSymbol>;
using DrawList = std::vector<DrawItem>;

/// The colour with its opacity multiplied by `factor`, as a view's opacity acts
/// on a colour that already has one.
constexpr RgbaColor fadedBy(RgbaColor color, double factor) { return color.fadedTo(factor); }

} // namespace cadenzio
