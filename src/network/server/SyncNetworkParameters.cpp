/*
 * Writes the TCP settings to a socket through its descriptor. With the default values a peer that
 * vanishes from an idle connection is noticed after about 5 + 3 × 2 = 11 seconds.
 */
#include "network/server/SyncNetworkParameters.hpp"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace cadenzio {
namespace {

void setOption(int socketDescriptor, int level, int name, int value) {
    ::setsockopt(socketDescriptor, level, name, &value, sizeof value);
}

} // namespace

void SyncNetworkParameters::applyTo(int socketDescriptor) const {
    setOption(socketDescriptor, IPPROTO_TCP, TCP_NODELAY, noDelay ? 1 : 0);
    // Turns the probes on; the three timings below have no effect without it.
    setOption(socketDescriptor, SOL_SOCKET, SO_KEEPALIVE, 1);
    setOption(socketDescriptor, IPPROTO_TCP, TCP_KEEPIDLE, keepAliveIdleSeconds);
    setOption(socketDescriptor, IPPROTO_TCP, TCP_KEEPINTVL, keepAliveIntervalSeconds);
    setOption(socketDescriptor, IPPROTO_TCP, TCP_KEEPCNT, keepAliveProbeCount);
}

} // namespace cadenzio
