// Counts failed pairing proofs per key (the remote host) and shuts a key out for a
// while once it has failed too often. Shared by every server session.
#pragma once

#include "core/foundation/Date.hpp"

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace cadenzio {

class PINAttemptLimiter {
public:
    using Clock = std::function<Date()>;

    PINAttemptLimiter(std::int64_t maxFailures, double lockoutSeconds, Clock now = &Date::now);

    std::int64_t maxFailures() const { return maxFailures_; }
    double lockoutSeconds() const { return lockoutSeconds_; }

    /// True while the key is shut out; the first call at or after the end clears the key.
    bool isLocked(std::string_view key);
    /// Counts one failure; reaching `maxFailures` starts (or restarts) a lockout.
    void recordFailure(std::string_view key);
    /// Forgets the key's count and lockout.
    void recordSuccess(std::string_view key);

private:
    const std::int64_t maxFailures_;
    const double lockoutSeconds_;
    const Clock now_;
    std::mutex mutex_;
    std::unordered_map<std::string, std::int64_t> failures_;
    std::unordered_map<std::string, Date> lockedUntil_;
};

} // namespace cadenzio
