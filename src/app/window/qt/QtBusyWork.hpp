// The model's busy work in a Qt application: the work runs on a thread of its
// own while the event loop keeps the application going (the heartbeat's timer,
// repaints, other windows), a nested one for a work waited for. Meanwhile the
// main window takes no input but the key presses the key monitor hands to the
// model (the transport keys): clicks, the wheel, drops and every other key
// press to it are swallowed, so that nothing in it is edited, and a click or a
// drag of files onto it is told to the work's caller, which says why nothing
// happens. Menu shortcuts are the window's to disable.
#pragma once

#include "app/model/ports/OrvoBusyWork.hpp"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <thread>

namespace cadenzio {

class QtKeyMonitor;

class QtBusyWork final : public QObject, public OrvoBusyWork {
    Q_OBJECT
public:
    explicit QtBusyWork(std::shared_ptr<const QtKeyMonitor> keys);

    /// The window that takes no input while work runs; none: every window takes it.
    void setWindow(QWidget& window) { window_ = &window; }
    ~QtBusyWork() override;
    void run(const std::function<void()>& work, const std::function<void()>& refused) override;
    void start(std::function<void()> work, std::function<void()> refused,
               std::function<void(std::exception_ptr)> ended) override;
    void waitForStarted() override;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    std::shared_ptr<const QtKeyMonitor> keys_;
    QPointer<QWidget> window_;
    /// Told of the gestures swallowed while a work runs.
    const std::function<void()>* refused_ = nullptr;
    /// The work started, and whom its swallowed gestures are told to.
    std::thread started_;
    std::function<void()> startedRefused_;
    /// Counts the works started, on the main thread.
    std::uint64_t startedGeneration_ = 0;
};

} // namespace cadenzio
