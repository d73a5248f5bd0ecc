// Polls a condition until it holds or a time limit passes, for tests that wait
// on another process or thread.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace cadenzio::testing {

/// True as soon as the condition holds; false when it still does not after `limit`.
inline bool waitFor(const std::function<bool()>& condition,
                    std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace cadenzio::testing
