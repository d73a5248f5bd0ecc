#include "ui/lanes/qt/RulerScrubView.hpp"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QToolTip>

namespace cadenzio {

RulerScrubView::RulerScrubView(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setAttribute(Qt::WA_NoSystemBackground);
}

void RulerScrubView::setRouter(const TimelineRulerScrubRouter& router) {
    tracker_.setGeometry(router.geometry);
    tracker_.setMarkers(router.markers);
    tracker_.setFades(router.fades);
    callbacks_ = std::make_shared<const RulerScrubCallbacks>(router.callbacks);
}

void RulerScrubView::press(QMouseEvent* event, int clickCount) {
    const QPointF point = event->position();
    if (event->button() == Qt::LeftButton) {
        tracker_.mouseDown(point.x(), point.y(), clickCount);
    } else if (event->button() == Qt::RightButton) {
        tracker_.rightMouseDown(point.x(), point.y());
    } else {
        event->ignore();
        return;
    }
    event->accept();
    postReports();
}

void RulerScrubView::mousePressEvent(QMouseEvent* event) { press(event, 1); }

void RulerScrubView::mouseDoubleClickEvent(QMouseEvent* event) { press(event, 2); }

void RulerScrubView::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) {
        tracker_.mouseDragged(event->position().x());
        postReports();
    } else if (event->buttons() == Qt::NoButton) {
        updateToolTip(event);
    }
    event->accept();
}

void RulerScrubView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    tracker_.mouseUp(event->position().x());
    event->accept();
    postReports();
}

void RulerScrubView::updateToolTip(QMouseEvent* event) {
    // Tips follow the pointer only while the window is the active one.
    if (!isActiveWindow()) return;
    const QPointF point = event->position();
    const QString wanted = QString::fromStdString(tracker_.tipAt(point.x(), point.y()));
    if (wanted == toolTip()) return;
    setToolTip(wanted);
    // A tip already on screen changes with the pointer rather than staying stale.
    if (QToolTip::isVisible()) QToolTip::showText(event->globalPosition().toPoint(), wanted, this);
}

void RulerScrubView::postReports() {
    std::vector<RulerScrubReport> reports = tracker_.takeReports();
    if (reports.empty()) return;
    // Posted to the application rather than to this view, so that the reports
    // still arrive when the caller has replaced the view in the meantime.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [callbacks = callbacks_, reports = std::move(reports)] {
            for (const RulerScrubReport& report : reports) callbacks->deliver(report);
        },
        Qt::QueuedConnection);
}

} // namespace cadenzio
