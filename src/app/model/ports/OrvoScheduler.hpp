// The main thread's timers: the window drives them with Qt timers that also fire
// while a dialog is open, tests fire them by hand. Every task runs on the main
// thread; the model makes its tasks do nothing once it is gone.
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
};

} // namespace cadenzio
