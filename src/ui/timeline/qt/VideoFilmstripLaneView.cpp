#include "ui/timeline/qt/VideoFilmstripLaneView.hpp"

#include "ui/drawing/DrawGeometry.hpp"
#include "ui/geometry/qt/QtGeometry.hpp"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace cadenzio {
namespace {

using Layout = VideoFilmstripLayout;

/// The image greyed towards its luminance, keeping `saturation` of its colour.
void desaturate(QImage& image, double saturation) {
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = line[x];
            const double grey = 0.2126 * qRed(pixel) + 0.7152 * qGreen(pixel) + 0.0722 * qBlue(pixel);
            const auto mixed = [&](int channel) {
                return std::clamp(static_cast<int>(std::lround(grey + saturation * (channel - grey))), 0, 255);
            };
            line[x] = qRgba(mixed(qRed(pixel)), mixed(qGreen(pixel)), mixed(qBlue(pixel)), qAlpha(pixel));
        }
    }
}

} // namespace

VideoFilmstripLaneView::VideoFilmstripLaneView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_NoSystemBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void VideoFilmstripLaneView::setFilmstrip(std::vector<QImage> frames, ViewSize size, bool dimmed) {
    frames_ = std::move(frames);
    size_ = size;
    dimmed_ = dimmed;
    if (!frames_.empty()) {
        const double width = std::max(size.width, layout().rowWidth());
        resize(wholePoints(std::ceil(width)), wholePoints(std::ceil(size.height)));
    }
    update();
}

void VideoFilmstripLaneView::paintRow(QPainter& painter) const {
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const Layout layout = this->layout();
    for (std::size_t i = 0; i < frames_.size(); ++i) {
        const QImage& frame = frames_[i];
        const QRectF cell = toQRectF(layout.imageRect(i));
        if (frame.isNull() || cell.width() <= 0 || cell.height() <= 0) continue;
        // Scaled to fill the cell, the overflow cut off evenly on both sides.
        const double scale = std::max(cell.width() / frame.width(), cell.height() / frame.height());
        const QSizeF drawn(frame.width() * scale, frame.height() * scale);
        painter.save();
        painter.setClipRect(cell);
        painter.drawImage(QRectF(cell.center() - QPointF(drawn.width() / 2, drawn.height() / 2), drawn), frame);
        painter.restore();
    }
}

void VideoFilmstripLaneView::paintEvent(QPaintEvent*) {
    if (frames_.empty()) return;
    QPainter painter(this);
    if (!dimmed_) {
        paintRow(painter);
        return;
    }
    const qreal ratio = devicePixelRatioF();
    QImage layer(size() * ratio, QImage::Format_ARGB32);
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    QPainter layerPainter(&layer);
    paintRow(layerPainter);
    layerPainter.end();
    desaturate(layer, Layout::dimmedSaturation);
    painter.setOpacity(Layout::dimmedOpacity);
    painter.drawImage(QPointF(0, 0), layer);
}

} // namespace cadenzio
