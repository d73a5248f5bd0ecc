// Looks up the address and port of one Bonjour service through the avahi-daemon,
// for a device that connects to a server it found by browsing. The answer comes
// once, on the resolver's own thread; destroying the resolver cancels it.
#pragma once

#include "network/client/NetworkEndpoint.hpp"
#include "network/client/NetworkError.hpp"

#include <functional>
#include <memory>
#include <variant>

namespace cadenzio {

class BonjourResolver {
public:
    /// The service's host address and port, or the error that stopped the lookup.
    using Handler = std::function<void(std::variant<HostPortEndpoint, NetworkError>)>;

    BonjourResolver(ServiceEndpoint service, Handler handler);
    ~BonjourResolver();
    BonjourResolver(const BonjourResolver&) = delete;
    BonjourResolver& operator=(const BonjourResolver&) = delete;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace cadenzio
