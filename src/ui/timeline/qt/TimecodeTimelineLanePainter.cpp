/*
 * Asks the lane for its finished drawing, measured with Qt's text metrics, and paints it back to
 * front: band, dashed line, ticks, labels. A normal lane goes straight to the caller's painter; a
 * dimmed one first goes through the same routine into a transparent image.
 */
#include "ui/timeline/qt/TimecodeTimelineLanePainter.hpp"

#include "ui/drawing/qt/QtTextMetrics.hpp"
#include "ui/geometry/qt/QtGeometry.hpp"
#include "ui/theme/qt/QtColor.hpp"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace cadenzio {
namespace {

using Lane = TimecodeTimelineLane;

void paintDrawing(QPainter& painter, const Lane::Drawing& drawing, double width) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (drawing.band) {
        QPainterPath band;
        band.addRoundedRect(toQRectF(*drawing.band), Lane::bandCornerRadius, Lane::bandCornerRadius);
        painter.fillPath(band, toQColor(drawing.bodyColor));
    }
    if (drawing.lineY) {
        QPen dashed(toQColor(drawing.bodyColor), 1, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
        dashed.setMiterLimit(10);
        // Qt counts dash lengths in pen widths; with a pen of 1 they equal lane units. The flat
        // cap keeps the dashes from growing into the gaps.
        dashed.setDashPattern({Lane::lineDash, Lane::lineGap});
        painter.setPen(dashed);
        painter.drawLine(QPointF(0, *drawing.lineY), QPointF(width, *drawing.lineY));
    }
    painter.setPen(QPen(toQColor(drawing.tickColor), 1, Qt::SolidLine, Qt::FlatCap));
    for (const double x : drawing.tickXs)
        painter.drawLine(QPointF(x, drawing.tickTopY), QPointF(x, drawing.tickBottomY));
    painter.setFont(toQFont(Lane::labelFont));
    painter.setPen(toQColor(drawing.labelColor));
    for (const Lane::Label& label : drawing.labels)
        painter.drawText(toQPointF(label.origin), QString::fromStdString(label.text));
}

} // namespace

void paintTimecodeTimelineLane(QPainter& painter, const TimecodeTimelineLane& lane) {
    QtTextMetrics metrics;
    const Lane::Drawing drawing = lane.drawing(metrics);
    // Returns before save(), so every save() is matched by the restore() at the end.
    if (drawing.isEmpty()) return;
    painter.save();
    if (!lane.dimmed) {
        paintDrawing(painter, drawing, lane.size.width);
    } else {
        // Faded as one layer, so that the ticks do not show through the band twice.
        const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1;
        // The image is sized in device pixels, rounded up: a width of 100.5 at ratio 1.5 gives
        // 150.75, so 151. Setting the ratio on it lets the drawing keep using lane units.
        QImage layer(QSize(static_cast<int>(std::ceil(lane.size.width * ratio)),
                           static_cast<int>(std::ceil(lane.size.height * ratio))),
                     QImage::Format_ARGB32_Premultiplied);
        layer.setDevicePixelRatio(ratio);
        layer.fill(Qt::transparent);
        QPainter layerPainter(&layer);
        paintDrawing(layerPainter, drawing, lane.size.width);
        // Painting on the image has to end before the image itself is drawn.
        layerPainter.end();
        // Multiplied, so that an opacity already set by the caller still counts.
        painter.setOpacity(painter.opacity() * Lane::dimmedOpacity);
        painter.drawImage(QPointF(0, 0), layer);
    }
    painter.restore();
}

} // namespace cadenzio
