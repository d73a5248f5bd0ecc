// The JACK back end under a client name of the test's own; remembers the device
// it opened last, so that a test can find its ports.
#pragma once

#include "audio/device/AudioDeviceSystem.hpp"
#include "audio/device/jack/JackDeviceSystem.hpp"
#include "audio/device/jack/JackOutputDevice.hpp"
#include "audio/support/JackTestServer.hpp"

namespace cadenzio::testing {

class TestJackSystem final : public AudioDeviceSystem {
public:
    std::vector<AudioDeviceInfo> outputDevices() override { return jack.outputDevices(); }
    std::unique_ptr<AudioDevice> open(const AudioDeviceInfo& device) override {
        auto opened = jack.open(device);
        last = dynamic_cast<JackOutputDevice*>(opened.get());
        return opened;
    }

    JackDeviceSystem jack{testClientName()};
    JackOutputDevice* last = nullptr;
};

} // namespace cadenzio::testing
