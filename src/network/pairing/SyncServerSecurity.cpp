#include "network/pairing/SyncServerSecurity.hpp"

namespace cadenzio {

SyncServerSecurity::SyncServerSecurity(std::optional<std::string> fohPIN, std::optional<std::string> playerPIN,
                                       std::shared_ptr<TrustedDeviceStore> store,
                                       std::shared_ptr<PINAttemptLimiter> limiter)
    : fohPIN_(std::move(fohPIN)), playerPIN_(std::move(playerPIN)), store_(std::move(store)),
      limiter_(std::move(limiter)) {}

std::optional<std::string> SyncServerSecurity::fohPIN() const {
    std::lock_guard lock(mutex_);
    return fohPIN_;
}

void SyncServerSecurity::setFohPIN(std::optional<std::string> pin) {
    std::lock_guard lock(mutex_);
    fohPIN_ = std::move(pin);
}

std::optional<std::string> SyncServerSecurity::playerPIN() const {
    std::lock_guard lock(mutex_);
    return playerPIN_;
}

void SyncServerSecurity::setPlayerPIN(std::optional<std::string> pin) {
    std::lock_guard lock(mutex_);
    playerPIN_ = std::move(pin);
}

std::string SyncServerSecurity::serverName() const {
    std::lock_guard lock(mutex_);
    return serverName_;
}

void SyncServerSecurity::setServerName(std::string name) {
    std::lock_guard lock(mutex_);
    serverName_ = std::move(name);
}

std::optional<std::string> SyncServerSecurity::pin(NetworkSettings::Role role) const {
    switch (role) {
    case NetworkSettings::Role::master: return std::nullopt;
    case NetworkSettings::Role::fohController: return fohPIN();
    case NetworkSettings::Role::companion:
        if (auto player = playerPIN()) return player;
        return fohPIN();
    }
    return std::nullopt;
}

} // namespace cadenzio
