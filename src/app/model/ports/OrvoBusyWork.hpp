// Work beside the window: the file work of a save runs on a thread of its own
// while the main thread's event loop goes on (the heartbeat, repaints, every
// click and key of the window). A save the operator asked for waits for it, the
// call returning once the work has ended; an automatic save, started where no
// event loop may turn, is told when its work has ended. Tests run the work as
// they choose. Main thread only.
#pragma once

#include <exception>
#include <functional>

namespace cadenzio {

class OrvoBusyWork {
public:
    virtual ~OrvoBusyWork() = default;
    /// Runs `work` off the main thread and returns once it has ended, the event
    /// loop turning meanwhile; what the work throws is thrown here.
    virtual void run(const std::function<void()>& work) = 0;
    /// Starts `work` off the main thread and returns at once. Once it has ended,
    /// `ended` is called, on the work's thread (on this one where the work ran
    /// before the call returned), with what the work threw. One work at a time.
    virtual void start(std::function<void()> work, std::function<void(std::exception_ptr)> ended) = 0;
    /// Returns once the work `start` began has ended and `ended` has returned; at
    /// once when none runs.
    virtual void waitForStarted() = 0;
};

} // namespace cadenzio
