/*
 * Turns times in seconds into Qt timers and queued calls, all with this object as their context,
 * so that its destruction cancels whatever is still waiting.
 */
#include "app/window/qt/QtScheduler.hpp"

#include <QMetaObject>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace cadenzio {

int QtScheduler::milliseconds(double seconds) {
    // The cap keeps the product inside an int: a day is 86,400,000 ms. Below it the time is
    // rounded, so 0.25 s gives 250 and 0.0004 s gives 0.
    constexpr double longest = 24.0 * 60 * 60;
    if (!std::isfinite(seconds) || seconds <= 0) return 0;
    return static_cast<int>(std::lround(std::min(seconds, longest) * 1000));
}

void QtScheduler::repeatEvery(double seconds, std::function<void()> task) {
    auto* timer = new QTimer(this);
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(milliseconds(seconds));
    connect(timer, &QTimer::timeout, this, [task = std::move(task)] { task(); });
    timer->start();
}

void QtScheduler::after(double seconds, std::function<void()> task) {
    QTimer::singleShot(milliseconds(seconds), Qt::PreciseTimer, this, [task = std::move(task)] { task(); });
}

void QtScheduler::soon(std::function<void()> task) {
    QMetaObject::invokeMethod(
        this, [task = std::move(task)] { task(); }, Qt::QueuedConnection);
}

} // namespace cadenzio
