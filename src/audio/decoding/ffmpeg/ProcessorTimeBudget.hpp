// A budget of processor time for work on one thread: the time that thread itself
// runs from the budget's start on (its CLOCK_THREAD_CPUTIME_ID), so that neither
// other threads nor other programs that keep every core busy use it up, and a
// busy machine takes no more of it than an idle one. Reading that clock is a
// system call of several microseconds, so it is read at most once a millisecond:
// a budget is found spent that much late at most.
#pragma once

#include <chrono>

namespace cadenzio::media {

class ProcessorTimeBudget {
public:
    using Duration = std::chrono::nanoseconds;

    /// Starts counting the calling thread's time; the budget is used on that thread only.
    explicit ProcessorTimeBudget(Duration allowance);

    /// Adds to the allowance.
    void grant(Duration more) { allowance_ += more; }
    /// True once the thread has run longer than the allowance since the start.
    bool spent();

private:
    Duration allowance_;
    Duration started_;
    Duration used_{};
    std::chrono::steady_clock::time_point lookedAt_;
};

} // namespace cadenzio::media
