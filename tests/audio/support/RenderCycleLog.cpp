/*
 * Takes a snapshot of the calling thread's clocks and resource counters; the difference between
 * two snapshots describes the work done between them.
 */
#include "audio/support/RenderCycleLog.hpp"

#include <sys/resource.h>
#include <time.h>

namespace cadenzio::testing {
namespace {

std::uint64_t nanosecondsOf(clockid_t clock) {
    timespec time{};
    ::clock_gettime(clock, &time);
    return static_cast<std::uint64_t>(time.tv_sec) * 1000000000u + static_cast<std::uint64_t>(time.tv_nsec);
}

} // namespace

RenderThreadTimes RenderThreadTimes::now() {
    rusage usage{};
    ::getrusage(RUSAGE_THREAD, &usage);
    // Voluntary switches count as waits; minor and major faults are added together.
    return {nanosecondsOf(CLOCK_MONOTONIC), nanosecondsOf(CLOCK_THREAD_CPUTIME_ID), usage.ru_nvcsw,
            usage.ru_minflt + usage.ru_majflt};
}

} // namespace cadenzio::testing
