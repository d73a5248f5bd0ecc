// A sync server that Bonjour discovery found: the name shown to the user and the
// endpoint a device connects to.
#pragma once

#include "network/client/NetworkEndpoint.hpp"

#include <string>

namespace cadenzio {

struct DiscoveredHost {
    std::string name;
    NetworkEndpoint endpoint;

    /// The host's identity in lists: the name followed by the endpoint's text.
    std::string id() const { return name + endpointText(endpoint); }

    friend bool operator==(const DiscoveredHost&, const DiscoveredHost&) = default;
};

} // namespace cadenzio
