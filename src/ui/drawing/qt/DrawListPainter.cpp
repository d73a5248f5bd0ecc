#include "ui/drawing/qt/DrawListPainter.hpp"

#include "ui/drawing/qt/QtTextMetrics.hpp"
#include "ui/theme/qt/QtColor.hpp"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace cadenzio {
namespace {

QRectF toQRect(const DrawRect& rect) { return {rect.x, rect.y, rect.width, rect.height}; }

void paint(QPainter& painter, const DrawFill& fill) {
    if (fill.rect.width <= 0 || fill.rect.height <= 0) return;
    const QColor color = toQColor(fill.color);
    if (fill.cornerRadius <= 0) {
        painter.fillRect(toQRect(fill.rect), color);
        return;
    }
    QPainterPath path;
    const double radius = std::min({fill.cornerRadius, fill.rect.width / 2, fill.rect.height / 2});
    path.addRoundedRect(toQRect(fill.rect), radius, radius);
    painter.fillPath(path, color);
}

void paint(QPainter& painter, const DrawText& text) {
    painter.setFont(toQFont(text.font));
    painter.setPen(toQColor(text.color));
    painter.drawText(QPointF(text.origin.x, text.origin.y), QString::fromStdString(text.text));
}

// A clock face with its hands at twelve and two, open at its lower right quarter,
// where a check mark stands; one colour throughout.
void paintClockWithCheckmark(QPainter& painter, const DrawRect& rect, const QColor& color) {
    const double side = std::min(rect.width, rect.height);
    const QPointF centre(rect.x + side * 0.42, rect.y + rect.height / 2 - side * 0.06);
    const double radius = side * 0.36;
    QPen pen(color, std::max(1.0, side * 0.1));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Qt counts arcs in sixteenths of a degree, anticlockwise from three o'clock.
    painter.drawArc(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), 10 * 16, 250 * 16);
    painter.drawLine(centre, centre + QPointF(0, -radius * 0.62));
    painter.drawLine(centre, centre + QPointF(radius * 0.5, -radius * 0.3));

    const QPointF check(rect.x + side * 0.74, rect.y + rect.height / 2 + side * 0.3);
    const double arm = side * 0.2;
    const QPointF points[] = {check + QPointF(-arm, -arm * 0.1), check + QPointF(-arm * 0.35, arm * 0.55),
                              check + QPointF(arm, -arm * 0.8)};
    painter.drawPolyline(points, 3);
}

void paint(QPainter& painter, const DrawSymbol& symbol) {
    switch (symbol.kind) {
    case DrawSymbol::Kind::clockWithCheckmark:
        paintClockWithCheckmark(painter, symbol.rect, toQColor(symbol.color));
        return;
    }
}

} // namespace

void paintDrawItem(QPainter& painter, const DrawItem& item) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    std::visit([&](const auto& value) { paint(painter, value); }, item);
    painter.restore();
}

void paintDrawList(QPainter& painter, const DrawList& list) {
    for (const DrawItem& item : list) paintDrawItem(painter, item);
}

} // namespace cadenzio
