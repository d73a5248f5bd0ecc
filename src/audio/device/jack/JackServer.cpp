/*
 * Asks a server, through a client, for its playback ports and for a readable name for each.
 */
#include "audio/device/jack/JackServer.hpp"

namespace cadenzio::JackServer {
namespace {

std::string trimmed(std::string text) {
    constexpr const char* blanks = " \t\r\n\v\f";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    // The end is cut first, so `first` remains a valid index; a non-blank character is known to
    // exist here.
    text.erase(text.find_last_not_of(blanks) + 1);
    return text.substr(first);
}

} // namespace

std::vector<std::string> playbackPorts(jack_client_t* client) {
    std::vector<std::string> names;
    // Playback ports receive audio from clients, so to JACK they are inputs. Null means that none
    // matched.
    const char** ports = jack_get_ports(client, nullptr, JACK_DEFAULT_AUDIO_TYPE, JackPortIsPhysical | JackPortIsInput);
    if (!ports) return names;
    for (const char** port = ports; *port; ++port) names.emplace_back(*port);
    jack_free(ports);
    return names;
}

std::string channelName(jack_client_t* client, const std::string& portName) {
    jack_port_t* port = jack_port_by_name(client, portName.c_str());
    if (!port) return {};
    const auto size = static_cast<std::size_t>(jack_port_name_size());
    // libjack may fill in two aliases, so both need room although only the first is used.
    std::vector<char> first(size + 1, '\0'), second(size + 1, '\0');
    char* aliases[2] = {first.data(), second.data()};
    if (jack_port_get_aliases(port, aliases) < 1) return {};
    return trimmed(first.data());
}

} // namespace cadenzio::JackServer
