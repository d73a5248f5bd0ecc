// What a device running the sync protocol keeps about itself in its settings:
// its device ID, a master PIN, a player PIN and the device secret each server
// issued to it; where its trusted-device file lives; the name a computer
// announces its server under; and the user-facing line for a client state.
// Settings that cannot be written stay set for the rest of the process.
#pragma once

#include "network/identity/SyncClientState.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cadenzio::SyncIdentity {

inline constexpr std::string_view deviceIDKey = "Cadenzio.deviceID";
inline constexpr std::string_view masterPINKey = "Cadenzio.masterPIN";
inline constexpr std::string_view playerPINKey = "Cadenzio.playerPIN";
/// Followed by the host text exactly as given.
inline constexpr std::string_view deviceSecretKeyPrefix = "Cadenzio.deviceSecret.";

/// The stored device ID; a new random UUID is made and stored when none is.
std::string deviceID();

/// The computer's name for Bonjour: the name its user gave it, else the host name
/// without a trailing ".local".
std::string bonjourServiceName();
/// The same rule over given names.
std::string bonjourServiceName(const std::optional<std::string>& localizedName, std::string hostName);

/// The stored master PIN; a new six-digit one is made and stored when none (or an empty one) is.
std::string loadOrCreateMasterPIN();
void saveMasterPIN(const std::string& pin);
/// The stored player PIN, if any; nothing is made.
std::optional<std::string> loadPlayerPIN();
void savePlayerPIN(const std::string& pin);

std::optional<std::vector<std::uint8_t>> deviceSecret(std::string_view host);
void saveDeviceSecret(const std::vector<std::uint8_t>& secret, std::string_view host);
void forgetDeviceSecret(std::string_view host);

/// "trusted-devices.json" in the folder "Cadenzio" of the user's data folder.
std::filesystem::path trustedDevicesURL();

/// The state's line for the user, in the current language.
std::string statusText(const SyncClientState& state);

} // namespace cadenzio::SyncIdentity
