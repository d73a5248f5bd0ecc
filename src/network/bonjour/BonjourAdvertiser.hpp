// Makes listeners that the show edition's devices find by browsing for its
// Bonjour service type.
#pragma once

#include "network/bonjour/BonjourListener.hpp"

#include <cstdint>
#include <memory>
#include <string>

namespace cadenzio {

struct BonjourAdvertiser {
    /// A listener on the port for the service name, of the type
    /// CadenzioConstants::bonjourServiceType, with no TXT record; unstarted and
    /// without a handler. None when the port cannot be opened.
    static std::unique_ptr<BonjourListener> makeListener(std::uint16_t port, const std::string& name);
};

} // namespace cadenzio
