#include "network/pairing/PINAttemptLimiter.hpp"

namespace cadenzio {

PINAttemptLimiter::PINAttemptLimiter(std::int64_t maxFailures, double lockoutSeconds, Clock now)
    : maxFailures_(maxFailures), lockoutSeconds_(lockoutSeconds), now_(std::move(now)) {}

bool PINAttemptLimiter::isLocked(std::string_view key) {
    std::lock_guard lock(mutex_);
    const std::string name(key);
    auto until = lockedUntil_.find(name);
    if (until == lockedUntil_.end()) return false;
    if (until->second > now_()) return true;
    lockedUntil_.erase(until);
    failures_.erase(name);
    return false;
}

void PINAttemptLimiter::recordFailure(std::string_view key) {
    std::lock_guard lock(mutex_);
    const std::string name(key);
    const std::int64_t count = ++failures_[name];
    if (count >= maxFailures_) lockedUntil_[name] = now_().adding(lockoutSeconds_);
}

void PINAttemptLimiter::recordSuccess(std::string_view key) {
    std::lock_guard lock(mutex_);
    const std::string name(key);
    failures_.erase(name);
    lockedUntil_.erase(name);
}

} // namespace cadenzio
