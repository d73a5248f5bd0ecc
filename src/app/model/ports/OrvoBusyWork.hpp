// Work the model waits for without stopping the window: the file work of a save
// the operator asked for runs on a thread of its own while the main thread's
// event loop goes on (the heartbeat, repaints, the keys the model handles), and
// the call returns once the work has ended. The window takes no other input
// meanwhile, and tells the model of a gesture it did not take (a click, a drop),
// so that the model can say why; tests run the work as they choose. Main thread only.
#pragma once

#include <functional>

namespace cadenzio {

class OrvoBusyWork {
public:
    virtual ~OrvoBusyWork() = default;
    /// Runs `work` off the main thread and returns once it has ended, the event
    /// loop turning meanwhile; what the work throws is thrown here. Each gesture
    /// the window does not take meanwhile calls `refused`, on the main thread.
    virtual void run(const std::function<void()>& work, const std::function<void()>& refused) = 0;
};

} // namespace cadenzio
