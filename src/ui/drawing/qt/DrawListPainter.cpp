/*
 * Paints draw items with a QPainter, one after another, so later items cover earlier ones. Each
 * item is painted between a save and a restore, which lets the helpers change pen, brush, font and
 * transform freely without putting them back. The item's type picks the paint overload; symbols
 * then split into the clock with its check mark, laid out in fractions of its rectangle, and the
 * others, drawn on a scaled grid. A new item type needs an overload here, and a new symbol kind
 * needs a case in the grid switch.
 */
#include "ui/drawing/qt/DrawListPainter.hpp"

#include "ui/drawing/qt/QtTextMetrics.hpp"
#include "ui/theme/qt/QtColor.hpp"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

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
    // Limited to half the shorter side: a 40 by 10 rectangle with a radius of 100 gets 5 and
    // becomes a capsule.
    const double radius = std::min({fill.cornerRadius, fill.rect.width / 2, fill.rect.height / 2});
    path.addRoundedRect(toQRect(fill.rect), radius, radius);
    painter.fillPath(path, color);
}

void paint(QPainter& painter, const DrawStroke& stroke) {
    if (stroke.rect.width <= 0 || stroke.rect.height <= 0 || stroke.lineWidth <= 0) return;
    // Inside the edge: the pen runs along the rectangle inset by half its width.
    const double half = stroke.lineWidth / 2;
    const QRectF inner = toQRect(stroke.rect).adjusted(half, half, -half, -half);
    QPen pen(toQColor(stroke.color), stroke.lineWidth);
    if (stroke.dash > 0) pen.setDashPattern({stroke.dash / stroke.lineWidth, stroke.dash / stroke.lineWidth});
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const double radius = std::max(0.0, std::min({stroke.cornerRadius - half, inner.width() / 2, inner.height() / 2}));
    if (radius <= 0)
        painter.drawRect(inner);
    else
        painter.drawRoundedRect(inner, radius, radius);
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
    // Set left of and above the middle to leave room for the check mark.
    const QPointF centre(rect.x + side * 0.42, rect.y + rect.height / 2 - side * 0.06);
    // The arc drawn at this radius starts at 10 degrees and sweeps 250 to end at 260, leaving the
    // 110 degrees at the lower right open.
    const double radius = side * 0.36;
    // At least 1 wide, so a small symbol stays visible: a side of 8 would otherwise give 0.8.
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

// The media and control symbols, drawn on a 16-unit grid scaled into the
// largest square centred in the rectangle.
void paintGridSymbol(QPainter& painter, DrawSymbol::Kind kind, const DrawRect& rect, const QColor& color) {
    const double side = std::min(rect.width, rect.height);
    // A scale of zero would leave a transform that cannot be inverted.
    if (side <= 0) return;
    // Moves before scaling, so the shift is in the caller's units. A 32 by 20 rectangle has a side
    // of 20: the grid moves 6 to the right and one unit becomes 1.25.
    painter.translate(rect.x + (rect.width - side) / 2, rect.y + (rect.height - side) / 2);
    painter.scale(side / 16, side / 16);
    // Shapes are filled without an outline unless a case below switches to outlinePen.
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    // A line along the path as an area of its own, so that a translucent colour
    // is laid on only once where lines cross.
    const auto outline = [](const QPainterPath& path, double width) {
        QPainterPathStroker stroker;
        stroker.setWidth(width);
        stroker.setCapStyle(Qt::RoundCap);
        stroker.setJoinStyle(Qt::RoundJoin);
        return stroker.createStroke(path).simplified();
    };
    // Switches the painter from filling to stroking for the rest of the symbol. The width is in
    // grid units: 1.4 comes out as 2.8 in a square of 32.
    const auto outlinePen = [&](double width) {
        QPen pen(color, width);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
    };
    switch (kind) {
    case DrawSymbol::Kind::play: {
        const QPointF points[] = {{3.5, 2}, {14, 8}, {3.5, 14}};
        painter.drawPolygon(points, 3);
        return;
    }
    case DrawSymbol::Kind::pause:
        painter.drawRoundedRect(QRectF(3.5, 2.5, 3.2, 11), 1, 1);
        painter.drawRoundedRect(QRectF(9.3, 2.5, 3.2, 11), 1, 1);
        return;
    case DrawSymbol::Kind::stop: painter.drawRoundedRect(QRectF(2.5, 2.5, 11, 11), 2, 2); return;
    case DrawSymbol::Kind::forwardEnd: {
        const QPointF points[] = {{2, 2.5}, {11, 8}, {2, 13.5}};
        painter.drawPolygon(points, 3);
        painter.drawRoundedRect(QRectF(11.3, 2.5, 2.4, 11), 0.8, 0.8);
        return;
    }
    case DrawSymbol::Kind::exclamationOctagon: {
        QPainterPath path;
        // The bar and the dot lie inside the octagon, so they are enclosed twice and stay
        // unpainted as holes.
        path.setFillRule(Qt::OddEvenFill);
        QPolygonF octagon;
        for (int i = 0; i < 8; ++i) {
            // Starting at 22.5 degrees puts corners at 67.5 and 112.5, which makes the top and
            // bottom sides level.
            const double angle = (22.5 + 45 * i) * M_PI / 180;
            octagon << QPointF(8 + 7.4 * std::cos(angle), 8 + 7.4 * std::sin(angle));
        }
        path.addPolygon(octagon);
        path.closeSubpath();
        path.addRoundedRect(QRectF(7.05, 3.6, 1.9, 6), 0.9, 0.9);
        path.addEllipse(QPointF(8, 11.9), 1.15, 1.15);
        painter.drawPath(path);
        return;
    }
    case DrawSymbol::Kind::circleLeftHalf:
        // Sweeps from twelve o'clock anticlockwise to six, the left half. It must come before
        // outlinePen, which takes away the brush.
        painter.drawPie(QRectF(1.5, 1.5, 13, 13), 90 * 16, 180 * 16);
        outlinePen(1.4);
        painter.drawEllipse(QRectF(1.7, 1.7, 12.6, 12.6));
        return;
    case DrawSymbol::Kind::plus:
        outlinePen(2);
        painter.drawLine(QPointF(8, 2.5), QPointF(8, 13.5));
        painter.drawLine(QPointF(2.5, 8), QPointF(13.5, 8));
        return;
    case DrawSymbol::Kind::minusCircle:
        outlinePen(1.4);
        painter.drawEllipse(QRectF(1.7, 1.7, 12.6, 12.6));
        painter.drawLine(QPointF(4.8, 8), QPointF(11.2, 8));
        return;
    case DrawSymbol::Kind::stackedLayers: {
        // Two squares outlined behind a filled one, each a step lower and further
        // right, with a gap around the front one.
        QPainterPath front;
        front.addRoundedRect(QRectF(6.5, 6.5, 8, 8), 1.5, 1.5);
        QPainterPath gap;
        gap.addRoundedRect(QRectF(5, 5, 11, 11), 2.5, 2.5);
        QPainterPath back;
        back.addRoundedRect(QRectF(1.5, 1.5, 8, 8), 1.5, 1.5);
        back.addRoundedRect(QRectF(4, 4, 8, 8), 1.5, 1.5);
        // The gap reaches 1.5 units beyond the front square on all sides. It is cut from the back
        // squares before the front one is added; cutting last would remove the front square too.
        painter.drawPath(outline(back, 1.3).subtracted(gap).united(front));
        return;
    }
    case DrawSymbol::Kind::cableConnector: {
        // Two pins on top of a plug body whose cable leaves at the bottom.
        QPainterPath plug;
        // The parts overlap, the pins reaching 0.3 into the body for example; the odd-even rule
        // would leave holes there.
        plug.setFillRule(Qt::WindingFill);
        plug.addRect(QRectF(5.2, 1.2, 1.6, 3.6));
        plug.addRect(QRectF(9.2, 1.2, 1.6, 3.6));
        plug.addRoundedRect(QRectF(3.5, 4.5, 9, 6.5), 1.5, 1.5);
        plug.addRect(QRectF(6, 10.5, 4, 2));
        plug.addRect(QRectF(7.2, 12, 1.6, 3.5));
        painter.drawPath(plug.simplified());
        return;
    }
    case DrawSymbol::Kind::warningTriangle: {
        QPainterPath triangle;
        triangle.moveTo(8, 1.2);
        triangle.lineTo(15.2, 14.3);
        triangle.lineTo(0.8, 14.3);
        triangle.closeSubpath();
        QPainterPath mark;
        mark.addRoundedRect(QRectF(7.1, 5.2, 1.8, 5), 0.9, 0.9);
        mark.addEllipse(QPointF(8, 12.1), 1.05, 1.05);
        // Cuts a real hole, so whatever was painted below shows through the mark.
        painter.drawPath(triangle.subtracted(mark));
        return;
    }
    case DrawSymbol::Kind::timer: {
        QPainterPath face;
        face.addEllipse(QPointF(8, 9), 5.8, 5.8);
        QPainterPath strokes;
        strokes.moveTo(6.3, 1.3);
        strokes.lineTo(9.7, 1.3);
        strokes.moveTo(8, 1.3);
        strokes.lineTo(8, 3.2);
        strokes.moveTo(8, 9);
        strokes.lineTo(10.4, 6.4);
        // The crown's stem ends at 3.2, on the top of the ring, so the two strokes overlap there;
        // uniting them keeps a translucent colour even.
        painter.drawPath(outline(face, 1.4).united(outline(strokes, 1.4)));
        return;
    }
    // Handled by paintClockWithCheckmark before this function is reached.
    case DrawSymbol::Kind::clockWithCheckmark: return;
    }
}

void paint(QPainter& painter, const DrawSymbol& symbol) {
    switch (symbol.kind) {
    case DrawSymbol::Kind::clockWithCheckmark:
        paintClockWithCheckmark(painter, symbol.rect, toQColor(symbol.color));
        return;
    default: paintGridSymbol(painter, symbol.kind, symbol.rect, toQColor(symbol.color)); return;
    }
}

} // namespace

void paintDrawItem(QPainter& painter, const DrawItem& item) {
    // Saving keeps the caller's settings in force, such as the opacity of a pressed button, while
    // undoing what the item changes.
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
