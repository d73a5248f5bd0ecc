/*
 * Counts failures per key and files each host in exactly one of two ordered indexes: by the end of
 * its lockout while it is shut out, by its last failure otherwise. The index keys are built from
 * the host's own fields, so a host must leave its index before those fields change and is filed
 * again afterwards. The private helpers expect the mutex to be held by their caller.
 */
#include "network/pairing/PINAttemptLimiter.hpp"

namespace cadenzio {

PINAttemptLimiter::PINAttemptLimiter(std::int64_t maxFailures, double lockoutSeconds, Clock now)
    : maxFailures_(maxFailures), lockoutSeconds_(lockoutSeconds), now_(std::move(now)) {}

bool PINAttemptLimiter::isLocked(std::string_view key) {
    std::lock_guard lock(mutex_);
    forgetPassedLockouts(now_());
    const auto host = hosts_.find(key);
    return host != hosts_.end() && host->second.lockedUntil.has_value();
}

void PINAttemptLimiter::recordFailure(std::string_view key) {
    std::lock_guard lock(mutex_);
    const Date now = now_();
    forgetPassedLockouts(now);
    auto host = hosts_.find(key);
    if (host != hosts_.end()) {
        unindex(host);
    } else {
        if (hosts_.size() >= maxHosts && !makeRoom()) return;
        host = hosts_.emplace(std::string(key), Host{}).first;
    }
    Host& counted = host->second;
    counted.lastFailure = ++failuresCounted_;
    // With maxFailures 3 and lockoutSeconds 60, the third failure locks the key until now + 60 s;
    // a fourth one during the lockout moves the end to 60 s after itself.
    if (++counted.failures >= maxFailures_) counted.lockedUntil = now.adding(lockoutSeconds_);
    index(host);
}

void PINAttemptLimiter::recordSuccess(std::string_view key) {
    std::lock_guard lock(mutex_);
    if (const auto host = hosts_.find(key); host != hosts_.end()) forget(host);
}

void PINAttemptLimiter::forgetPassedLockouts(Date now) {
    // The index is sorted by end, so the loop can stop at the first lockout still running. An end
    // equal to now counts as passed.
    while (!lockoutsByEnd_.empty() && !(lockoutsByEnd_.begin()->first.first > now))
        forget(lockoutsByEnd_.begin()->second);
}

void PINAttemptLimiter::forget(Hosts::iterator host) {
    unindex(host);
    hosts_.erase(host);
}

bool PINAttemptLimiter::makeRoom() {
    if (openByLastFailure_.empty()) return false;
    forget(openByLastFailure_.begin()->second);
    return true;
}

void PINAttemptLimiter::index(Hosts::iterator host) {
    const Host& counted = host->second;
    if (counted.lockedUntil)
        lockoutsByEnd_.emplace(std::pair(*counted.lockedUntil, counted.lastFailure), host);
    else
        openByLastFailure_.emplace(counted.lastFailure, host);
}

void PINAttemptLimiter::unindex(Hosts::iterator host) {
    const Host& counted = host->second;
    if (counted.lockedUntil)
        lockoutsByEnd_.erase(std::pair(*counted.lockedUntil, counted.lastFailure));
    else
        openByLastFailure_.erase(counted.lastFailure);
}

} // namespace cadenzio
