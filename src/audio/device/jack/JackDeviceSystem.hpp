// Lists the JACK server that clients reach by default as an output device
// ("jack:<server>"), with its playback ports as channels, named by their first
// port alias. It is listed only while it runs. The server is read through the
// process's open client of it; a client is opened to read it only while none is.
#pragma once

#include "audio/device/AudioDeviceSystem.hpp"
#include "audio/device/jack/JackServer.hpp"

#include <string>

namespace cadenzio {

class JackDeviceSystem final : public AudioDeviceSystem {
public:
    static constexpr std::string_view uidPrefix = "jack:";

    /// Our clients on the server take this name.
    explicit JackDeviceSystem(std::string clientName = JackServer::defaultClientName)
        : clientName_(std::move(clientName)) {}

    std::vector<AudioDeviceInfo> outputDevices() override;
    std::unique_ptr<AudioDevice> open(const AudioDeviceInfo& device) override;

    /// The server a client reaches without naming one: $JACK_DEFAULT_SERVER, else "default".
    static std::string defaultServerName();

private:
    std::string clientName_;
};

} // namespace cadenzio
