// Lets a device thread into the driver's callback only while the gate is open,
// and lets closing wait for a callback that is inside. Once `close()` has
// returned, no callback runs until the gate opens again. Entering and leaving
// are wait-free, so the real-time thread never blocks on it.
#pragma once

#include <atomic>
#include <thread>

namespace cadenzio {

class CallbackGate {
public:
    void open() { open_.store(true); }

    void close() {
        open_.store(false);
        while (inside_.load() != 0) std::this_thread::yield();
    }

    /// True when the caller may run the callback; it must then call `leave()`.
    bool enter() {
        inside_.fetch_add(1);
        if (open_.load()) return true;
        inside_.fetch_sub(1);
        return false;
    }

    void leave() { inside_.fetch_sub(1); }

private:
    // Sequentially consistent: either `enter` sees the gate closed, or `close` sees the caller inside.
    std::atomic<bool> open_{false};
    std::atomic<int> inside_{0};
};

} // namespace cadenzio
