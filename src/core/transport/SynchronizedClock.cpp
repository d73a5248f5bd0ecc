/*
 * Keeps a sample position and its rate under one mutex. Each method holds the lock for its whole
 * body, so none may call another: std::mutex is not recursive.
 */
#include "core/transport/SynchronizedClock.hpp"

#include <limits>

namespace cadenzio {

SynchronizedClock::SynchronizedClock(double sampleRate) : sampleRate_(sampleRate) {}

void SynchronizedClock::setSampleRate(double sampleRate) {
    std::lock_guard guard(lock_);
    sampleRate_ = sampleRate;
}

void SynchronizedClock::reset() {
    std::lock_guard guard(lock_);
    samplePosition_ = 0;
}

void SynchronizedClock::advance(std::int64_t frames) {
    std::lock_guard guard(lock_);
    // On overflow the builtin stores the wrapped sum, which is replaced at once. A sum overflows
    // only when both operands have the same sign, so the sign of `frames` tells which end was
    // passed.
    if (__builtin_add_overflow(samplePosition_, frames, &samplePosition_))
        samplePosition_ =
            frames > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

void SynchronizedClock::setPosition(std::int64_t samplePosition) {
    std::lock_guard guard(lock_);
    samplePosition_ = samplePosition;
}

std::int64_t SynchronizedClock::currentSamplePosition() const {
    std::lock_guard guard(lock_);
    return samplePosition_;
}

double SynchronizedClock::currentTimeSeconds() const {
    std::lock_guard guard(lock_);
    if (!(sampleRate_ > 0)) return 0;
    return static_cast<double>(samplePosition_) / sampleRate_;
}

} // namespace cadenzio
