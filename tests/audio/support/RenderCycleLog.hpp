// What each I/O cycle of a device looked like from the render thread, from the
// first cycle on: when its buffer plays in the device's sample count, how many
// frames it held, how long the render took, how much of that the thread spent
// on the processor, whether it waited and whether it took a page fault.
// Recorded on the render thread without allocating or locking, into room
// reserved up front (cycles beyond it are counted, not kept), and read once the
// device has stopped.
#pragma once

#include "audio/device/AudioTimeStamp.hpp"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace cadenzio::testing {

/// Where the calling thread stands: the monotonic clock, the processor time it
/// has used, how often it has waited rather than been preempted (for a lock, a
/// file, a sleep, or a page), and how many page faults it has taken.
struct RenderThreadTimes {
    std::uint64_t nanoseconds = 0;
    std::uint64_t processorNanoseconds = 0;
    std::int64_t waits = 0;
    std::int64_t pageFaults = 0;

    static RenderThreadTimes now();
};

struct RenderCycle {
    AudioTimeStamp outputTime;
    std::uint32_t frames = 0;
    std::uint64_t renderNanoseconds = 0;
    std::uint64_t processorNanoseconds = 0;
    /// The render waited at least once.
    bool waited = false;
    /// The render took a page fault: a wait in it may have been for the page.
    bool faulted = false;
    /// The first cycle after the device started: it follows no earlier buffer.
    bool followsStart = false;

    static RenderCycle between(const RenderThreadTimes& start, const RenderThreadTimes& end,
                               const AudioTimeStamp& outputTime, std::uint32_t frames) {
        return {outputTime,
                frames,
                end.nanoseconds - start.nanoseconds,
                end.processorNanoseconds - start.processorNanoseconds,
                end.waits > start.waits,
                end.pageFaults > start.pageFaults};
    }
};

class RenderCycleLog {
public:
    explicit RenderCycleLog(std::size_t capacity = std::size_t{1} << 16) : cycles_(capacity) {}

    /// The device is about to start; called while no cycle runs.
    void noteStart() { nextFollowsStart_ = true; }
    /// Render thread only.
    void record(RenderCycle cycle) {
        const std::size_t index = seen_.load(std::memory_order_relaxed);
        cycle.followsStart = nextFollowsStart_;
        nextFollowsStart_ = false;
        if (index < cycles_.size()) cycles_[index] = cycle;
        seen_.store(index + 1, std::memory_order_release);
    }

    /// The cycles kept, in order; read once the device has stopped.
    std::span<const RenderCycle> cycles() const {
        return {cycles_.data(), std::min(seen_.load(std::memory_order_acquire), cycles_.size())};
    }
    /// Every cycle seen, kept or not.
    std::size_t seen() const { return seen_.load(std::memory_order_acquire); }

private:
    std::vector<RenderCycle> cycles_;
    std::atomic<std::size_t> seen_{0};
    bool nextFollowsStart_ = true;
};

} // namespace cadenzio::testing
