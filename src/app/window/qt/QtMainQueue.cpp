/*
 * Queues each task as a call on this object, even when posted from its own thread.
 */
#include "app/window/qt/QtMainQueue.hpp"

#include <QMetaObject>

namespace cadenzio {

void QtMainQueue::post(std::function<void()> task) {
    QMetaObject::invokeMethod(
        this, [task = std::move(task)] { task(); }, Qt::QueuedConnection);
}

} // namespace cadenzio
