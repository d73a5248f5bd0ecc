/*
 * Answers a request for the device list by asking the shared system on each call.
 */
#include "audio/device/AudioDeviceEnumerator.hpp"

#include "audio/device/AudioDeviceSystem.hpp"

namespace cadenzio::AudioDeviceEnumerator {

std::vector<AudioDeviceInfo> outputDevices() { return AudioDeviceSystem::shared().outputDevices(); }

} // namespace cadenzio::AudioDeviceEnumerator
