/*
 * Builds errors that keep the raw number beside a text looked up at once, from the system or from
 * Avahi.
 */
#include "network/client/NetworkError.hpp"

#include "network/io/TcpListenerSocket.hpp"

#include <avahi-common/error.h>

namespace cadenzio {

NetworkError NetworkError::posix(int errorNumber) { return {Domain::posix, errorNumber, systemErrorText(errorNumber)}; }

NetworkError NetworkError::serviceDiscovery(int avahiError) {
    return {Domain::serviceDiscovery, avahiError, avahi_strerror(avahiError)};
}

} // namespace cadenzio
