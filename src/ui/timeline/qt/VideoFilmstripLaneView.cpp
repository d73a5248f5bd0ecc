/*
 * Stores the frames, lane size and dimming, sizes the widget to the wider of lane and row, and
 * leaves the drawing to paintVideoFilmstrip.
 */
#include "ui/timeline/qt/VideoFilmstripLaneView.hpp"

#include "ui/drawing/DrawGeometry.hpp"
#include "ui/timeline/qt/VideoFilmstripPainter.hpp"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace cadenzio {

VideoFilmstripLaneView::VideoFilmstripLaneView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_NoSystemBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void VideoFilmstripLaneView::setFilmstrip(std::vector<QImage> frames, ViewSize size, bool dimmed) {
    frames_ = std::move(frames);
    size_ = size;
    dimmed_ = dimmed;
    if (!frames_.empty()) {
        // This is the class's own layout(), which hides QWidget's. It reads size_ and frames_, so
        // both must be stored before this line.
        const double width = std::max(size.width, layout().rowWidth());
        resize(wholePoints(std::ceil(width)), wholePoints(std::ceil(size.height)));
    }
    update();
}

void VideoFilmstripLaneView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintVideoFilmstrip(painter, frames_, size_, dimmed_);
}

} // namespace cadenzio
