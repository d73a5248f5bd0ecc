#include "ui/lanes/qt/LaneDrawingPainter.hpp"

#include "ui/drawing/qt/DrawListPainter.hpp"
#include "ui/theme/qt/QtColor.hpp"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <vector>

namespace cadenzio {

namespace {

QPainterPath roundedRect(const LaneFill& fill) {
    const DrawRect& rect = fill.rect;
    const double radius = std::clamp(fill.cornerRadius, 0.0, std::min(rect.width, rect.height) / 2);
    QPainterPath path;
    if (radius <= 0) {
        path.addRect(rect.x, rect.y, rect.width, rect.height);
        return path;
    }
    if (fill.corners == RoundedCorners::all) {
        path.addRoundedRect(rect.x, rect.y, rect.width, rect.height, radius, radius);
        return path;
    }
    const double diameter = 2 * radius;
    if (fill.corners == RoundedCorners::right) {
        path.moveTo(rect.x, rect.y);
        path.lineTo(rect.maxX() - radius, rect.y);
        path.arcTo(rect.maxX() - diameter, rect.y, diameter, diameter, 90, -90);
        path.lineTo(rect.maxX(), rect.maxY() - radius);
        path.arcTo(rect.maxX() - diameter, rect.maxY() - diameter, diameter, diameter, 0, -90);
        path.lineTo(rect.x, rect.maxY());
    } else {
        path.moveTo(rect.maxX(), rect.y);
        path.lineTo(rect.maxX(), rect.maxY());
        path.lineTo(rect.x + radius, rect.maxY());
        path.arcTo(rect.x, rect.maxY() - diameter, diameter, diameter, 270, -90);
        path.lineTo(rect.x, rect.y + radius);
        path.arcTo(rect.x, rect.y, diameter, diameter, 180, -90);
    }
    path.closeSubpath();
    return path;
}

QPainterPath qtPath(const LanePath& path) {
    QPainterPath result;
    for (const LanePolyline& line : path) {
        if (line.points.empty()) continue;
        result.moveTo(line.points.front().x, line.points.front().y);
        for (std::size_t i = 1; i < line.points.size(); ++i) result.lineTo(line.points[i].x, line.points[i].y);
        if (line.closed) result.closeSubpath();
    }
    return result;
}

void paint(QPainter& painter, const LaneFill& fill) { paintLaneFill(painter, fill); }

void paint(QPainter& painter, const LanePathFill& fill) { painter.fillPath(qtPath(fill.path), toQColor(fill.color)); }

void paint(QPainter& painter, const LanePathStroke& stroke) {
    QPen pen(toQColor(stroke.color), stroke.lineWidth);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.strokePath(qtPath(stroke.path), pen);
}

void paint(QPainter& painter, const LaneLabel& label) {
    paintLaneFill(painter, label.box);
    // Cut to the box's width, which the layout keeps clear of the labels beside
    // it. The marks over capitals and under letters reach past the line's ascent
    // and descent, so the text has a line's height of room above and below.
    const DrawRect& box = label.box.rect;
    painter.save();
    painter.setClipRect(QRectF(box.x, box.y - box.height, box.width, 3 * box.height), Qt::IntersectClip);
    paintDrawItem(painter, label.text);
    painter.restore();
}

void paint(QPainter& painter, const LaneEnvelopeFill& envelope) {
    QPolygonF outline;
    outline.reserve(static_cast<qsizetype>(2 * envelope.values.size()));
    traceEnvelope(envelope.values.values(), envelope.size, [&](double x, double y) { outline.append({x, y}); });
    if (outline.isEmpty()) return;
    painter.setPen(Qt::NoPen);
    painter.setBrush(toQColor(envelope.color));
    painter.drawPolygon(outline);
}

/// A stretch of whole pixels along one axis and how much of each the shape covers.
struct Coverage {
    int start = 0;
    int end = 0;
    double share = 1;
};

/// The pixels from `from` to `to` (device pixels, from < to): the whole ones
/// inside, and the partly covered one at either end.
std::vector<Coverage> coverage(double from, double to) {
    const double first = std::floor(from);
    const double last = std::floor(to);
    if (first == last) return {{static_cast<int>(first), static_cast<int>(first) + 1, to - from}};
    std::vector<Coverage> result;
    const double inner = std::ceil(from);
    if (inner > from) result.push_back({static_cast<int>(first), static_cast<int>(inner), inner - from});
    if (last > inner) result.push_back({static_cast<int>(inner), static_cast<int>(last), 1});
    if (to > last) result.push_back({static_cast<int>(last), static_cast<int>(last) + 1, to - last});
    return result;
}

/// Fills a rectangle whose edges need not lie on pixel edges as antialiasing
/// would, as whole-pixel rectangles: the edge pixels with the colour weakened by
/// how much of them the rectangle covers. The painter's own antialiased fill of
/// such a rectangle costs many times more. False when the painter's transform is
/// more than a shift by whole pixels, or the rectangle lies beyond int pixels.
bool fillOnPixels(QPainter& painter, const QRectF& rect, const QColor& color) {
    const QTransform& transform = painter.transform();
    if (transform.type() > QTransform::TxTranslate || transform.dx() != std::round(transform.dx()) ||
        transform.dy() != std::round(transform.dy()))
        return false;
    constexpr double limit = 1 << 30;
    if (!(std::abs(rect.left()) < limit && std::abs(rect.right()) < limit && std::abs(rect.top()) < limit &&
          std::abs(rect.bottom()) < limit))
        return false;
    for (const Coverage& column : coverage(rect.left(), rect.right()))
        for (const Coverage& row : coverage(rect.top(), rect.bottom())) {
            QColor part = color;
            part.setAlphaF(static_cast<float>(color.alphaF() * column.share * row.share));
            painter.fillRect(QRect(column.start, row.start, column.end - column.start, row.end - row.start), part);
        }
    return true;
}

} // namespace

void paintLaneFill(QPainter& painter, const LaneFill& fill) {
    if (!(fill.rect.width > 0 && fill.rect.height > 0)) return;
    const QColor color = toQColor(fill.color);
    if (!(fill.cornerRadius > 0) &&
        fillOnPixels(painter, QRectF(fill.rect.x, fill.rect.y, fill.rect.width, fill.rect.height), color))
        return;
    painter.fillPath(roundedRect(fill), color);
}

void paintLaneDrawList(QPainter& painter, std::span<const LaneDrawItem> items) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const LaneDrawItem& item : items) std::visit([&](const auto& value) { paint(painter, value); }, item);
    painter.restore();
}

} // namespace cadenzio
