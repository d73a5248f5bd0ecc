/*
 * Keeps the PINs, the server name and the wrong-proof counts behind one mutex, so that they can
 * change while sessions read them. Each PIN setter replaces the PIN and drops stale counts under
 * the same lock, so no count can slip in for the old PIN in between.
 */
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
    forgetReplacedPINs();
}

std::optional<std::string> SyncServerSecurity::playerPIN() const {
    std::lock_guard lock(mutex_);
    return playerPIN_;
}

void SyncServerSecurity::setPlayerPIN(std::optional<std::string> pin) {
    std::lock_guard lock(mutex_);
    playerPIN_ = std::move(pin);
    forgetReplacedPINs();
}

std::string SyncServerSecurity::serverName() const {
    std::lock_guard lock(mutex_);
    return serverName_;
}

void SyncServerSecurity::setServerName(std::string name) {
    std::lock_guard lock(mutex_);
    serverName_ = std::move(name);
}

// Takes no lock itself: the getters it calls do, and a std::mutex cannot be locked twice by one
// thread.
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

bool SyncServerSecurity::isPairingStopped(std::string_view pin) const {
    std::lock_guard lock(mutex_);
    const auto found = wrongPINs_.find(pin);
    return found != wrongPINs_.end() && found->second >= maxWrongPINs;
}

bool SyncServerSecurity::recordWrongPIN(std::string_view pin) {
    std::lock_guard lock(mutex_);
    // A PIN that is not set compares unequal to any text, the empty one included.
    if (pin != fohPIN_ && pin != playerPIN_) return false;
    auto found = wrongPINs_.find(pin);
    if (found == wrongPINs_.end()) found = wrongPINs_.emplace(std::string(pin), 0).first;
    // Equality rather than "at least" makes this true once per count: for the 100th wrong proof,
    // not for the 101st.
    return ++found->second == maxWrongPINs;
}

// The caller holds the mutex. Setting the same PIN again keeps its count.
void SyncServerSecurity::forgetReplacedPINs() {
    std::erase_if(wrongPINs_,
                  [this](const auto& entry) { return entry.first != fohPIN_ && entry.first != playerPIN_; });
}

} // namespace cadenzio
