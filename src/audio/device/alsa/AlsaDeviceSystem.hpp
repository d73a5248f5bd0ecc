// Lists the playback devices of the sound cards as output devices
// ("alsa:<card id>,<device>"), opened directly as "hw:CARD=<id>,DEV=<device>".
#pragma once

#include "audio/device/AudioDeviceSystem.hpp"

#include <map>
#include <mutex>
#include <string>

namespace cadenzio {

class AlsaDeviceSystem final : public AudioDeviceSystem {
public:
    static constexpr std::string_view uidPrefix = "alsa:";

    std::vector<AudioDeviceInfo> outputDevices() override;
    std::unique_ptr<AudioDevice> open(const AudioDeviceInfo& device) override;

private:
    /// A device that is busy (held by us or another program) keeps the entry it had when it was free.
    std::mutex mutex_;
    std::map<std::string, AudioDeviceInfo> lastSeen_;
};

} // namespace cadenzio
