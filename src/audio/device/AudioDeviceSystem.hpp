// A source of output devices: lists them and opens one by its entry. The
// shared system lists the JACK servers first, then the ALSA hardware devices.
#pragma once

#include "audio/device/AudioDevice.hpp"
#include "audio/device/AudioDeviceInfo.hpp"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace cadenzio {

class AudioDeviceSystem {
public:
    virtual ~AudioDeviceSystem() = default;

    /// The output devices in the system's order; empty when none can be read.
    virtual std::vector<AudioDeviceInfo> outputDevices() = 0;
    /// Opens a listed device; nullptr when it is gone or cannot be opened.
    virtual std::unique_ptr<AudioDevice> open(const AudioDeviceInfo& device) = 0;

    /// JACK first, then ALSA.
    static AudioDeviceSystem& shared();

    /// The process's number for a device UID: the same UID always gets the same number, never 0.
    static std::uint32_t deviceIDForUID(std::string_view uid);
};

} // namespace cadenzio
