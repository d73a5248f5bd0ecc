/*
 * Stateless drawing helpers that work on a painter the caller has already opened. Those that set a
 * pen, brush, font or render hint themselves wrap this in save and restore, so the caller's
 * settings survive, while an opacity or clip set by the caller still applies to what they draw.
 * Colours and fonts are converted to their Qt forms here.
 */
#include "ui/setlist/qt/SetlistPainting.hpp"

#include "ui/drawing/qt/QtTextMetrics.hpp"
#include "ui/help/qt/HelpSymbolPainter.hpp"
#include "ui/theme/qt/QtColor.hpp"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace cadenzio {

// Size 20 gives 20 * 1.05 = 21 below bold and 20 * 1.15 = 23 from bold upwards. Rounding keeps the
// side a whole number.
double glyphSide(const DrawFont& font) {
    // A symbol set in a font stands about as tall as the font's size; heavier weights a little larger.
    const double weightGain = font.weight >= DrawFont::Weight::bold ? 1.15 : 1.05;
    return std::round(font.size * weightGain);
}

void paintGlyph(QPainter& painter, std::string_view symbol, const DrawFont& font, const RgbaColor& color,
                QPointF centre) {
    const double side = glyphSide(font);
    HelpSymbolPainter::paint(painter, QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side), symbol,
                             toQColor(color));
}

void paintGlyph(QPainter& painter, const SetlistGlyph& glyph, QPointF centre) {
    paintGlyph(painter, glyph.symbol, glyph.font, glyph.color, centre);
}

void paintChip(QPainter& painter, const QRectF& square, const RgbaColor& background, const SetlistGlyph& glyph,
               const std::optional<RgbaColor>& ring) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(toQColor(background));
    painter.drawEllipse(square);
    paintGlyph(painter, glyph, square.center());
    if (ring && ring->opacity > 0) {
        // The ring goes over the finished disc and glyph, so it must not be filled.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(toQColor(*ring), 1));
        // A 1 wide pen is centred on its path. Half a point of inset puts the whole line inside
        // the square, where the widget's edge does not cut it.
        painter.drawEllipse(square.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    painter.restore();
}

QPainterPath roundedRectPath(const QRectF& rect, double radius) {
    QPainterPath path;
    // Corners cannot be rounder than half the shorter side: a 40 by 16 rectangle with radius 12
    // gets 8.
    const double r = std::min({radius, rect.width() / 2, rect.height() / 2});
    path.addRoundedRect(rect, r, r);
    return path;
}

void paintDashedOutline(QPainter& painter, const QRectF& rect, double radius, const RgbaColor& color, double lineWidth,
                        double dash, double gap) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(toQColor(color), lineWidth);
    // Qt counts dash lengths in line widths.
    pen.setDashPattern({dash / lineWidth, gap / lineWidth});
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The line straddles its path, so moving the path in by half the width keeps the outer edge on
    // the rectangle. The radius shrinks by the same amount to keep the corners parallel, but not
    // below 0.
    const double inset = lineWidth / 2;
    painter.drawPath(roundedRectPath(rect.adjusted(inset, inset, -inset, -inset), std::max(0.0, radius - inset)));
    painter.restore();
}

void paintSoftShadow(QPainter& painter, const QRectF& rect, double radius, double opacity, double blur) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Rings of falling strength out to the blur radius: together they reach `opacity` under the shape.
    constexpr int rings = 10;
    // Ten layers of strength e cover 1 - (1 - e)^10, which is solved here for e. An opacity of
    // 0.28 gives about 0.032 for each layer, an alpha of 8 out of 255.
    const double each = 1 - std::pow(1 - opacity, 1.0 / rings);
    for (int ring = rings; ring >= 1; --ring) {
        // The rings straddle the shape's edge: with blur 10 the spread runs from 5 outside for
        // ring 10 to -4, that is 4 inside, for ring 1.
        const double spread = blur * ring / rings - blur / 2;
        painter.setBrush(QColor(0, 0, 0, static_cast<int>(std::lround(255 * each))));
        painter.drawPath(roundedRectPath(rect.adjusted(-spread, -spread, spread, spread), radius + spread));
    }
    painter.restore();
}

void paintText(QPainter& painter, const SetlistText& text, std::optional<double> maxWidth) {
    const QFont font = toQFont(text.font);
    QString shown = QString::fromStdString(text.text);
    // A text that starts right of its limit gives a negative width, which counts as 0.
    if (maxWidth) shown = QFontMetricsF(font).elidedText(shown, Qt::ElideRight, std::max(0.0, *maxWidth));
    painter.save();
    painter.setFont(font);
    painter.setPen(toQColor(text.color));
    painter.drawText(QPointF(text.origin.x, text.origin.y), shown);
    painter.restore();
}

} // namespace cadenzio
