#include "ui/timeline/qt/TimelineLaneMouseView.hpp"

#include "ui/controls/qt/ControlModifiersFromQt.hpp"
#include "ui/controls/qt/QtMainQueue.hpp"
#include "ui/drawing/DrawGeometry.hpp"
#include "ui/geometry/qt/QtGeometry.hpp"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QRegion>

#include <cmath>

namespace cadenzio {

namespace {

QSize wholeSize(ViewSize size) { return {wholePoints(std::ceil(size.width)), wholePoints(std::ceil(size.height))}; }

} // namespace

// The scrub and trim calls are posted to the application rather than to this
// view, so that they still arrive when the caller has replaced the view meanwhile.
TimelineLaneMouseView::TimelineLaneMouseView(QWidget* parent)
    : QWidget(parent), tracker_(qtMainQueuePost(QCoreApplication::instance())) {
    setAttribute(Qt::WA_NoSystemBackground);
    setCursor(Qt::ArrowCursor);
}

void TimelineLaneMouseView::setRouter(const TimelineLaneMouseRouter& router) {
    const ViewSize laneSize = router.laneSize;
    tracker_.setRouter(router);
    if (laneSize.width > 0 && laneSize.height > 0) {
        framedSize_ = laneSize;
        setGeometry(QRect(QPoint(0, 0), wholeSize(laneSize)));
    }
    updateBoundsAndMask();
}

void TimelineLaneMouseView::resizeEvent(QResizeEvent*) { updateBoundsAndMask(); }

void TimelineLaneMouseView::syncBounds() {
    const bool framed = framedSize_ && size() == wholeSize(*framedSize_);
    tracker_.setBoundsSize(framed ? *framedSize_ : toViewSize(QSizeF(size())));
}

void TimelineLaneMouseView::updateBoundsAndMask() {
    syncBounds();

    // The columns whose presses the lane takes; the rest falls through to the
    // views beneath, which Qt finds through the mask.
    QRegion taken;
    int runStart = -1;
    for (int x = 0; x <= width(); ++x) {
        const bool takes = x < width() && tracker_.takesPress({static_cast<double>(x), 0});
        if (takes && runStart < 0) runStart = x;
        if (!takes && runStart >= 0) {
            taken += QRect(runStart, 0, x - runStart, height());
            runStart = -1;
        }
    }
    // An empty mask would mean no mask at all.
    setAttribute(Qt::WA_TransparentForMouseEvents, taken.isEmpty());
    if (taken == QRegion(rect()))
        clearMask();
    else if (!taken.isEmpty())
        setMask(taken);
}

void TimelineLaneMouseView::press(QMouseEvent* event, int clickCount) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    syncBounds();
    tracker_.mouseDown(toViewPoint(event->position()), controlModifiers(event->modifiers()), clickCount);
}

void TimelineLaneMouseView::mousePressEvent(QMouseEvent* event) { press(event, 1); }

void TimelineLaneMouseView::mouseDoubleClickEvent(QMouseEvent* event) { press(event, 2); }

void TimelineLaneMouseView::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) {
        event->ignore();
        return;
    }
    event->accept();
    syncBounds();
    tracker_.mouseDragged(toViewPoint(event->position()));
}

void TimelineLaneMouseView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    syncBounds();
    tracker_.mouseUp(toViewPoint(event->position()));
}

} // namespace cadenzio
