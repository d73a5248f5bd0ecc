// Draws the symbols the help names ("play.fill", "gearshape"…) in one colour:
// the desktop icon theme's single-colour icon that stands for the symbol, or one
// of the project's own icons for symbols the theme has no icon for. An unknown
// symbol draws nothing.
#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>

#include <string_view>

class QPainter;

namespace cadenzio {

struct HelpSymbolPainter {
    /// Whether the symbol has an icon to draw.
    static bool has(std::string_view symbol);
    /// Draws the symbol filling the square, tinted with the colour.
    static void paint(QPainter& painter, const QRectF& square, std::string_view symbol, const QColor& color);
    /// The symbol as an image of the size in logical pixels at the pixel ratio;
    /// transparent for an unknown symbol.
    static QImage image(std::string_view symbol, QSizeF size, const QColor& color, qreal devicePixelRatio);
};

} // namespace cadenzio
