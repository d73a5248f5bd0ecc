/*
 * Turns the default JACK server into at most one output device, whose uid is `uidPrefix` plus the
 * server name; `open` cuts that name out again, so a device reaches the server it was listed for.
 */
#include "audio/device/jack/JackDeviceSystem.hpp"

#include "audio/device/jack/JackConnection.hpp"
#include "audio/device/jack/JackOutputDevice.hpp"
#include "audio/device/jack/JackServer.hpp"

#include <cstdlib>

namespace cadenzio {

std::string JackDeviceSystem::defaultServerName() {
    const char* name = std::getenv("JACK_DEFAULT_SERVER");
    // A variable that is set but empty counts as unset.
    return name && *name ? name : "default";
}

std::vector<AudioDeviceInfo> JackDeviceSystem::outputDevices() {
    const std::string serverName = defaultServerName();
    AudioDeviceInfo device;
    JackConnection::read(serverName, clientName_, [&](jack_client_t* client) {
        for (const auto& port : JackServer::playbackPorts(client))
            device.outputChannelNames.push_back(JackServer::channelName(client, port));
    });
    // The result of `read` can be ignored above: a server that could not be read leaves no names,
    // just like one without playback ports.
    if (device.outputChannelNames.empty()) return {};
    device.uid = std::string(uidPrefix) + serverName;
    device.name = "JACK (" + serverName + ")";
    device.outputChannelCount = static_cast<std::int64_t>(device.outputChannelNames.size());
    device.deviceID = AudioDeviceSystem::deviceIDForUID(device.uid);
    return {std::move(device)};
}

std::unique_ptr<AudioDevice> JackDeviceSystem::open(const AudioDeviceInfo& device) {
    if (!device.uid.starts_with(uidPrefix)) return nullptr;
    return JackOutputDevice::open(device.uid.substr(uidPrefix.size()), clientName_);
}

} // namespace cadenzio
