// What a device authenticates with: its device ID, and a PIN to pair with or a
// device secret from an earlier pairing to resume with (or both).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cadenzio {

struct SyncCredentials {
    std::string deviceID;
    std::optional<std::string> pin;
    std::optional<std::vector<std::uint8_t>> deviceSecret;

    friend bool operator==(const SyncCredentials&, const SyncCredentials&) = default;
};

} // namespace cadenzio
