/*
 * Draws vector symbols whose measures are fractions of the point size around a centre, with y
 * growing downwards. paintLaneSymbol() saves the painter, turns antialiasing on, runs one helper
 * and restores; the helpers change pen and brush without putting them back and rely on that. Two
 * of them take a second colour for the stroke that must stand out from the symbol's own.
 */
#include "ui/lanes/qt/LaneSymbolPainter.hpp"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace cadenzio {

namespace {

QPen roundPen(const QColor& color, double width) {
    QPen pen(color, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

void play(QPainter& painter, QPointF c, double s, const QColor& color) {
    const double h = s * 0.8;
    // For s = 10, h is 8: the back edge stands 3.04 left of the centre and the tip 4 right of it.
    // The pen, 0.8 wide, rounds the corners and adds 0.4 all round.
    const QPointF points[] = {
        {c.x() - h * 0.38, c.y() - h / 2}, {c.x() + h * 0.5, c.y()}, {c.x() - h * 0.38, c.y() + h / 2}};
    painter.setPen(roundPen(color, s * 0.08));
    painter.setBrush(color);
    painter.drawPolygon(points, 3);
}

void speakerWave(QPainter& painter, QPointF c, double s, const QColor& color) {
    // A speaker cone on the left, two sound waves on the right.
    const double left = c.x() - 0.58 * s;
    const double right = c.x() - 0.08 * s;
    QPainterPath body;
    body.moveTo(left, c.y() - 0.14 * s);
    body.lineTo(left + 0.2 * s, c.y() - 0.14 * s);
    body.lineTo(right, c.y() - 0.4 * s);
    body.lineTo(right, c.y() + 0.4 * s);
    body.lineTo(left + 0.2 * s, c.y() + 0.14 * s);
    body.lineTo(left, c.y() + 0.14 * s);
    body.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPath(body);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(roundPen(color, 0.1 * s));
    // Both waves share a centre just inside the cone's front edge. For s = 10 that edge is 0.8
    // left of c, the arcs' centre 1.3 left, and the radii of 2.5 and 4.7 reach 1.2 and 3.4 to the
    // right.
    const QPointF origin(right - 0.05 * s, c.y());
    for (const double radius : {0.25 * s, 0.47 * s}) {
        const QRectF arc(origin.x() - radius, origin.y() - radius, 2 * radius, 2 * radius);
        // Angles count in sixteenths of a degree from three o'clock, so each wave runs from 50
        // degrees below the axis to 50 above it.
        painter.drawArc(arc, -50 * 16, 100 * 16);
    }
}

void circle(QPainter& painter, QPointF c, double s, const QColor& color) {
    const double radius = s * 0.42;
    painter.setPen(roundPen(color, s * 0.08));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(c, radius, radius);
}

void checkmarkCircle(QPainter& painter, QPointF c, double s, const QColor& color, const QColor& inner) {
    const double radius = s * 0.46;
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(c, radius, radius);
    const QPointF points[] = {{c.x() - radius * 0.45, c.y() + radius * 0.02},
                              {c.x() - radius * 0.1, c.y() + radius * 0.38},
                              {c.x() + radius * 0.48, c.y() - radius * 0.36}};
    painter.setPen(roundPen(inner, s * 0.11));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(points, 3);
}

// Two quadratic curves meet in the corners of the eye. Such a curve rises only half as far as its
// control point: for s = 10 the controls lie 5.25 from the axis and the lids reach 2.625.
QPainterPath eyeOutline(QPointF c, double s) {
    const double w = s * 0.62;
    const double h = s * 0.42;
    QPainterPath eye;
    eye.moveTo(c.x() - w, c.y());
    eye.quadTo(c.x(), c.y() - h * 1.25, c.x() + w, c.y());
    eye.quadTo(c.x(), c.y() + h * 1.25, c.x() - w, c.y());
    eye.closeSubpath();
    return eye;
}

void eye(QPainter& painter, QPointF c, double s, const QColor& color) {
    painter.setPen(roundPen(color, s * 0.1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(eyeOutline(c, s));
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(c, s * 0.17, s * 0.17);
}

// The order makes the gap: the wide line in `inner` wipes a band out of the eye, then the narrow
// one is drawn in its middle. For s = 10 they are 3.4 and 1.2 wide, leaving 1.1 on either side.
// `inner` must match what lies behind the symbol, or the band shows.
void eyeSlash(QPainter& painter, QPointF c, double s, const QColor& color, const QColor& inner) {
    painter.setPen(roundPen(color, s * 0.06));
    painter.setBrush(color);
    painter.drawPath(eyeOutline(c, s));
    const QLineF slash(QPointF(c.x() - s * 0.5, c.y() - s * 0.5), QPointF(c.x() + s * 0.5, c.y() + s * 0.5));
    // The slash cuts through the eye with a gap on either side.
    painter.setPen(roundPen(inner, s * 0.34));
    painter.drawLine(slash);
    painter.setPen(roundPen(color, s * 0.12));
    painter.drawLine(slash);
}

} // namespace

void paintLaneSymbol(QPainter& painter, LaneSymbol symbol, QPointF centre, double pointSize, const QColor& color,
                     const QColor& innerColor) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    switch (symbol) {
    case LaneSymbol::play: play(painter, centre, pointSize, color); break;
    case LaneSymbol::speakerWave: speakerWave(painter, centre, pointSize, color); break;
    case LaneSymbol::checkmarkCircle: checkmarkCircle(painter, centre, pointSize, color, innerColor); break;
    case LaneSymbol::circle: circle(painter, centre, pointSize, color); break;
    case LaneSymbol::eye: eye(painter, centre, pointSize, color); break;
    case LaneSymbol::eyeSlash: eyeSlash(painter, centre, pointSize, color, innerColor); break;
    }
    painter.restore();
}

} // namespace cadenzio
