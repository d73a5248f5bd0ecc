// What a server session needs to decide an authentication: the PIN per role, the
// trusted devices, the attempt limiter and the name the server gives itself.
// Shared by the server and all its sessions; the PINs and the name change while it runs.
#pragma once

#include "core/model/NetworkSettings.hpp"
#include "network/pairing/PINAttemptLimiter.hpp"
#include "network/pairing/TrustedDeviceStore.hpp"

#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace cadenzio {

class SyncServerSecurity {
public:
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

private:
    mutable std::mutex mutex_;
    std::optional<std::string> fohPIN_;
    std::optional<std::string> playerPIN_;
    std::string serverName_;
    const std::shared_ptr<TrustedDeviceStore> store_;
    const std::shared_ptr<PINAttemptLimiter> limiter_;
};

} // namespace cadenzio
