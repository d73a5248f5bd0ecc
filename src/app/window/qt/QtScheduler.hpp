// The model's timers on the Qt event loop. The heartbeat runs on a precise
// repeating timer; Qt timers keep firing while a dialog, a file panel or a menu
// runs its own event loop, so playback is followed there too, as long as the
// dialog is not opened inside a timer's own task (Qt never fires a timer again
// while its task runs): dialogs open from tasks posted to the event loop. Every
// timer and posted task goes with the scheduler.
#pragma once

#include "app/model/ports/OrvoScheduler.hpp"

#include <QObject>

namespace cadenzio {

class QtScheduler final : public QObject, public OrvoScheduler {
    Q_OBJECT
public:
    explicit QtScheduler(QObject* parent = nullptr) : QObject(parent) {}

    void repeatEvery(double seconds, std::function<void()> task) override;
    void after(double seconds, std::function<void()> task) override;
    void soon(std::function<void()> task) override;

    /// Whole milliseconds, at least 0 (a negative or non-finite time runs at once).
    static int milliseconds(double seconds);
};

} // namespace cadenzio
