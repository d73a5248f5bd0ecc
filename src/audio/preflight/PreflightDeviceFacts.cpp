/*
 * Copies the state of the selected output device and the load figures into the pre-show check's
 * environment. The device fields are looked up by UID in a fresh device list, while the
 * performance figures are filled in even without a selected device.
 */
#include "audio/preflight/PreflightDeviceFacts.hpp"

#include "core/preflight/ProcessMemory.hpp"

#include <algorithm>

namespace cadenzio::PreflightDeviceFacts {

void fill(PreflightEnvironment& environment, const AudioOutputEngine& output, double audioPeak) {
    const std::optional<std::string>& uid = output.selectedDeviceUID();
    // Cleared first, so that nothing from an earlier fill remains when no device is selected or a
    // value cannot be read.
    environment.audioDeviceName.reset();
    environment.audioDeviceChannelCount.reset();
    environment.audioDeviceRunning = false;
    environment.audioDeviceSampleRate.reset();
    if (uid) {
        const std::vector<AudioDeviceInfo> devices = output.listDevices();
        const auto listed = std::find_if(devices.begin(), devices.end(),
                                         [&uid](const AudioDeviceInfo& device) { return device.uid == *uid; });
        const bool isListed = listed != devices.end();
        environment.audioDeviceName = isListed ? listed->name : *uid;
        if (isListed) environment.audioDeviceChannelCount = listed->outputChannelCount;
        environment.audioDeviceRunning = isListed && output.isRunning() && !output.deviceLost();
        // This depends on the device not being lost, not on its being listed, so a rate can be
        // present without a channel count.
        if (!output.deviceLost()) environment.audioDeviceSampleRate = output.readDeviceSampleRate();
    }
    environment.performance = PreflightPerformance{
        audioPeak,
        output.dropoutCount(),
        ProcessMemory::fraction().value_or(0),
        static_cast<std::int64_t>(output.effectiveBufferFrameSize()),
    };
}

} // namespace cadenzio::PreflightDeviceFacts
