/*
 * Maps the device's identity values to entries of the standard settings store and derives the
 * names and texts shown to users. Values that must exist, the device ID and the master PIN, are
 * made on first request and stored, so that later calls return the same one; the player PIN and
 * the device secrets are only returned if stored. Writes go through store(), which does not report
 * a failed write to the caller.
 */
#include "network/identity/SyncIdentity.hpp"

#include "core/foundation/Uuid.hpp"
#include "core/io/AtomicFile.hpp"
#include "core/io/XdgFolders.hpp"
#include "core/localization/Localization.hpp"
#include "core/settings/SettingsStore.hpp"
#include "core/text/Base64.hpp"
#include "network/identity/HostNames.hpp"
#include "network/pairing/SyncCrypto.hpp"

namespace cadenzio::SyncIdentity {
namespace {

SettingsStore& settings() { return *SettingsStore::standard(); }

/// Stores a text. A failed write leaves the value set in memory, which stays authoritative.
void store(std::string_view key, std::string value) {
    try {
        settings().setString(key, std::move(value));
    } catch (const FileError&) {
    }
}

// The host text is part of the key unchanged, so saving, loading and forgetting a secret must use
// the same spelling: "studio-pc" and "studio-pc.local" are two entries.
std::string secretKey(std::string_view host) { return std::string(deviceSecretKeyPrefix) + std::string(host); }

std::string authFailedText(const std::string& reason) {
    // The reasons are compared as exact text, so a rewording on the sending side would fall
    // through to the general line at the end.
    if (reason == "Wrong PIN") return L("Wrong PIN");
    if (reason == "PIN required") return L("Enter the PIN from the main computer");
    if (reason == "Unknown device") return L("This device is not paired – enter the PIN");
    if (reason == "Too many attempts, try again later") return L("Too many attempts, try again later");
    if (reason == "Pairing is not enabled on the master")
        return L("The phone connection is turned off on the computer");
    return L("The computer refused the connection");
}

} // namespace

std::string deviceID() {
    // An ID that is stored but empty is returned as it is, unlike an empty master PIN, which is
    // replaced.
    if (auto stored = settings().string(deviceIDKey)) return *stored;
    std::string made = Uuid::random().string();
    store(deviceIDKey, made);
    return made;
}

std::string bonjourServiceName() { return bonjourServiceName(HostNames::prettyHostName(), HostNames::hostName()); }

std::string bonjourServiceName(const std::optional<std::string>& localizedName, std::string hostName) {
    if (localizedName && !localizedName->empty()) return *localizedName;
    constexpr std::string_view localSuffix = ".local";
    // Only one suffix is removed: "studio-pc.local" has 15 characters, less 6 leaves "studio-pc".
    // A name without it is returned unchanged.
    if (hostName.ends_with(localSuffix)) hostName.resize(hostName.size() - localSuffix.size());
    return hostName;
}

std::string loadOrCreateMasterPIN() {
    if (auto stored = settings().string(masterPINKey); stored && !stored->empty()) return *stored;
    std::string pin = SyncCrypto::makePIN();
    store(masterPINKey, pin);
    return pin;
}

void saveMasterPIN(const std::string& pin) { store(masterPINKey, pin); }

std::optional<std::string> loadPlayerPIN() { return settings().string(playerPINKey); }

void savePlayerPIN(const std::string& pin) { store(playerPINKey, pin); }

std::optional<std::vector<std::uint8_t>> deviceSecret(std::string_view host) {
    const auto stored = settings().string(secretKey(host));
    if (!stored) return std::nullopt;
    return Base64::decode(*stored);
}

void saveDeviceSecret(const std::vector<std::uint8_t>& secret, std::string_view host) {
    store(secretKey(host), Base64::encode(secret));
}

void forgetDeviceSecret(std::string_view host) {
    try {
        settings().remove(secretKey(host));
    } catch (const FileError&) {
    }
}

std::filesystem::path trustedDevicesURL() { return XdgFolders::dataHome() / "Cadenzio" / "trusted-devices.json"; }

std::string statusText(const SyncClientState& state) {
    using Kind = SyncClientState::Kind;
    // There is no default case, so that the compiler can warn when a new kind has no text; the
    // return after the switch serves values outside the enumeration.
    switch (state.kind) {
    case Kind::disconnected: return L("Disconnected");
    case Kind::connecting: return L("Connecting…");
    case Kind::authenticating: return L("Authenticating…");
    case Kind::connected: return L("Connected");
    case Kind::reconnecting: return L("Connection lost – trying to reconnect…");
    case Kind::authFailed: return authFailedText(state.reason);
    }
    return {};
}

} // namespace cadenzio::SyncIdentity
