// What the drawn views paint, as plain values: filled (optionally rounded)
// rectangles, texts on a baseline and the few symbols the views use. A Qt-free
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
    };

    Kind kind = Kind::clockWithCheckmark;
    DrawRect rect;
    RgbaColor color;

    friend bool operator==(const DrawSymbol&, const DrawSymbol&) = default;
};

using DrawItem = std::variant<DrawFill, DrawText, DrawSymbol>;
using DrawList = std::vector<DrawItem>;

/// The colour with its opacity multiplied by `factor`, as a view's opacity acts
/// on a colour that already has one.
constexpr RgbaColor fadedBy(RgbaColor color, double factor) { return color.withOpacity(color.opacity * factor); }

} // namespace cadenzio
