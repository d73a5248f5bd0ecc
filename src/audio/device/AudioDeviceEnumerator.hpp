// The list of output devices the sound-card settings offer.
#pragma once

#include "audio/device/AudioDeviceInfo.hpp"

#include <vector>

namespace cadenzio::AudioDeviceEnumerator {

/// The shared device system's output devices; never fails (empty when unreadable).
std::vector<AudioDeviceInfo> outputDevices();

} // namespace cadenzio::AudioDeviceEnumerator
