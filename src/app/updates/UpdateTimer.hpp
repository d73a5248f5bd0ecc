// The updater's schedule: a main-thread timer that the window drives with a Qt
// timer and tests fire by hand.
#pragma once

#include <chrono>
#include <functional>

namespace cadenzio {

class UpdateTimer {
public:
    virtual ~UpdateTimer() = default;
    /// Runs the task on the main thread every `interval`, for as long as the timer lives.
    virtual void repeatEvery(std::chrono::seconds interval, std::function<void()> task) = 0;
};

} // namespace cadenzio
