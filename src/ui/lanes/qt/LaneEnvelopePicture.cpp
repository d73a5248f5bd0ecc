/*
 * Renders the run of envelope fills at the head of a draw list into an image, keeps that image
 * with the fills it shows, and draws it at the painter's origin. The count returned is also the
 * index of the first item left to paint.
 */
#include "ui/lanes/qt/LaneEnvelopePicture.hpp"

#include "ui/lanes/qt/LaneDrawingPainter.hpp"

#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <span>

namespace cadenzio {

std::size_t LaneEnvelopePicture::paint(QPainter& painter, const LaneDrawList& list) {
    std::vector<LaneEnvelopeFill> fills;
    for (const LaneDrawItem& item : list) {
        const auto* fill = std::get_if<LaneEnvelopeFill>(&item);
        if (!fill) break;
        fills.push_back(*fill);
    }
    if (fills.empty()) return 0;

    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    if (fills != drawn_ || image_.isNull() || image_.devicePixelRatioF() != ratio) {
        double width = 0;
        double height = 0;
        for (const LaneEnvelopeFill& fill : fills) {
            width = std::max(width, fill.size.width);
            height = std::max(height, fill.size.height);
        }
        // Device pixels, rounded up: a width of 100.3 at ratio 1.5 gives 151. At least 1 each way,
        // since a null image would be rendered again on every call.
        image_ = QImage(std::max(1, static_cast<int>(std::ceil(width * ratio))),
                        std::max(1, static_cast<int>(std::ceil(height * ratio))), QImage::Format_ARGB32_Premultiplied);
        image_.setDevicePixelRatio(ratio);
        image_.fill(Qt::transparent);
        QPainter picture(&image_);
        paintLaneDrawList(picture, std::span<const LaneDrawItem>(list.data(), fills.size()));
        drawn_ = std::move(fills);
    }
    painter.drawImage(QPointF(0, 0), image_);
    // fills may have been moved from by now; drawn_ holds the same items either way.
    return drawn_.size();
}

} // namespace cadenzio
