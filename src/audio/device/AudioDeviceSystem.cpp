/*
 * Joins the JACK and ALSA back ends into one device source and hands out device numbers for the
 * process. Listing appends the ALSA entries to the JACK ones; opening picks the back end by the
 * UID's prefix alone, so a UID without the JACK prefix goes to ALSA.
 */
#include "audio/device/AudioDeviceSystem.hpp"

#include "audio/device/alsa/AlsaDeviceSystem.hpp"
#include "audio/device/jack/JackDeviceSystem.hpp"

#include <map>
#include <mutex>
#include <string>

namespace cadenzio {
namespace {

/// The JACK servers first, then the sound cards.
class SharedDeviceSystem final : public AudioDeviceSystem {
public:
    std::vector<AudioDeviceInfo> outputDevices() override {
        auto devices = jack_.outputDevices();
        for (auto& device : alsa_.outputDevices()) devices.push_back(std::move(device));
        return devices;
    }

    std::unique_ptr<AudioDevice> open(const AudioDeviceInfo& device) override {
        if (device.uid.starts_with(JackDeviceSystem::uidPrefix)) return jack_.open(device);
        return alsa_.open(device);
    }

private:
    JackDeviceSystem jack_;
    AlsaDeviceSystem alsa_;
};

} // namespace

AudioDeviceSystem& AudioDeviceSystem::shared() {
    static SharedDeviceSystem system;
    return system;
}

std::uint32_t AudioDeviceSystem::deviceIDForUID(std::string_view uid) {
    static std::mutex mutex;
    static std::map<std::string, std::uint32_t, std::less<>> numbers;
    std::lock_guard guard(mutex);
    if (const auto known = numbers.find(uid); known != numbers.end()) return known->second;
    // Entries are never erased, so size + 1 is always unused: the first UID gets 1, the second 2,
    // and 0 stays free.
    const auto number = static_cast<std::uint32_t>(numbers.size() + 1);
    numbers.emplace(std::string(uid), number);
    return number;
}

} // namespace cadenzio
