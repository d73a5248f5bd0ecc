/*
 * Compares the thread's processor time since construction with the allowance, and uses the steady
 * clock to decide when to read the costlier one again.
 */
#include "audio/decoding/ffmpeg/ProcessorTimeBudget.hpp"

#include <ctime>

namespace cadenzio::media {
namespace {

constexpr auto lookInterval = std::chrono::milliseconds(1);

ProcessorTimeBudget::Duration threadTime() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

} // namespace

ProcessorTimeBudget::ProcessorTimeBudget(Duration allowance)
    : allowance_(allowance), started_(threadTime()), lookedAt_(std::chrono::steady_clock::now()) {}

bool ProcessorTimeBudget::spent() {
    const auto now = std::chrono::steady_clock::now();
    // A call 0.4 ms after the last look reuses `used_`; one after 1.2 ms measures anew.
    if (now - lookedAt_ >= lookInterval) {
        used_ = threadTime() - started_;
        lookedAt_ = now;
    }
    return used_ > allowance_;
}

} // namespace cadenzio::media
