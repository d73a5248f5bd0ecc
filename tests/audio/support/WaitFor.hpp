// Polls a condition that another thread makes true.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace cadenzio::testing {

/// True as soon as the condition holds; false once `limit` has passed without it.
inline bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace cadenzio::testing
