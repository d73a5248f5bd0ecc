// The Bonjour service type and default port of the protocol flavour this
// process speaks: the show edition's until useOrvo() switches to this edition's
// for the rest of the process. Read when a browse starts or an endpoint is made.
#pragma once

#include <cstdint>
#include <string>

namespace cadenzio::SyncFlavor {

std::string serviceType();
void setServiceType(std::string type);
std::uint16_t defaultPort();
void setDefaultPort(std::uint16_t port);
/// Switches both values to this edition's service type and port.
void useOrvo();

} // namespace cadenzio::SyncFlavor
