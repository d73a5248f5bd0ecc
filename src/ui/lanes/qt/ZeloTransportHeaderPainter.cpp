/*
 * Draws each shape's plate and then its symbol, shape by shape, and the texts last, so that no
 * plate can cover a text.
 */
#include "ui/lanes/qt/ZeloTransportHeaderPainter.hpp"

#include "ui/drawing/qt/DrawListPainter.hpp"
#include "ui/help/qt/HelpSymbolPainter.hpp"
#include "ui/theme/qt/QtColor.hpp"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace cadenzio {

namespace {

QRectF toQRect(const DrawRect& rect) { return {rect.x, rect.y, rect.width, rect.height}; }

QPainterPath roundedPath(const QRectF& rect, double cornerRadius) {
    // Between 0 and half the shorter side: a 40 by 20 plate asking for 50 gets 10, and the -0.5
    // that the border of a square-cornered plate passes becomes 0.
    const double radius = std::clamp(cornerRadius, 0.0, std::min(rect.width(), rect.height()) / 2);
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

void paintPlate(QPainter& painter, const ZeloTransportHeaderLayout::Plate& plate) {
    const QRectF rect = toQRect(plate.rect);
    painter.fillPath(roundedPath(rect, plate.cornerRadius), toQColor(plate.fill));
    if (!plate.border) return;
    // A 1 pt line inside the shape's edge.
    painter.setPen(QPen(toQColor(*plate.border), 1));
    painter.setBrush(Qt::NoBrush);
    // The pen is centred on its path, so the inset of 0.5 keeps the whole line inside the plate;
    // the radius shrinks by as much to run parallel to the fill's edge.
    painter.drawPath(roundedPath(rect.adjusted(0.5, 0.5, -0.5, -0.5), plate.cornerRadius - 0.5));
}

} // namespace

void paintTransportHeader(QPainter& painter, const ZeloTransportHeaderLayout& layout) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (const ZeloTransportHeaderLayout::Shape& shape : layout.shapes()) {
        if (shape.plate) paintPlate(painter, *shape.plate);
        if (shape.symbol)
            HelpSymbolPainter::paint(painter, toQRect(shape.symbol->rect), shape.symbol->name,
                                     toQColor(shape.symbol->color));
    }
    paintDrawList(painter, layout.texts());
    painter.restore();
}

} // namespace cadenzio
