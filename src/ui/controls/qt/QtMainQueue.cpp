/*
 * Wraps a single-shot timer in a callable that holds its context weakly, so the context may go
 * before or after posting.
 */
#include "ui/controls/qt/QtMainQueue.hpp"

#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace cadenzio {

MainQueuePost qtMainQueuePost(QObject* context) {
    QPointer<QObject> guarded(context);
    return [guarded](double delaySeconds, std::function<void()> work) {
        if (!guarded) return;
        // A negative delay counts as zero; 0.25 s becomes 250 ms.
        const auto milliseconds = static_cast<int>(std::lround(std::max(delaySeconds, 0.0) * 1000));
        QTimer::singleShot(milliseconds, guarded.data(), std::move(work));
    };
}

} // namespace cadenzio
