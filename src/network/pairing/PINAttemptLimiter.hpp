// Counts failed pairing proofs per key (the remote host) and shuts a key out for a
// while once it has failed too often. Shared by every server session. A key is
// shut out only for its own failures, never for those of other keys: a device
// that resumes with its stored secret gets in while others are shut out. The
// wrong PINs of all hosts together are bounded by SyncServerSecurity.
//
// The peers choose the keys, so the limiter holds at most `maxHosts` of them, in
// ordered tables whose lookups cost log n comparisons whatever the keys are. A host
// is forgotten once its lockout has passed. When every place is taken, a new host
// takes the place of the count untouched longest; a running lockout is never given
// up, and while every place holds one, the failures of a host without a place go
// uncounted.
#pragma once

#include "core/foundation/Date.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace cadenzio {

class PINAttemptLimiter {
public:
    using Clock = std::function<Date()>;

    /// The most hosts held at once.
    static constexpr std::size_t maxHosts = 10'000;

    PINAttemptLimiter(std::int64_t maxFailures, double lockoutSeconds, Clock now = &Date::now);

    std::int64_t maxFailures() const { return maxFailures_; }
    double lockoutSeconds() const { return lockoutSeconds_; }

    /// True while the key is shut out for its own failures; the first call at or
    /// after the end clears the key.
    bool isLocked(std::string_view key);
    /// Counts one failure; reaching `maxFailures` starts (or restarts) a lockout.
    /// Not counted while every place holds a lockout of another key.
    void recordFailure(std::string_view key);
    /// Forgets the key's count and lockout.
    void recordSuccess(std::string_view key);

private:
    struct Host {
        std::int64_t failures = 0;
        /// Set while the host is shut out.
        std::optional<Date> lockedUntil;
        /// When, among all failures counted, the host's last one came.
        std::uint64_t lastFailure = 0;
    };
    using Hosts = std::map<std::string, Host, std::less<>>;

    void forgetPassedLockouts(Date now);
    void forget(Hosts::iterator host);
    /// Frees a place for a new host; false when every place holds a running lockout.
    bool makeRoom();
    void index(Hosts::iterator host);
    void unindex(Hosts::iterator host);

    const std::int64_t maxFailures_;
    const double lockoutSeconds_;
    const Clock now_;
    std::mutex mutex_;
    Hosts hosts_;
    /// Hosts without a lockout by their last failure, the one untouched longest first.
    std::map<std::uint64_t, Hosts::iterator> openByLastFailure_;
    /// Hosts shut out, by the end of their lockout (and their last failure, which is unique).
    std::map<std::pair<Date, std::uint64_t>, Hosts::iterator> lockoutsByEnd_;
    std::uint64_t failuresCounted_ = 0;
};

} // namespace cadenzio
