// The device side of the sync protocol: one TCP connection at a time to a server
// (a host and port, or a Bonjour service), pairing with a PIN or resuming with a
// device secret, pings while connected, a silence and a connect time-out, and
// reconnects after 0.3, 0.6, 1.0, 2.0 and then every 3.0 s until told to stop or
// refused. It follows the transport state and keeps a replica of the show, which
// asks for the whole show once when a patch cannot be applied.
//
// Everything runs on the client's own serial queue ("Cadenzio.SyncClient"),
// and every callback is called there. Set the callbacks before the first
// connect() and leave them while the client runs.
#pragma once

#include "core/editing/ShowEdit.hpp"
#include "core/model/NetworkSettings.hpp"
#include "core/model/ShowDocument.hpp"
#include "core/sync/MeterFrame.hpp"
#include "core/sync/StageInfo.hpp"
#include "core/sync/WaveformSet.hpp"
#include "core/transport/TransportCommand.hpp"
#include "core/transport/TransportSnapshot.hpp"
#include "network/client/NetworkEndpoint.hpp"
#include "network/client/SyncCredentials.hpp"
#include "network/identity/SyncClientState.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace cadenzio {

class SyncClient {
public:
    /// Seconds on a monotonic clock; tests give one they move by hand.
    using Clock = std::function<double()>;

    /// Least time between pings while connected, in seconds.
    static constexpr double pingInterval = 2.0;
    /// Silence after which a connected link counts as lost, in seconds.
    static constexpr double deadTimeout = 6.0;
    /// Time from opening a connection to acceptance, in seconds.
    static constexpr double connectTimeout = 8.0;
    /// Reconnect delays after the first, second … fifth and every later loss in a row.
    static constexpr double backoff[] = {0.3, 0.6, 1.0, 2.0, 3.0};
    /// Period of the timer that sends pings, applies the time-outs and starts reconnects.
    static constexpr double tickInterval = 0.2;

    std::function<void(const TransportSnapshot&)> onSnapshot;
    std::function<void(const ShowDocument&)> onShowDocument;
    std::function<void(const SyncClientState&)> onStateChange;
    std::function<void(const std::vector<std::uint8_t>&)> onDeviceSecretIssued;
    std::function<void(const MeterFrame&)> onMeters;
    std::function<void(const WaveformSet&)> onWaveforms;
    std::function<void(const StageInfo&)> onStageInfo;
    /// A network problem's text for the user; none clears it.
    std::function<void(const std::optional<std::string>&)> onNetworkError;
    std::function<void(const std::string&)> onMasterName;
    std::function<void(NetworkSettings::Role)> onRole;

    /// `clientName` is sent in the hello; without one the host name is. Nothing is opened.
    SyncClient(std::optional<std::string> clientName, std::int64_t protocolVersion, Clock clock = {},
               double tickSeconds = tickInterval);
    ~SyncClient();
    SyncClient(const SyncClient&) = delete;
    SyncClient& operator=(const SyncClient&) = delete;

    std::int64_t protocolVersion() const;
    /// The state; waits for the queue, so never call it from a callback.
    SyncClientState currentState() const;

    /// Connects to the host and port; does nothing at all for port 0.
    void connect(const std::string& host, std::uint16_t port, NetworkSettings::Role role, SyncCredentials credentials);
    /// Tears down any connection and connects anew with these values.
    void connect(NetworkEndpoint endpoint, NetworkSettings::Role role, SyncCredentials credentials);
    /// Stops connecting and drops the connection.
    void disconnect();
    /// Sends the command while connected; otherwise it is dropped.
    void send(const TransportCommand& command);
    /// Sends the edit while connected; otherwise it is dropped.
    void send(const ShowEdit& edit);
    /// Asks the server for the whole show while connected.
    void requestShow();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace cadenzio
