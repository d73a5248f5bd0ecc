// What a server session needs to decide an authentication: the PIN per role, the
// trusted devices, the attempt limiter and the name the server gives itself.
// Shared by the server and all its sessions; the PINs and the name change while it runs.
//
// Besides the limiter's count per host, it counts the wrong proofs of each PIN
// from all hosts together: a guesser with many addresses gets `maxWrongPINs`
// tries at a PIN, after which pairing with it stops until another PIN is set.
#pragma once

#include "core/model/NetworkSettings.hpp"
#include "network/pairing/PINAttemptLimiter.hpp"
#include "network/pairing/TrustedDeviceStore.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace cadenzio {

class SyncServerSecurity {
public:
    /// Wrong proofs of one PIN, from all hosts together, after which it pairs no device.
    static constexpr std::int64_t maxWrongPINs = 100;

    SyncServerSecurity(std::optional<std::string> fohPIN, std::optional<std::string> playerPIN,
                       std::shared_ptr<TrustedDeviceStore> store, std::shared_ptr<PINAttemptLimiter> limiter);

    std::optional<std::string> fohPIN() const;
    void setFohPIN(std::optional<std::string> pin);
    std::optional<std::string> playerPIN() const;
    void setPlayerPIN(std::optional<std::string> pin);
    std::string serverName() const;
    void setServerName(std::string name);

    TrustedDeviceStore& store() const { return *store_; }
    PINAttemptLimiter& limiter() const { return *limiter_; }

    /// The PIN a device asking for the role must prove: none for the master; the
    /// player PIN (else the FOH PIN) for a companion.
    std::optional<std::string> pin(NetworkSettings::Role role) const;

    /// True once `maxWrongPINs` wrong proofs of the PIN came since it was set:
    /// pairing with it is refused for every host until another PIN is set.
    bool isPairingStopped(std::string_view pin) const;
    /// Counts a wrong proof of the PIN, unless no role has that PIN any more (it
    /// was replaced meanwhile); true when this proof stopped pairing with it.
    bool recordWrongPIN(std::string_view pin);

private:
    /// Drops the counts of PINs that no role has any more: a PIN set anew starts from none.
    void forgetReplacedPINs();

    mutable std::mutex mutex_;
    std::optional<std::string> fohPIN_;
    std::optional<std::string> playerPIN_;
    std::string serverName_;
    /// Wrong proofs per PIN that a role has now; at most two entries.
    std::map<std::string, std::int64_t, std::less<>> wrongPINs_;
    const std::shared_ptr<TrustedDeviceStore> store_;
    const std::shared_ptr<PINAttemptLimiter> limiter_;
};

} // namespace cadenzio
