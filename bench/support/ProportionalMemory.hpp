// The memory of processes as their proportional set size (PSS): each page a process
// shares with others counts as its share of it, so that the figures of processes
// that run the same program add up to the memory they take together. Read from
// /proc/<pid>/smaps_rollup while the process runs.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>

namespace cadenzio::bench {

/// The PSS of the process in MiB; 0 once it has ended (or when it cannot be read).
double proportionalMiB(pid_t pid);
/// The PSS of this process in MiB.
double ownProportionalMiB();

/// Samples a group of running processes on a thread of its own and keeps the
/// largest sum of their PSS seen at one time. A process is taken out of the
/// group before it is reaped, so that its id is never read once it may be reused.
class ProportionalMemoryWatch {
public:
    explicit ProportionalMemoryWatch(std::chrono::milliseconds interval = std::chrono::milliseconds(50));
    ~ProportionalMemoryWatch();
    ProportionalMemoryWatch(const ProportionalMemoryWatch&) = delete;
    ProportionalMemoryWatch& operator=(const ProportionalMemoryWatch&) = delete;

    void add(pid_t pid);
    void remove(pid_t pid);
    double peakMiB() const { return peakMiB_.load(); }

private:
    void sample();

    const std::chrono::milliseconds interval_;
    std::mutex lock_;
    std::set<pid_t> pids_;
    std::atomic<double> peakMiB_ = 0;
    std::atomic<bool> stopping_ = false;
    std::thread sampler_;
};

} // namespace cadenzio::bench
