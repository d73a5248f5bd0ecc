// The computer's side of the remote-control protocol: listens on a TCP port,
// optionally announces itself with Bonjour, keeps one session per connected
// device, passes the commands and edits of authenticated devices to its owner,
// and sends every authenticated device the transport state, the show (a
// snapshot, then patches), meters, waveforms and stage information. A watchdog
// drops devices that stay silent or do not finish the handshake in time.
//
// Everything the server does with its devices runs on its own serial queue
// ("Cadenzio.SyncServer"), and the callbacks are called there, except the final
// client count of zero at stop(), which comes on the caller's thread. Set the
// callbacks before start() and leave them while the server runs.
#pragma once

#include "core/editing/ShowEdit.hpp"
#include "core/model/ShowDocument.hpp"
#include "core/sync/MeterFrame.hpp"
#include "core/sync/StageInfo.hpp"
#include "core/sync/WaveformSet.hpp"
#include "core/transport/TransportCommand.hpp"
#include "core/transport/TransportSnapshot.hpp"
#include "network/pairing/SyncServerSecurity.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace cadenzio {

/// Time limits and the bounds that keep a device from exhausting the computer.
struct SyncServerLimits {
    /// Longest silence allowed to an authenticated device, in seconds.
    double idleTimeout = 8;
    /// Longest time from acceptance that a device may stay unauthenticated, in seconds.
    double handshakeTimeout = 10;
    /// Period of the watchdog that applies the two limits above, in seconds.
    double watchdogInterval = 1;
    /// Time a refusing reply gets to go out before the connection is closed, in seconds.
    double closeDelay = 0.2;
    /// Connections still in the handshake, from all hosts together; more are closed at once.
    std::size_t maxHandshakingConnections = 64;
    /// Connections still in the handshake from one host.
    std::size_t maxHandshakingConnectionsPerHost = 8;
    /// Longest frame a device may send before it is authenticated, in bytes.
    std::uint32_t maxHandshakeFrameLength = 64 * 1024;
    /// Bytes waiting to be sent to one device; a device that lets more pile up
    /// is dropped. A single message larger than this still goes to a device
    /// whose queue is empty.
    std::size_t maxQueuedBytesPerDevice = 32 * 1024 * 1024;
};

class SyncServer {
public:
    using Limits = SyncServerLimits;

    std::function<void(const TransportCommand&)> onCommand;
    std::function<void(const ShowEdit&)> onEdit;
    /// Called on the caller's thread by broadcastSnapshot() and on the server's
    /// queue right after a device authenticates: it must be safe on any thread.
    std::function<TransportSnapshot()> snapshotProvider;
    /// The number of authenticated devices, after every change and every removal.
    std::function<void(std::int64_t)> onClientCountChanged;
    /// A wrong PIN was the last one its PIN takes: pairing with that PIN has
    /// stopped (SyncServerSecurity::isPairingStopped).
    std::function<void()> onPairingStopped;

    /// Starts nothing. `port` 0 takes any free port when started (see listeningPort()).
    SyncServer(std::uint16_t port, std::shared_ptr<SyncServerSecurity> security, bool advertiseBonjour,
               std::int64_t protocolVersion, Limits limits = {});
    /// Stops the server if it runs (without the final client-count callback).
    ~SyncServer();
    SyncServer(const SyncServer&) = delete;
    SyncServer& operator=(const SyncServer&) = delete;

    /// Listens on the port and, when advertising, announces the service under the
    /// name and DNS-SD type. Does nothing while running. Throws SyncNetworkError.
    void start(const std::string& serviceName, const std::string& serviceType);
    /// Stops listening and drops every device, then reports a client count of 0.
    /// The show's revision and the latest waveforms and stage information are kept
    /// for a later start(). Not to be called from a callback.
    void stop();

    /// Sends the provider's snapshot to the authenticated devices when it differs
    /// from the one sent last. Returns at once.
    void broadcastSnapshot();
    /// Numbers the document and sends the patch from the previous one (none for
    /// the first document or one without a change a patch carries). Returns at once.
    void publish(const ShowDocument& document);
    /// Sends the frame, rounded to thousandths, when it differs from the last one. Returns at once.
    void publish(const MeterFrame& meters);
    /// Sends the set and keeps it for devices that join later. Returns at once.
    void publish(const WaveformSet& waveforms);
    /// Sends the stage information and keeps it for devices that join later. Returns at once.
    void publish(const StageInfo& stage);

    /// Devices whose handshake has ended in acceptance. Not to be called from a callback.
    std::int64_t authenticatedClientCount() const;

    const std::shared_ptr<SyncServerSecurity>& security() const;
    std::uint16_t port() const;
    std::int64_t protocolVersion() const;
    /// The port the server listens on while running (the chosen one when `port`
    /// was 0); 0 while stopped.
    std::uint16_t listeningPort() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace cadenzio
