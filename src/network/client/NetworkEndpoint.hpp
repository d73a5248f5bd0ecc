// Where a device connects to a sync server: a host (a name or a numeric address)
// and a port, or a Bonjour service named by its service name, type and domain.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace cadenzio {

struct HostPortEndpoint {
    std::string host;
    std::uint16_t port = 0;
    friend bool operator==(const HostPortEndpoint&, const HostPortEndpoint&) = default;
};

struct ServiceEndpoint {
    std::string name;
    std::string type;
    std::string domain;
    friend bool operator==(const ServiceEndpoint&, const ServiceEndpoint&) = default;
};

using NetworkEndpoint = std::variant<HostPortEndpoint, ServiceEndpoint>;

/// The endpoint as text: "192.168.1.20:9002", "[fe80::1]:9002", or
/// "Studio._cadenzioorvo._tcp.local." for a service.
std::string endpointText(const NetworkEndpoint& endpoint);

} // namespace cadenzio
