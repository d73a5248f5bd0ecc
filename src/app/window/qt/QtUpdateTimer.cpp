#include "app/window/qt/QtUpdateTimer.hpp"

#include <QTimer>

#include <algorithm>
#include <limits>

namespace cadenzio {

void QtUpdateTimer::repeatEvery(std::chrono::seconds interval, std::function<void()> task) {
    // A day fits a Qt timer (whole milliseconds in an int); longer ones are cut to the longest it holds.
    const auto longest = std::chrono::milliseconds(std::numeric_limits<int>::max());
    const auto period = std::clamp(std::chrono::duration_cast<std::chrono::milliseconds>(interval),
                                   std::chrono::milliseconds(1000), longest);
    auto* timer = new QTimer(this);
    timer->setTimerType(Qt::VeryCoarseTimer);
    timer->setInterval(period);
    connect(timer, &QTimer::timeout, this, [task = std::move(task)] { task(); });
    timer->start();
}

} // namespace cadenzio
