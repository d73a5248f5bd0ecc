/*
 * Builds small stand-alone drawings, each starting at the origin and carrying its own size, so
 * that a caller can place it anywhere. Shapes with a symbol in the middle go through one shared
 * helper, which centres the symbol and keeps it above the shape. The key cap is the one drawing
 * here that needs text measuring, since its size follows from its text; the others have sizes
 * given as numbers.
 */
#include "ui/help/HelpPanelShapes.hpp"

#include "ui/drawing/DrawItem.hpp"

#include <algorithm>

namespace cadenzio {
namespace {

/// A shape of the given size with a symbol of the given size in its middle.
FigureDrawing symbolInShape(FigureShape shape, const std::string& name, double symbolSize, const RgbaColor& color) {
    // The drawing's size is taken from the shape's width and height alone, so the shape is
    // expected to start at 0, 0.
    FigureDrawing drawing;
    drawing.size = {shape.rect.width, shape.rect.height};
    // A 17 point symbol in a 38 point square starts at 19 - 8.5 = 10.5 on both axes. This has to
    // be worked out before the shape is moved into the drawing below.
    const DrawRect square{shape.rect.midX() - symbolSize / 2, shape.rect.midY() - symbolSize / 2, symbolSize,
                          symbolSize};
    drawing.add(std::move(shape));
    drawing.add(FigureSymbol{.rect = square, .name = name, .color = color});
    return drawing;
}

// Gives the card and page versions the same colours, so that they differ only in the three
// measures passed in.
FigureDrawing topicSymbol(const std::string& symbol, double side, double cornerRadius, double symbolSize,
                          const DesignTokens& tokens) {
    return symbolInShape(FigureShape{.rect = {0, 0, side, side}, .cornerRadius = cornerRadius, .fill = tokens.accent()},
                         symbol, symbolSize, tokens.textOnAccent());
}

} // namespace

FigureDrawing HelpPanelShapes::cardSymbol(const std::string& symbol, const DesignTokens& tokens) {
    return topicSymbol(symbol, 38, 10, 17, tokens);
}

FigureDrawing HelpPanelShapes::pageSymbol(const std::string& symbol, const DesignTokens& tokens) {
    return topicSymbol(symbol, 46, 12, 20, tokens);
}

FigureDrawing HelpPanelShapes::stepNumber(int number, const DesignTokens& tokens) {
    FigureDrawing drawing;
    drawing.size = {22, 22};
    drawing.add(FigureShape{.kind = FigureShape::Kind::circle, .rect = {0, 0, 22, 22}, .fill = tokens.accent()});
    // The text takes the whole circle as its rectangle and is centred in it, so no measuring is
    // needed. The size does not grow with the number.
    drawing.add(FigureText{.rect = {0, 0, 22, 22},
                           .text = std::to_string(number),
                           .font = DrawFont{12, DrawFont::Weight::bold, DrawFont::Design::rounded},
                           .color = tokens.textOnAccent(),
                           .align = FigureText::Align::center});
    return drawing;
}

FigureDrawing HelpPanelShapes::symbolTile(const std::string& symbol, const DesignTokens& tokens) {
    return symbolInShape(FigureShape{.rect = {0, 0, 36, 36},
                                     .cornerRadius = 8,
                                     .fill = tokens.surfaceElevated(),
                                     .border = fadedBy(tokens.borderStrong(), 0.6),
                                     .borderWidth = 1},
                         symbol, 15, tokens.textPrimary());
}

FigureDrawing HelpPanelShapes::keyCap(const std::string& keys, const DesignTokens& tokens,
                                      const FigureTextMeasure& measure) {
    const DrawFont font{12, DrawFont::Weight::semibold, DrawFont::Design::rounded};
    const DrawSize text = measure(keys, font);
    FigureDrawing drawing;
    // Leaves 8 points on each side of the text and 4 above and below. A text 30 points wide would
    // need 46 and gets the minimum of 52; one of 40 points gets 56.
    drawing.size = {std::max(keyCapMinimumWidth, text.width + 16), text.height + 8};
    const DrawRect cap{0, 0, drawing.size.width, drawing.size.height};
    drawing.add(FigureShape{.rect = cap,
                            .cornerRadius = 6,
                            .fill = tokens.surfaceElevated(),
                            .border = fadedBy(tokens.borderStrong(), 0.6),
                            .borderWidth = 1});
    // Uses the full cap as its rectangle, which keeps short keys centred when the minimum width
    // applies.
    drawing.add(FigureText{
        .rect = cap, .text = keys, .font = font, .color = tokens.textPrimary(), .align = FigureText::Align::center});
    return drawing;
}

FigureDrawing HelpPanelShapes::closeButton(const DesignTokens& tokens) {
    // The 12 point symbol leaves 7 points to the circle's rectangle on each side.
    return symbolInShape(
        FigureShape{.kind = FigureShape::Kind::circle, .rect = {0, 0, 26, 26}, .fill = tokens.surfaceElevated()},
        "xmark", 12, tokens.textSecondary());
}

FigureDrawing HelpPanelShapes::symbol(const std::string& name, double size, const RgbaColor& color) {
    FigureDrawing drawing;
    drawing.size = {size, size};
    drawing.add(FigureSymbol{.rect = {0, 0, size, size}, .name = name, .color = color});
    return drawing;
}

} // namespace cadenzio
