// The TCP settings of every sync connection, on the server and on devices: plain
// TCP without TLS, Nagle's algorithm off so that small messages go out at once,
// keep-alive probes that notice a vanished peer, and the time a device allows
// for connecting.
#pragma once

namespace cadenzio {

struct SyncNetworkParameters {
    /// Nagle's algorithm off.
    bool noDelay = true;
    /// Seconds without traffic before the first keep-alive probe.
    int keepAliveIdleSeconds = 5;
    /// Seconds between probes.
    int keepAliveIntervalSeconds = 2;
    /// Unanswered probes after which the connection is given up.
    int keepAliveProbeCount = 3;
    /// Seconds a device allows from opening a connection until it is established.
    double connectionTimeoutSeconds = 8;
    /// Connections are accepted from any address, not only from this computer's networks.
    bool acceptLocalOnly = false;

    static SyncNetworkParameters makeTCPParameters() { return {}; }

    /// Sets the options above on a connected TCP socket; failures are ignored,
    /// as the connection works without them.
    void applyTo(int socketDescriptor) const;
};

} // namespace cadenzio
