/*
 * Tallies successful munmap calls by thread and for the process, and passes each length on to
 * MappedPeak. An UnmapCounter subtracts the thread's sum at its creation, so it must be read on
 * that thread.
 */
#include "support/UnmapCounter.hpp"

#include "support/MappedPeak.hpp"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <utility>

namespace {

thread_local std::size_t unmappedByThread = 0;
thread_local std::size_t largestByThread = 0;
std::atomic<std::size_t> unmappedByProcess{0};

} // namespace

extern "C" int __real_munmap(void* address, std::size_t length);

extern "C" int __wrap_munmap(void* address, std::size_t length) {
    const int result = __real_munmap(address, length);
    // A failed call released nothing and is not counted.
    if (result == 0) {
        unmappedByThread += length;
        largestByThread = std::max(largestByThread, length);
        unmappedByProcess.fetch_add(length, std::memory_order_relaxed);
        cadenzio::testing::MappedPeak::unmapped(length);
    }
    return result;
}

namespace cadenzio::testing {

UnmapCounter::UnmapCounter() : start_(unmappedByThread), outerLargest_(std::exchange(largestByThread, 0)) {}
// The largest call restarts at 0 for each counter; merging keeps an outer 8192 when the inner one
// saw only 4096.
UnmapCounter::~UnmapCounter() { largestByThread = std::max(largestByThread, outerLargest_); }
std::size_t UnmapCounter::bytes() const { return unmappedByThread - start_; }
std::size_t UnmapCounter::largestCall() const { return largestByThread; }
std::size_t UnmapCounter::processBytes() { return unmappedByProcess.load(std::memory_order_relaxed); }

} // namespace cadenzio::testing
