/*
 * Draws the frames cell by cell, straight into the painter when the strip is not dimmed. A dimmed
 * strip is first drawn into a transparent image, greyed there pixel by pixel, and then laid down
 * once at reduced opacity.
 */
#include "ui/timeline/qt/VideoFilmstripPainter.hpp"

#include "ui/geometry/qt/QtGeometry.hpp"
#include "ui/timeline/VideoFilmstripLayout.hpp"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace cadenzio {
namespace {

using Layout = VideoFilmstripLayout;

/// The image greyed towards its luminance, keeping `saturation` of its colour.
void desaturate(QImage& image, double saturation) {
    for (int y = 0; y < image.height(); ++y) {
        // Reading a row as QRgb needs a 32-bit image, which the ARGB32 layer below is.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = line[x];
            const double grey = 0.2126 * qRed(pixel) + 0.7152 * qGreen(pixel) + 0.0722 * qBlue(pixel);
            const auto mixed = [&](int channel) {
                // The weights add up to 1, so a grey pixel stays as it is. Pure red has a grey of
                // about 54; at a saturation of 0.5 it becomes (155, 27, 27).
                return std::clamp(static_cast<int>(std::lround(grey + saturation * (channel - grey))), 0, 255);
            };
            line[x] = qRgba(mixed(qRed(pixel)), mixed(qGreen(pixel)), mixed(qBlue(pixel)), qAlpha(pixel));
        }
    }
}

void paintRow(QPainter& painter, const std::vector<QImage>& frames, const Layout& layout) {
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const QImage& frame = frames[i];
        const QRectF cell = toQRectF(layout.imageRect(i));
        // A null image has no width or height, and the scale below divides by both.
        if (frame.isNull() || cell.width() <= 0 || cell.height() <= 0) continue;
        // Scaled to fill the cell, the overflow cut off evenly on both sides.
        const double scale = std::max(cell.width() / frame.width(), cell.height() / frame.height());
        // A 160 × 90 frame in a 40 × 20 cell takes the larger scale, 0.25, and is drawn 40 × 22.5,
        // losing 1.25 above and below.
        const QSizeF drawn(frame.width() * scale, frame.height() * scale);
        painter.save();
        // Intersecting respects a clip the caller has set. The restore after each frame matters,
        // as the next cell would otherwise be cut to this one as well.
        painter.setClipRect(cell, Qt::IntersectClip);
        painter.drawImage(QRectF(cell.center() - QPointF(drawn.width() / 2, drawn.height() / 2), drawn), frame);
        painter.restore();
    }
}

} // namespace

void paintVideoFilmstrip(QPainter& painter, const std::vector<QImage>& frames, ViewSize size, bool dimmed) {
    if (frames.empty()) return;
    const Layout layout{size, frames.size()};
    if (!dimmed) {
        painter.save();
        paintRow(painter, frames, layout);
        painter.restore();
        return;
    }
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    const double width = std::max(size.width, layout.rowWidth());
    // Sized in device pixels to stay sharp on dense screens, and as wide as the whole row so that
    // frames past the lane's width are kept.
    QImage layer(QSize(static_cast<int>(std::ceil(width * ratio)), static_cast<int>(std::ceil(size.height * ratio))),
                 QImage::Format_ARGB32);
    layer.setDevicePixelRatio(ratio);
    // A new QImage holds undefined pixels.
    layer.fill(Qt::transparent);
    QPainter layerPainter(&layer);
    paintRow(layerPainter, frames, layout);
    // Painting must be finished before the pixels are changed directly.
    layerPainter.end();
    desaturate(layer, Layout::dimmedSaturation);
    painter.save();
    // Multiplied, so an opacity already set on the painter still counts.
    painter.setOpacity(painter.opacity() * Layout::dimmedOpacity);
    painter.drawImage(QPointF(0, 0), layer);
    painter.restore();
}

} // namespace cadenzio
