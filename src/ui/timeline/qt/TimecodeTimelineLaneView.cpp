/*
 * Keeps a copy of the lane, takes its size and leaves the drawing to the lane painter.
 */
#include "ui/timeline/qt/TimecodeTimelineLaneView.hpp"

#include "ui/drawing/DrawGeometry.hpp"
#include "ui/timeline/qt/TimecodeTimelineLanePainter.hpp"

#include <QPainter>

#include <cmath>

namespace cadenzio {

TimecodeTimelineLaneView::TimecodeTimelineLaneView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void TimecodeTimelineLaneView::setLane(const TimecodeTimelineLane& lane) {
    lane_ = lane;
    // Fractions are rounded up so that the last partial point is not cut off: 99.3 becomes 100.
    resize(wholePoints(std::ceil(lane.size.width)), wholePoints(std::ceil(lane.size.height)));
    update();
}

void TimecodeTimelineLaneView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintTimecodeTimelineLane(painter, lane_);
}

} // namespace cadenzio
