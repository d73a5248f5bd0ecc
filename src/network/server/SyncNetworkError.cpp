/*
 * Builds the listener's error, with text such as "port 7000 could not be opened (Address already
 * in use)".
 */
#include "network/server/SyncNetworkError.hpp"

#include "core/text/Format.hpp"

namespace cadenzio {

SyncNetworkError SyncNetworkError::listenerFailed(std::uint16_t port, const std::string& reason) {
    return SyncNetworkError(Kind::listenerFailed, format("port %u could not be opened (%@)", {port, reason}));
}

} // namespace cadenzio
