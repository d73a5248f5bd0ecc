/*
 * Lets one atomic double be both the held time and the sign that none is held: while it is not a
 * number, seconds() reads the steady clock, otherwise it returns the stored value.
 */
#include "ui/drawing/ViewClock.hpp"

#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>

namespace cadenzio::ViewClock {
namespace {

/// Not a number while the clock runs.
std::atomic<double> heldSeconds{std::numeric_limits<double>::quiet_NaN()};

} // namespace

double seconds() {
    const double held = heldSeconds.load(std::memory_order_relaxed);
    if (!std::isnan(held)) return held;
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void holdForTesting(std::optional<double> seconds) {
    heldSeconds.store(seconds.value_or(std::numeric_limits<double>::quiet_NaN()), std::memory_order_relaxed);
}

} // namespace cadenzio::ViewClock
