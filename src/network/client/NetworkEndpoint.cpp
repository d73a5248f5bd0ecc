/*
 * Turns an endpoint into text; a service's domain gets its closing dot only when it lacks one.
 */
#include "network/client/NetworkEndpoint.hpp"

namespace cadenzio {

std::string endpointText(const NetworkEndpoint& endpoint) {
    if (const auto* service = std::get_if<ServiceEndpoint>(&endpoint)) {
        std::string domain = service->domain;
        if (!domain.empty() && !domain.ends_with('.')) domain += '.';
        return service->name + "." + service->type + "." + domain;
    }
    const auto& hostPort = std::get<HostPortEndpoint>(endpoint);
    // A colon in the host marks an IPv6 address, bracketed so its port stays readable.
    const bool ipv6 = hostPort.host.find(':') != std::string::npos;
    return (ipv6 ? "[" + hostPort.host + "]" : hostPort.host) + ":" + std::to_string(hostPort.port);
}

} // namespace cadenzio
