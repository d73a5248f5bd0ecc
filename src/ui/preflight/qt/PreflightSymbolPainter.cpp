/*
 * Builds the outlines of the panel's symbols on the 24-unit grid, scales them into the caller's
 * box and fills them. Small helpers make open lines and closed shapes; a line is stroked into an
 * outline first, because painting uses only a brush and no pen. gridPath() then joins the pieces
 * or subtracts a mark from a shape, so the mark is a real hole that shows whatever lies beneath.
 * Nothing is kept between calls.
 */
#include "ui/preflight/qt/PreflightSymbolPainter.hpp"

#include <QPainter>
#include <QPainterPathStroker>
#include <QtMath>

#include <algorithm>

namespace cadenzio {
namespace {

// Symbols are drawn on a 24-unit grid and scaled to the box.
constexpr double grid = 24;

// Returns the area a pen of this width would cover, which unlike the bare line can be filled,
// united and subtracted. simplified() merges the parts that overlap.
QPainterPath stroked(const QPainterPath& line, double width, Qt::PenCapStyle cap = Qt::RoundCap) {
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(cap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(line).simplified();
}

QPainterPath checkLine(QPointF from, QPointF corner, QPointF to) {
    QPainterPath line(from);
    line.lineTo(corner);
    line.lineTo(to);
    return line;
}

// Two separate strokes, each reaching `half` from the centre in x and y: half 7 around (12, 12)
// runs from 5 to 19.
QPainterPath cross(QPointF centre, double half) {
    QPainterPath line(centre + QPointF(-half, -half));
    line.lineTo(centre + QPointF(half, half));
    line.moveTo(centre + QPointF(half, -half));
    line.lineTo(centre + QPointF(-half, half));
    return line;
}

QPainterPath circle(double radius) {
    QPainterPath path;
    path.addEllipse(QPointF(12, 12), radius, radius);
    return path;
}

QPainterPath regularPolygon(int corners, double radius, double rotation) {
    QPainterPath path;
    for (int i = 0; i < corners; ++i) {
        const double angle = rotation + 2 * M_PI * i / corners;
        const QPointF point(12 + radius * std::cos(angle), 12 + radius * std::sin(angle));
        i == 0 ? path.moveTo(point) : path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}

/// A badge with a scalloped edge: twelve bumps around a circle.
QPainterPath seal() {
    QPainterPath path;
    constexpr int steps = 240;
    for (int i = 0; i <= steps; ++i) {
        const double angle = 2 * M_PI * i / steps;
        // The radius swings between 8.9 and 11.5, so the edge stays inside the grid (0.5 to 23.5).
        // With 240 steps each of the twelve bumps gets 20 points.
        const double radius = 10.2 + 1.3 * std::cos(12 * angle);
        const QPointF point(12 + radius * std::cos(angle), 12 + radius * std::sin(angle));
        i == 0 ? path.moveTo(point) : path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}

QPainterPath roundedTriangle() {
    QPainterPath outline(QPointF(12, 2.5));
    outline.lineTo(QPointF(22, 20.5));
    outline.lineTo(QPointF(2, 20.5));
    outline.closeSubpath();
    // A thick round-joined stroke around the triangle rounds its corners.
    return outline.united(stroked(outline, 2.4));
}

// The round caps add 1.2 at both ends, so the bar spans 7 to 14.6. The dot starts at 15.6, which
// leaves a gap of one unit.
QPainterPath exclamation() {
    QPainterPath bar(QPointF(12, 8.2));
    bar.lineTo(QPointF(12, 13.4));
    QPainterPath mark = stroked(bar, 2.4);
    mark.addEllipse(QPointF(12, 17), 1.4, 1.4);
    return mark.simplified();
}

// The left half mirrors the right around x = 12, so a point moved on one side needs its partner at
// 24 - x.
QPainterPath shield() {
    QPainterPath outline(QPointF(12, 2.5));
    outline.cubicTo(QPointF(15, 4.3), QPointF(18, 5), QPointF(20.5, 5.2));
    outline.cubicTo(QPointF(20.5, 14), QPointF(17.5, 19), QPointF(12, 21.8));
    outline.cubicTo(QPointF(6.5, 19), QPointF(3.5, 14), QPointF(3.5, 5.2));
    outline.cubicTo(QPointF(6, 5), QPointF(9, 4.3), QPointF(12, 2.5));
    outline.closeSubpath();
    return outline;
}

QPainterPath gridPath(PreflightSymbol symbol) {
    const QPainterPath smallCheck = stroked(checkLine({7.4, 12.3}, {10.6, 15.5}, {16.6, 8.8}), 2.3);
    switch (symbol) {
    case PreflightSymbol::checklist: {
        QPainterPath path;
        for (int row = 0; row < 3; ++row) {
            // Rows lie at 5.5, 12 and 18.5. A check is 5.8 high with its stroke, less than the
            // spacing of 6.5, so the pieces can be appended without a union.
            const double y = 5.5 + 6.5 * row;
            path += stroked(checkLine({2.5, y}, {4.5, y + 2}, {8, y - 2}), 1.8);
            QPainterPath line(QPointF(11.5, y));
            line.lineTo(QPointF(21.5, y));
            path += stroked(line, 1.8);
        }
        return path;
    }
    case PreflightSymbol::xmark: return stroked(cross({12, 12}, 7), 3);
    case PreflightSymbol::checkmarkShield:
        return stroked(shield(), 1.8).united(stroked(checkLine({8.4, 12.2}, {11, 14.8}, {15.8, 9.2}), 1.9));
    case PreflightSymbol::checkmarkCircle: return stroked(circle(9.6), 1.8).united(smallCheck);
    case PreflightSymbol::checkmarkCircleFill: return circle(10.5).subtracted(smallCheck);
    case PreflightSymbol::exclamationmarkTriangleFill: return roundedTriangle().subtracted(exclamation());
    case PreflightSymbol::xmarkCircleFill: return circle(10.5).subtracted(stroked(cross({12, 12}, 4), 2.3));
    case PreflightSymbol::xmarkOctagonFill:
        // Turning by half a corner step, 22.5 degrees, gives the octagon flat sides at the top,
        // bottom, left and right.
        return regularPolygon(8, 11, M_PI / 8).subtracted(stroked(cross({12, 12}, 4.2), 2.4));
    case PreflightSymbol::checkmarkSealFill: return seal().subtracted(smallCheck);
    }
    return {};
}

} // namespace

QPainterPath preflightSymbolPath(PreflightSymbol symbol, const QRectF& box) {
    // The shorter side sets the scale, so the symbol keeps its proportions: a 40 × 24 box gives
    // side 24, and the symbol starts 8 from the left.
    const double side = std::min(box.width(), box.height());
    QTransform transform;
    // QTransform applies the later call to the points first: they are scaled, then moved. Swapping
    // the two calls would scale the offset as well.
    transform.translate(box.center().x() - side / 2, box.center().y() - side / 2);
    transform.scale(side / grid, side / grid);
    return transform.map(gridPath(symbol));
}

void paintPreflightSymbol(QPainter& painter, PreflightSymbol symbol, const QRectF& box, const QColor& color) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPath(preflightSymbolPath(symbol, box));
    painter.restore();
}

} // namespace cadenzio
