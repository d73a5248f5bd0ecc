// The numbered badge of the drawn help figures: a 16 pt accent circle with the
// number in white, placed on the parts of a drawing that its legend explains.
// The places helpers put a badge over a part of the drawing at one of its top
// corners and then shift it, without taking part in the layout.
#pragma once

#include "ui/help/FigureDrawing.hpp"
#include "ui/theme/DesignTokens.hpp"

namespace cadenzio {

struct FigureBadge {
    static constexpr double diameter = 16;

    /// Adds the badge with the number in the rectangle (16 × 16).
    static void draw(FigureDrawing& drawing, int number, DrawRect rect, const DesignTokens& tokens);

    /// A badge whose top trailing corner sits on the part's top trailing corner,
    /// then moved dx to the right and dy down.
    static DrawRect atTopTrailing(const DrawRect& part, double dx, double dy) {
        return {part.maxX() - diameter + dx, part.y + dy, diameter, diameter};
    }
    /// The same at the part's top leading corner.
    static constexpr DrawRect atTopLeading(const DrawRect& part, double dx, double dy) {
        return {part.x + dx, part.y + dy, diameter, diameter};
    }
    /// A badge centred on the point.
    static constexpr DrawRect centredOn(DrawPoint point) {
        return {point.x - diameter / 2, point.y - diameter / 2, diameter, diameter};
    }
};

} // namespace cadenzio
