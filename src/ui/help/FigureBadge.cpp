#include "ui/help/FigureBadge.hpp"

#include <string>

namespace cadenzio {

void FigureBadge::draw(FigureDrawing& drawing, int number, DrawRect rect, const DesignTokens& tokens) {
    drawing.add(FigureShape{.kind = FigureShape::Kind::circle, .rect = rect, .fill = tokens.accent()});
    drawing.add(FigureText{.rect = rect,
                           .text = std::to_string(number),
                           .font = HelpFont::system(10, HelpFont::Weight::bold, HelpFont::Design::rounded),
                           .color = tokens.textOnAccent(),
                           .align = FigureText::Align::center});
}

} // namespace cadenzio
