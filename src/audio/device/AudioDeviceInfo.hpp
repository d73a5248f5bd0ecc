// One output device as the device list shows it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cadenzio {

struct AudioDeviceInfo {
    /// Stable across runs, such as "jack:default" or "alsa:PCH,0"; also the device's identity.
    std::string uid;
    /// The device's name, or the UID when it has none.
    std::string name;
    /// At least 1.
    std::int64_t outputChannelCount = 0;
    /// Number of the device in this process; 0 stands for no device.
    std::uint32_t deviceID = 0;
    /// One entry per output channel, trimmed; empty where the device names none.
    std::vector<std::string> outputChannelNames;

    bool operator==(const AudioDeviceInfo&) const = default;
};

} // namespace cadenzio
