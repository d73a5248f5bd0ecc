/*
 * Drives one connection to a sync server through name lookup, TCP connect, hello and challenge to
 * the connected state, and starts over after a loss. Calls that change something are posted to the
 * serial queue, where Impl keeps its state without locks. Network steps remember the generation
 * they began in and tearDown() raises it, so a late completion returns without touching the next
 * connection. Failures on the way end in loss(), which only schedules; tick() later opens the next
 * attempt. Once disconnect() or a final refusal clears wantsConnection, neither open() nor loss()
 * does anything.
 */
#include "network/client/SyncClient.hpp"

#include "core/product/CadenzioConstants.hpp"
#include "core/replication/ShowReplica.hpp"
#include "core/sync/SyncAuth.hpp"
#include "core/sync/SyncAuthResult.hpp"
#include "core/sync/SyncChallenge.hpp"
#include "core/sync/SyncCodec.hpp"
#include "core/sync/SyncFrameDecoder.hpp"
#include "core/sync/SyncFraming.hpp"
#include "core/sync/SyncHello.hpp"
#include "network/bonjour/BonjourDiscovery.hpp"
#include "network/bonjour/BonjourResolver.hpp"
#include "network/identity/HostNames.hpp"
#include "network/io/SerialQueue.hpp"
#include "network/pairing/SyncCrypto.hpp"
#include "network/server/SyncNetworkParameters.hpp"

#include <asio/connect.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>
#include <asio/write.hpp>

#include <algorithm>
#include <chrono>
#include <deque>
#include <limits>

namespace cadenzio {
namespace {

using asio::ip::tcp;
using Role = NetworkSettings::Role;
using Frame = std::shared_ptr<const std::vector<std::uint8_t>>;

constexpr std::size_t kReadChunkBytes = 65536;

// Readings are only compared with one another, so the clock's starting point does not matter, and
// a change of the wall clock triggers no time-out.
double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

/// A failure of the system as the discovery's texts know it; other failures (a
/// host name that does not resolve) are described by Asio.
NetworkError networkError(const asio::error_code& error) {
    if (error.category() == asio::system_category()) return NetworkError::posix(error.value());
    return {NetworkError::Domain::other, error.value(), error.message()};
}

} // namespace

struct SyncClient::Impl {
    // lastReceived and connectStarted call now(), which reads the clock member. This works because
    // clock is declared, and so initialised, before them.
    Impl(SyncClient& owner, std::optional<std::string> clientName, std::int64_t protocolVersion, Clock clock,
         double tickSeconds)
        : owner(owner), clock(clock ? std::move(clock) : Clock(&steadySeconds)), tickSeconds(tickSeconds),
          protocolVersion(protocolVersion), clientName(std::move(clientName)), lastReceived(now()),
          connectStarted(now()) {}

    // Everything below runs on the queue.

    double now() const { return clock(); }

    // An equal state is not reported again: after loss() has set reconnecting(2), the open(false)
    // that follows sets the same state and stays silent.
    void setState(SyncClientState next) {
        if (next == state) return;
        state = std::move(next);
        if (owner.onStateChange) owner.onStateChange(state);
    }

    void reportNetworkError(const std::optional<NetworkError>& error) {
        if (owner.onNetworkError)
            owner.onNetworkError(error ? std::optional(BonjourDiscovery::describe(*error)) : std::nullopt);
    }

    void startTimer() {
        timer.emplace(queue.context(), std::chrono::steady_clock::now());
        armTimer();
    }

    void armTimer() {
        // The deadline counts from the previous one and not from the present, so the time tick()
        // takes does not stretch the period: with 0.2 s the deadlines lie 0.2, 0.4 and 0.6 s after
        // the start.
        timer->expires_at(timer->expiry() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                std::chrono::duration<double>(tickSeconds)));
        timer->async_wait([this, current = &*timer](asio::error_code error) {
            // Resetting the timer cancels the wait, which then completes with an error and ends
            // the chain.
            if (error || !timer || &*timer != current) return;
            tick();
            if (timer && &*timer == current) armTimer();
        });
    }

    void stopTimer() { timer.reset(); }

    // Drops what belongs to one connection; it may be called when nothing is open. Closing the
    // socket makes pending operations complete with an error, and their handlers must find a
    // different generation, or they would report a loss for a connection given up on purpose. The
    // endpoint, the credentials and the attempt count stay, since the next open() needs them.
    void tearDown() {
        ++generation;
        asio::error_code ignored;
        if (socket) socket->close(ignored);
        socket.reset();
        resolver.reset();
        bonjour.reset();
        outgoing.clear();
        writing = false;
        // A half-received frame or an old replica must not be continued with bytes and patches
        // from the next connection.
        decoder = SyncFrameDecoder();
        pendingNonce.reset();
        replica = ShowReplica();
        resyncRequested = false;
    }

    void open(bool first) {
        if (!wantsConnection) return;
        tearDown();
        // Read after tearDown(), which has just raised it; a tag taken earlier would make the
        // following steps look outdated at once.
        const std::uint64_t tag = generation;
        // Set once per attempt, so the connect time-out covers the lookup, the TCP connection and
        // the authentication together.
        connectStarted = lastReceived = now();
        // An empty value tells tick() that an attempt is running. Left set, it would make tick()
        // open a new connection at each tick.
        nextReconnectAt.reset();
        setState(first ? SyncClientState::connecting() : SyncClientState::reconnecting(attempt));
        if (const auto* hostPort = std::get_if<HostPortEndpoint>(&endpoint)) return connectTo(*hostPort, tag);
        bonjour = std::make_unique<BonjourResolver>(std::get<ServiceEndpoint>(endpoint),
                                                    [this, tag](std::variant<HostPortEndpoint, NetworkError> result) {
                                                        // The result is handled on the queue, where the
                                                        // generation may be read. The connection can be
                                                        // dropped between the post and its turn, hence the
                                                        // check inside the task.
                                                        queue.post([this, tag, result = std::move(result)] {
                                                            if (tag != generation) return;
                                                            if (const auto* error = std::get_if<NetworkError>(&result))
                                                                return failed(*error);
                                                            connectTo(std::get<HostPortEndpoint>(result), tag);
                                                        });
                                                    });
    }

    void connectTo(const HostPortEndpoint& target, std::uint64_t tag) {
        socket.emplace(queue.context());
        resolver.emplace(queue.context());
        resolver->async_resolve(
            target.host, std::to_string(target.port),
            [this, tag](asio::error_code error, tcp::resolver::results_type results) {
                if (tag != generation) return;
                if (error) return failed(networkError(error));
                // A host name can resolve to several addresses; Asio tries them in turn, and the
                // handler gets an error only when none of them accepts.
                asio::async_connect(*socket, results, [this, tag](asio::error_code connectError, const tcp::endpoint&) {
                    if (tag != generation) return;
                    if (connectError) return failed(networkError(connectError));
                    ready(tag);
                });
            });
    }

    // The text goes out before the state changes to reconnecting, and it stands until ready()
    // clears it on the next TCP connection.
    void failed(const NetworkError& error) {
        reportNetworkError(error);
        loss();
    }

    // A TCP connection alone does not count as connected: that state comes only in handle(), when
    // the server accepts the authentication.
    void ready(std::uint64_t tag) {
        reportNetworkError(std::nullopt);
        SyncNetworkParameters::makeTCPParameters().applyTo(socket->native_handle());
        sendHello();
        receive(tag);
    }

    void sendHello() {
        // Looked up once and kept, so later reconnects send the same name.
        if (!clientName) clientName = HostNames::hostName();
        std::vector<std::uint8_t> hello;
        try {
            hello = SyncCodec::encode(SyncHello{protocolVersion, *clientName, role});
        } catch (const JsonEncodingError&) {
            // Nothing is sent and the state does not move on, so the connect time-out in tick()
            // ends this attempt.
            return;
        }
        setState(SyncClientState::authenticating());
        send(SyncEnvelope{SyncMessageKind::hello, ByteData{std::move(hello)}});
    }

    // Each completion starts the next read, so only one read at a time uses readBuffer. A read can
    // end anywhere within a frame, which is why the bytes pass through the decoder and may yield
    // no frame or several.
    void receive(std::uint64_t tag) {
        socket->async_read_some(asio::buffer(readBuffer), [this, tag](asio::error_code error, std::size_t count) {
            if (tag != generation) return;
            if (count > 0) {
                // Bytes of any kind count as a sign of life, so pongs keep the link up although
                // handlePacket() passes over them.
                lastReceived = now();
                const auto frames = decoder.append(std::span(readBuffer.data(), count));
                if (!frames) return loss();
                for (const auto& frame : *frames) {
                    handlePacket(frame);
                    // Handling a frame can tear the connection down, as a refusal does; the rest
                    // of the batch then belongs to a connection that is gone.
                    if (tag != generation) return;
                }
            }
            // Checked after the bytes, so that data delivered together with an error is still
            // handled.
            if (error) return loss(); // the end of the stream included
            receive(tag);
        });
    }

    // Only queues the frame when a write is in progress; the completion in writeNext() picks it
    // up. Without a socket, or when the envelope cannot be encoded, the message is dropped.
    void send(const SyncEnvelope& envelope) {
        if (!socket) return;
        Frame frame;
        try {
            frame = std::make_shared<const std::vector<std::uint8_t>>(SyncCodec::frame(envelope));
        } catch (const std::exception&) {
            return;
        }
        outgoing.push_back(std::move(frame));
        if (!writing) writeNext();
    }

    // Writes one frame at a time, because async_write may need several partial writes and two
    // running at once could mix their bytes. The handler holds the frame too: tearDown() can clear
    // the deque during a write, and the buffer has to outlive that write.
    void writeNext() {
        writing = true;
        const Frame frame = outgoing.front();
        asio::async_write(*socket, asio::buffer(*frame),
                          [this, frame, tag = generation](asio::error_code, std::size_t) {
                              // After a teardown the deque may already hold frames of the next
                              // connection, and popping here would lose one of them.
                              if (tag != generation) return;
                              outgoing.pop_front();
                              if (outgoing.empty())
                                  writing = false;
                              else
                                  writeNext();
                          });
    }

    // An envelope or payload that cannot be decoded is skipped and the connection stays open; only
    // a failure of the frame decoder in receive() counts as a loss.
    void handlePacket(const std::vector<std::uint8_t>& frame) {
        SyncEnvelope envelope;
        try {
            envelope = SyncCodec::envelope(frame);
        } catch (const JsonDecodingError&) {
            return;
        }
        switch (envelope.kind) {
        case SyncMessageKind::challenge:
            if (const auto challenge = SyncCodec::decodedPayload<SyncChallenge>(envelope)) answer(*challenge);
            return;
        case SyncMessageKind::authResult:
            if (const auto result = SyncCodec::decodedPayload<SyncAuthResult>(envelope)) handle(*result);
            return;
        case SyncMessageKind::stateSnapshot:
        // Both kinds are decoded as the same record, so a delta needs no earlier snapshot here.
        case SyncMessageKind::stateDelta:
            if (const auto snapshot = SyncCodec::decodedPayload<TransportSnapshot>(envelope);
                snapshot && owner.onSnapshot)
                owner.onSnapshot(*snapshot);
            return;
        case SyncMessageKind::showSnapshot:
            if (auto snapshot = SyncCodec::decodedPayload<ShowSnapshot>(envelope)) {
                replica.receive(std::move(*snapshot));
                resyncRequested = false;
                if (owner.onShowDocument && replica.document()) owner.onShowDocument(*replica.document());
            }
            return;
        case SyncMessageKind::showPatch:
            if (const auto patch = SyncCodec::decodedPayload<ShowPatch>(envelope)) follow(*patch);
            return;
        case SyncMessageKind::meters:
            if (const auto meters = SyncCodec::decodedPayload<MeterFrame>(envelope); meters && owner.onMeters)
                owner.onMeters(*meters);
            return;
        case SyncMessageKind::waveforms:
            if (const auto set = SyncCodec::decodedPayload<WaveformSet>(envelope); set && owner.onWaveforms)
                owner.onWaveforms(*set);
            return;
        case SyncMessageKind::stageInfo:
            if (const auto stage = SyncCodec::decodedPayload<StageInfo>(envelope); stage && owner.onStageInfo)
                owner.onStageInfo(*stage);
            return;
        default: return; // what a server does not send, and its pongs and errors
        }
    }

    void follow(const ShowPatch& patch) {
        switch (replica.receive(patch)) {
        case ShowReplica::PatchResult::applied:
            // The owner gets the whole document after a patch, not just the change.
            if (owner.onShowDocument && replica.document()) owner.onShowDocument(*replica.document());
            return;
        case ShowReplica::PatchResult::ignored: return;
        case ShowReplica::PatchResult::needsResync:
            // One request at a time: the next snapshot or a new connection allows another.
            if (resyncRequested) return;
            resyncRequested = true;
            send(SyncEnvelope{SyncMessageKind::showManifest, {}});
            return;
        }
    }

    // A device secret wins over the PIN. The auth message carries the device ID, the method and a
    // proof computed from the secret or PIN, the device ID and the nonce. The nonce is kept
    // because handle() needs it again to open a sealed secret.
    void answer(const SyncChallenge& challenge) {
        pendingNonce = challenge.nonce.bytes;
        SyncAuth auth;
        auth.deviceID = credentials.deviceID;
        if (credentials.deviceSecret) {
            auth.method = SyncAuthMethod::resume;
            auth.proof.bytes = SyncCrypto::proof(*credentials.deviceSecret, credentials.deviceID, *pendingNonce);
        } else if (!credentials.pin) {
            // With neither a secret nor a PIN another attempt would end here again, so
            // reconnecting is switched off.
            wantsConnection = false;
            setState(SyncClientState::authFailed("PIN required"));
            tearDown();
            return;
        } else {
            auth.method = SyncAuthMethod::pin;
            auth.proof.bytes =
                SyncCrypto::proof(SyncCrypto::pinBytes(*credentials.pin), credentials.deviceID, *pendingNonce);
        }
        try {
            send(SyncEnvelope{SyncMessageKind::auth, ByteData{SyncCodec::encode(auth)}});
        } catch (const JsonEncodingError&) {
        }
    }

    // A refusal is final unless both a secret and a PIN are at hand. In that case the secret is
    // dropped and a new connection opened, where answer() turns to the PIN. A second refusal in a
    // row finds no secret and ends in authFailed, so the retry cannot loop.
    void handle(const SyncAuthResult& result) {
        if (!result.accepted) {
            if (credentials.deviceSecret && credentials.pin) {
                // The server no longer knows the secret: pair again with the PIN at once.
                credentials.deviceSecret.reset();
                tearDown();
                attempt = 0;
                open(false);
                return;
            }
            wantsConnection = false;
            stopTimer();
            tearDown();
            setState(SyncClientState::authFailed(result.reason.value_or("Rejected")));
            return;
        }
        // The sealed secret is opened with the PIN and the nonce of this connection's challenge.
        // Kept in the credentials, it lets later reconnects resume without the owner passing it in
        // again.
        if (result.sealedDeviceSecret && pendingNonce && credentials.pin) {
            if (auto secret = SyncCrypto::open(result.sealedDeviceSecret->bytes, *credentials.pin, *pendingNonce)) {
                credentials.deviceSecret = *secret;
                if (owner.onDeviceSecretIssued) owner.onDeviceSecretIssued(*secret);
            }
        }
        // Acceptance, not a mere TCP connection, resets the count, so a server that connects but
        // does not complete the authentication still meets growing delays.
        attempt = 0;
        lastReceived = now();
        setState(SyncClientState::connected());
        if (result.masterName && owner.onMasterName) owner.onMasterName(*result.masterName);
        if (owner.onRole) owner.onRole(result.assignedRole);
    }

    void tick() {
        if (!wantsConnection) return;
        // The reconnecting state stands both for waiting and for an attempt in progress.
        // nextReconnectAt tells them apart, so it is looked at before the state.
        if (nextReconnectAt) {
            // A due attempt waits for the next tick: with ticks at 1.2 and 1.4 s, a loss at 1.05 s
            // is due at 1.35 s and opens at 1.4 s.
            if (now() >= *nextReconnectAt) open(false);
            return;
        }
        using Kind = SyncClientState::Kind;
        switch (state.kind) {
        case Kind::connecting:
        case Kind::authenticating:
        case Kind::reconnecting:
            if (now() - connectStarted > connectTimeout) loss();
            return;
        case Kind::connected:
            if (now() - lastReceived > deadTimeout) return loss();
            // lastPingSent starts at minus infinity, so the first connected tick sends a ping at
            // once. With 2.0 s between pings and 6.0 s of allowed silence, one late answer does
            // not cost the connection.
            if (now() - lastPingSent >= pingInterval) {
                lastPingSent = now();
                send(SyncEnvelope{SyncMessageKind::ping, {}});
            }
            return;
        case Kind::disconnected:
        case Kind::authFailed: return;
        }
    }

    // Schedules the next attempt and leaves opening it to tick(). The guard keeps a stopped or
    // refused client from coming back to life.
    void loss() {
        if (!wantsConnection || state.kind == SyncClientState::Kind::authFailed) return;
        tearDown();
        ++attempt;
        // attempt is at least 1 here and is capped at the five delays: attempt 1 reads backoff[0],
        // 0.3 s; attempt 4 reads backoff[3], 2.0 s; attempt 9 gives step 5 and reads backoff[4],
        // 3.0 s.
        const auto step = static_cast<std::size_t>(std::min<std::int64_t>(attempt, std::size(backoff)));
        nextReconnectAt = now() + backoff[step - 1];
        setState(SyncClientState::reconnecting(attempt));
    }

    SyncClient& owner;
    const Clock clock;
    const double tickSeconds;
    const std::int64_t protocolVersion;

    // Declared before the objects that use its context, so that it goes last.
    SerialQueue queue{"Cadenzio.SyncClient"};

    std::optional<tcp::socket> socket;
    std::optional<tcp::resolver> resolver;
    std::unique_ptr<BonjourResolver> bonjour;
    // While writing is true, the front element is the frame being written; it is removed only when
    // that write completes.
    std::deque<Frame> outgoing;
    bool writing = false;
    // Lives as long as Impl and not as long as a socket, so a read pending at a teardown still has
    // valid memory.
    std::vector<std::uint8_t> readBuffer = std::vector<std::uint8_t>(kReadChunkBytes);
    SyncFrameDecoder decoder;
    ShowReplica replica;
    bool resyncRequested = false;
    std::uint64_t generation = 0;
    std::optional<asio::steady_timer> timer;
    NetworkEndpoint endpoint = HostPortEndpoint{"127.0.0.1", CadenzioConstants::syncPort};
    Role role = Role::fohController;
    SyncCredentials credentials;
    std::optional<std::string> clientName;
    bool wantsConnection = false;
    SyncClientState state;
    std::optional<std::vector<std::uint8_t>> pendingNonce;
    // Losses in a row, counted from connect(), the last acceptance or the switch from secret to
    // PIN; it selects the delay and appears in the reconnecting state.
    std::int64_t attempt = 0;
    double lastReceived;
    double lastPingSent = -std::numeric_limits<double>::infinity();
    double connectStarted;
    std::optional<double> nextReconnectAt;
};

SyncClient::SyncClient(std::optional<std::string> clientName, std::int64_t protocolVersion, Clock clock,
                       double tickSeconds)
    : impl_(std::make_unique<Impl>(*this, std::move(clientName), protocolVersion, std::move(clock), tickSeconds)) {}

SyncClient::~SyncClient() {
    // The teardown runs on the queue, where the sockets and timer are used, and sync() waits for
    // it. The queue is then shut down while Impl still exists, because its handlers hold a plain
    // pointer to it. No state change is reported.
    impl_->queue.sync([this] {
        impl_->stopTimer();
        impl_->tearDown();
    });
    impl_->queue.shutdown();
}

// Constant after construction, so it is read without going through the queue.
std::int64_t SyncClient::protocolVersion() const { return impl_->protocolVersion; }

SyncClientState SyncClient::currentState() const {
    return impl_->queue.sync([this] { return impl_->state; });
}

void SyncClient::connect(const std::string& host, std::uint16_t port, NetworkSettings::Role role,
                         SyncCredentials credentials) {
    if (port == 0) return; // no server listens on port 0
    connect(HostPortEndpoint{host, port}, role, std::move(credentials));
}

void SyncClient::connect(NetworkEndpoint endpoint, NetworkSettings::Role role, SyncCredentials credentials) {
    impl_->queue.post(
        [impl = impl_.get(), endpoint = std::move(endpoint), role, credentials = std::move(credentials)]() mutable {
            // The old connection goes before the new values are stored, and wantsConnection must
            // be true before open(), which otherwise returns at once. With attempt back at 0, the
            // delays start again at 0.3 s.
            impl->tearDown();
            impl->endpoint = std::move(endpoint);
            impl->role = role;
            impl->credentials = std::move(credentials);
            impl->wantsConnection = true;
            impl->attempt = 0;
            impl->startTimer();
            impl->open(true);
        });
}

// Only posts the work, so a callback may call it; the state is still the old one when this
// returns.
void SyncClient::disconnect() {
    impl_->queue.post([impl = impl_.get()] {
        impl->wantsConnection = false;
        impl->stopTimer();
        impl->tearDown();
        impl->setState(SyncClientState::disconnected());
    });
}

namespace {

/// The record's JSON, or none when it cannot be encoded.
template <class T>
std::optional<std::vector<std::uint8_t>> payloadOf(const T& record) {
    try {
        return SyncCodec::encode(record);
    } catch (const JsonEncodingError&) {
        return std::nullopt;
    }
}

} // namespace

// Encodes before posting, so the command need not outlive the call. The state is checked when the
// task runs: a command sent right after connect() is dropped if the server has not accepted the
// device by then.
void SyncClient::send(const TransportCommand& command) {
    auto payload = payloadOf(command);
    if (!payload) return;
    impl_->queue.post([impl = impl_.get(), payload = std::move(*payload)]() mutable {
        if (impl->state.kind == SyncClientState::Kind::connected)
            impl->send(SyncEnvelope{SyncMessageKind::command, ByteData{std::move(payload)}});
    });
}

// The replica is not touched here; an edit shows in onShowDocument only once the server sends a
// patch or snapshot.
void SyncClient::send(const ShowEdit& edit) {
    auto payload = payloadOf(edit);
    if (!payload) return;
    impl_->queue.post([impl = impl_.get(), payload = std::move(*payload)]() mutable {
        if (impl->state.kind == SyncClientState::Kind::connected)
            impl->send(SyncEnvelope{SyncMessageKind::edit, ByteData{std::move(payload)}});
    });
}

// Neither reads nor sets resyncRequested, so repeated calls while connected each send a request,
// even when follow() is already waiting for a snapshot.
void SyncClient::requestShow() {
    impl_->queue.post([impl = impl_.get()] {
        if (impl->state.kind == SyncClientState::Kind::connected)
            impl->send(SyncEnvelope{SyncMessageKind::showManifest, {}});
    });
}

} // namespace cadenzio
