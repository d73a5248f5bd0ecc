/*
 * Builds a badge from two items that share one rectangle, a filled circle and the centred number.
 * The rectangle is used as given, so the caller must pass a square one.
 */
#include "ui/help/FigureBadge.hpp"

#include <string>

namespace cadenzio {

void FigureBadge::draw(FigureDrawing& drawing, int number, DrawRect rect, const DesignTokens& tokens) {
    drawing.add(FigureShape{.kind = FigureShape::Kind::circle, .rect = rect, .fill = tokens.accent()});
    drawing.add(FigureText{.rect = rect,
                           .text = std::to_string(number),
                           .font = DrawFont{10, DrawFont::Weight::bold, DrawFont::Design::rounded},
                           .color = tokens.textOnAccent(),
                           .align = FigureText::Align::center});
}

} // namespace cadenzio
