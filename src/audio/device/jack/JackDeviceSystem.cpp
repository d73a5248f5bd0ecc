#include "audio/device/jack/JackDeviceSystem.hpp"

#include "audio/device/jack/JackOutputDevice.hpp"
#include "audio/device/jack/JackServer.hpp"

#include <cstdlib>

namespace cadenzio {
namespace {

std::optional<AudioDeviceInfo> describeServer(const std::string& serverName, const std::string& clientName) {
    jack_client_t* client = JackServer::openClient(serverName, clientName);
    if (!client) return std::nullopt;
    const auto ports = JackServer::playbackPorts(client);
    AudioDeviceInfo device;
    device.uid = std::string(JackDeviceSystem::uidPrefix) + serverName;
    device.name = "JACK (" + serverName + ")";
    device.outputChannelCount = static_cast<std::int64_t>(ports.size());
    device.deviceID = AudioDeviceSystem::deviceIDForUID(device.uid);
    for (const auto& port : ports) device.outputChannelNames.push_back(JackServer::channelName(client, port));
    jack_client_close(client);
    if (device.outputChannelCount < 1) return std::nullopt;
    return device;
}

} // namespace

std::string JackDeviceSystem::defaultServerName() {
    const char* name = std::getenv("JACK_DEFAULT_SERVER");
    return name && *name ? name : "default";
}

std::vector<AudioDeviceInfo> JackDeviceSystem::outputDevices() {
    std::vector<AudioDeviceInfo> devices;
    if (auto device = describeServer(defaultServerName(), clientName_)) devices.push_back(std::move(*device));
    return devices;
}

std::unique_ptr<AudioDevice> JackDeviceSystem::open(const AudioDeviceInfo& device) {
    if (!device.uid.starts_with(uidPrefix)) return nullptr;
    return JackOutputDevice::open(device.uid.substr(uidPrefix.size()), clientName_);
}

} // namespace cadenzio
