/*
 * Filters the events of the whole application for as long as the object lives and turns left
 * mouse-downs on widgets into click counts for one handler. The time stamp and type of the last
 * counted event are kept to recognise repeated deliveries. A watcher gets this through the
 * installer, whose returned function deletes the monitor.
 */
#include "ui/faders/qt/ApplicationMouseDownMonitor.hpp"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointer>

namespace cadenzio {

ApplicationMouseDownMonitor::ApplicationMouseDownMonitor(FaderDoubleClickWatcher::MouseDownHandler handler)
    : handler_(std::move(handler)) {
    QCoreApplication::instance()->installEventFilter(this);
}

ApplicationMouseDownMonitor::~ApplicationMouseDownMonitor() {
    // At shutdown the application object may already be gone.
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
}

FaderDoubleClickWatcher::MonitorInstaller ApplicationMouseDownMonitor::installer() {
    return [](FaderDoubleClickWatcher::MouseDownHandler handler) -> std::function<void()> {
        // The QPointer becomes null once the monitor is deleted, so a second call of the returned
        // function does nothing.
        QPointer<ApplicationMouseDownMonitor> monitor(new ApplicationMouseDownMonitor(std::move(handler)));
        return [monitor] { delete monitor.data(); };
    };
}

bool ApplicationMouseDownMonitor::eventFilter(QObject* watched, QEvent* event) {
    const bool isPress = event->type() == QEvent::MouseButtonPress;
    const bool isDoubleClick = event->type() == QEvent::MouseButtonDblClick;
    if ((!isPress && !isDoubleClick) || !watched->isWidgetType()) return false;
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) return false;
    // A press that a widget ignores travels on to its parents as a copy with the
    // same time stamp; only its first delivery counts.
    if (hasLast_ && mouse->timestamp() == lastTimestamp_ && event->type() == lastType_) return false;
    hasLast_ = true;
    lastTimestamp_ = mouse->timestamp();
    lastType_ = event->type();
    handler_(isDoubleClick ? 2 : 1);
    return false;
}

} // namespace cadenzio
