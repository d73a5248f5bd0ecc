#include "ui/lanes/qt/LaneDrawingPainter.hpp"

#include "ui/drawing/qt/DrawListPainter.hpp"
#include "ui/theme/qt/QtColor.hpp"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>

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
    painter.save();
    painter.setClipRect(QRectF(label.box.rect.x, label.box.rect.y, label.box.rect.width, label.box.rect.height));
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

} // namespace

void paintLaneFill(QPainter& painter, const LaneFill& fill) {
    if (!(fill.rect.width > 0 && fill.rect.height > 0)) return;
    painter.fillPath(roundedRect(fill), toQColor(fill.color));
}

void paintLaneDrawList(QPainter& painter, std::span<const LaneDrawItem> items) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const LaneDrawItem& item : items) std::visit([&](const auto& value) { paint(painter, value); }, item);
    painter.restore();
}

} // namespace cadenzio
