// The main thread's timers and turns of its event loop: the window drives them
// with Qt timers that also fire while a dialog is open and with events it posts to
// itself, tests run them by hand. Every task runs on the main thread; the model
// makes its tasks do nothing once it is gone.
#pragma once

#include <functional>

namespace cadenzio {

class OrvoScheduler {
public:
    virtual ~OrvoScheduler() = default;
    /// Runs the task every `seconds`, for as long as the scheduler lives.
    virtual void repeatEvery(double seconds, std::function<void()> task) = 0;
    /// Runs the task once, `seconds` from now.
    virtual void after(double seconds, std::function<void()> task) = 0;
    /// Runs the task from the event loop once what runs now has returned: never
    /// inside a timer's task or another such task, so it may open a dialog while
    /// the timers go on.
    virtual void soon(std::function<void()> task) = 0;
};

} // namespace cadenzio
