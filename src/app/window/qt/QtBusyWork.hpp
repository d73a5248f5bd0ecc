// The model's busy work in a Qt application: the work runs on a thread of its
// own while the event loop keeps the application going (the heartbeat's timer,
// repaints, every click and key of the window), a nested one for a work waited
// for. What the window's commands would change meanwhile the model judges.
#pragma once

#include "app/model/ports/OrvoBusyWork.hpp"

#include <thread>

namespace cadenzio {

class QtBusyWork final : public OrvoBusyWork {
public:
    QtBusyWork() = default;
    ~QtBusyWork() override;
    void run(const std::function<void()>& work) override;
    void start(std::function<void()> work, std::function<void(std::exception_ptr)> ended) override;
    void waitForStarted() override;

private:
    /// The work started.
    std::thread started_;
};

} // namespace cadenzio
