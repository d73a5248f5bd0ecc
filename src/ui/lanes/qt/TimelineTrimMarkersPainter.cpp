/*
 * Fills the overlay's layers as plain rectangles in the order the overlay lists them, so that a
 * later layer covers an earlier one.
 */
#include "ui/lanes/qt/TimelineTrimMarkersPainter.hpp"

#include "ui/theme/qt/QtColor.hpp"

#include <QPainter>

namespace cadenzio {

void paintTimelineTrimMarkers(QPainter& painter, const TimelineTrimMarkersOverlay& overlay,
                              const DesignTokens& tokens) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (const TimelineTrimMarkersOverlay::Layer& layer : overlay.layers(tokens)) {
        // Negated so that a NaN width or height is skipped too.
        if (!(layer.rect.width > 0 && layer.rect.height > 0)) continue;
        painter.fillRect(QRectF(layer.rect.x, layer.rect.y, layer.rect.width, layer.rect.height), toQColor(layer.fill));
    }
    painter.restore();
}

} // namespace cadenzio
