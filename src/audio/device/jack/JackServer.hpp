// What the JACK back end reads of a server through a client of it: its
// playback ports and their names.
#pragma once

#include <jack/jack.h>

#include <string>
#include <vector>

namespace cadenzio::JackServer {

/// The name our clients take unless told otherwise; JACK adds a suffix when it is taken.
inline constexpr const char* defaultClientName = "Cadenzio";

/// Full names of the server's physical playback ports, in the server's order.
std::vector<std::string> playbackPorts(jack_client_t* client);

/// The port's first alias, trimmed; empty when it has none.
std::string channelName(jack_client_t* client, const std::string& portName);

} // namespace cadenzio::JackServer
