// What the JACK back end asks of a server: a client connection without
// starting a server, and its playback ports.
#pragma once

#include <jack/jack.h>

#include <string>
#include <vector>

namespace cadenzio::JackServer {

/// The name our clients take unless told otherwise; JACK adds a suffix when it is taken.
inline constexpr const char* defaultClientName = "Cadenzio";

/// A client of the named server, or nullptr when the server does not answer.
jack_client_t* openClient(const std::string& serverName, const std::string& clientName);

/// Full names of the server's physical playback ports, in the server's order.
std::vector<std::string> playbackPorts(jack_client_t* client);

/// The port's first alias, trimmed; empty when it has none.
std::string channelName(jack_client_t* client, const std::string& portName);

} // namespace cadenzio::JackServer
