/*
 * Accepts devices over TCP, runs their messages through a session each, and sends the state of the
 * show to those that are authenticated. Received bytes go from receive through take to process,
 * which acts on the session's output; replies and broadcasts leave through send and writeNext. The
 * peer table and the cached frames are touched only on one serial queue and so need no lock;
 * public methods reach them by posting to the queue or waiting on it. Handlers that complete late
 * check isPeer or the listen generation before they act.
 */
#include "network/server/SyncServer.hpp"

#include "core/replication/ShowReplicator.hpp"
#include "core/sync/SyncCodec.hpp"
#include "core/sync/SyncFrameDecoder.hpp"
#include "core/sync/SyncFraming.hpp"
#include "network/bonjour/BonjourServicePublisher.hpp"
#include "network/io/SerialQueue.hpp"
#include "network/io/TcpListenerSocket.hpp"
#include "network/server/SyncNetworkParameters.hpp"
#include "network/server/SyncPeerKey.hpp"
#include "network/session/SyncServerSession.hpp"

#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>
#include <asio/write.hpp>

#include <atomic>
#include <chrono>
#include <deque>
#include <map>
#include <optional>
#include <vector>

namespace cadenzio {
namespace {

using Clock = std::chrono::steady_clock;
using Frame = std::shared_ptr<const std::vector<std::uint8_t>>;
using asio::ip::tcp;

constexpr std::size_t kReadChunkBytes = 65536;
/// Pause before accepting again after the system refused a connection (out of descriptors).
constexpr auto kAcceptRetryDelay = std::chrono::milliseconds(100);

Clock::duration seconds(double value) {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(value));
}

/// The frame of an envelope; none when it cannot be encoded or is too long for any reader.
Frame frameOf(const SyncEnvelope& envelope) {
    try {
        return std::make_shared<const std::vector<std::uint8_t>>(SyncCodec::frame(envelope));
    } catch (const JsonEncodingError&) {
    } catch (const SyncFrameTooLargeError&) {
    }
    // Null stands for "nothing to send": send and broadcast skip it, so callers need not check.
    return nullptr;
}

// The record is encoded first and then wrapped as the payload of an envelope; a failure of either
// step gives null.
template <class T>
Frame frameOf(SyncMessageKind kind, const T& record) {
    try {
        return frameOf(SyncEnvelope{kind, ByteData{SyncCodec::encode(record)}});
    } catch (const JsonEncodingError&) {
        return nullptr;
    }
}

/// The payload length that a partly received frame declares, once its header is in.
std::optional<std::uint32_t> declaredLength(std::span<const std::uint8_t> buffered) {
    if (buffered.size() < SyncFraming::headerSize) return std::nullopt;
    // The length is big-endian: the bytes 00 01 00 00 declare 65536. Widening each byte first
    // keeps the shift by 24 out of signed arithmetic.
    return std::uint32_t{buffered[0]} << 24 | std::uint32_t{buffered[1]} << 16 | std::uint32_t{buffered[2]} << 8 |
           std::uint32_t{buffered[3]};
}

/// The peer key of a connected socket; empty when it has no remote address any more.
std::string peerKeyOf(const tcp::socket& socket) {
    asio::error_code error;
    const tcp::endpoint remote = socket.remote_endpoint(error);
    return error ? std::string() : syncPeerKey(remote.address());
}

/// One connected device.
struct Peer {
    Peer(std::uint64_t id, tcp::socket socket, SyncServerSession session, std::string host, Clock::time_point now)
        : id(id), socket(std::move(socket)), session(std::move(session)), host(std::move(host)), lastActivity(now),
          acceptedAt(now) {}

    bool isAuthenticated() const { return std::holds_alternative<SyncServerSession::Authenticated>(session.state()); }
    // A closed session is not authenticated either, so until its socket goes it still takes a
    // handshake place in accept and falls under the handshake timeout.
    bool isClosed() const { return std::holds_alternative<SyncServerSession::Closed>(session.state()); }
    bool isCompanion() const {
        const auto* authenticated = std::get_if<SyncServerSession::Authenticated>(&session.state());
        return authenticated && authenticated->role == NetworkSettings::Role::companion;
    }

    const std::uint64_t id;
    tcp::socket socket;
    SyncServerSession session;
    SyncFrameDecoder decoder;
    /// The remote host (its IPv6 network): the key of its failed attempts and of the per-host bound.
    const std::string host;
    /// Last arrival of a non-empty chunk.
    Clock::time_point lastActivity;
    const Clock::time_point acceptedAt;
    // The pending read writes into this buffer, so each device has its own; the read's handler
    // holds the peer and thereby keeps the buffer alive.
    std::vector<std::uint8_t> readBuffer = std::vector<std::uint8_t>(kReadChunkBytes);
    // Frames not yet fully written, the one being written at the front. A broadcast puts the same
    // shared frame into every receiver's queue, so it is encoded once.
    std::deque<Frame> outgoing;
    // The sum of the sizes in outgoing, the frame being written included.
    std::size_t queuedBytes = 0;
    // True from the first write until the queue has run empty. Two composed writes on one socket
    // must not overlap, or their bytes could mix.
    bool writing = false;
};

} // namespace

struct SyncServer::Impl {
    Impl(SyncServer& owner, std::uint16_t port, std::shared_ptr<SyncServerSecurity> security, bool advertiseBonjour,
         std::int64_t protocolVersion, Limits limits)
        : owner(owner), port(port), security(std::move(security)), advertiseBonjour(advertiseBonjour),
          protocolVersion(protocolVersion), limits(limits) {}

    // Everything below runs on the queue.

    bool isPeer(const std::shared_ptr<Peer>& peer) const {
        // A peer removed while its read or write was pending lives on through the handler's
        // pointer, but must not be acted on any more; this lookup tells the two cases apart.
        const auto found = peers.find(peer->id);
        return found != peers.end() && found->second == peer;
    }

    std::int64_t countAuthenticated() const {
        std::int64_t count = 0;
        for (const auto& [id, peer] : peers) count += peer->isAuthenticated() ? 1 : 0;
        return count;
    }

    void acceptNext(std::uint64_t generation) {
        acceptor->async_accept([this, generation](asio::error_code error, tcp::socket socket) {
            // An accept may have completed just before the listener was dropped, with its handler
            // still waiting. The generation no longer matches then, even if the server is already
            // listening again.
            if (generation != listenGeneration || !acceptor) return;
            if (!error) {
                accept(std::move(socket));
                acceptNext(generation);
                return;
            }
            if (error == asio::error::operation_aborted) return;
            // Without the pause an error that persists would come back at once and keep the queue
            // busy.
            acceptRetry->expires_after(kAcceptRetryDelay);
            acceptRetry->async_wait([this, generation](asio::error_code waitError) {
                if (!waitError && generation == listenGeneration && acceptor) acceptNext(generation);
            });
        });
    }

    void accept(tcp::socket socket) {
        std::string host = peerKeyOf(socket);
        std::size_t handshaking = 0;
        std::size_t handshakingFromHost = 0;
        for (const auto& [id, peer] : peers) {
            if (peer->isAuthenticated()) continue;
            ++handshaking;
            if (peer->host == host) ++handshakingFromHost;
        }
        asio::error_code ignored;
        // The counts leave out the new connection: with a per-host limit of 5, a host that has
        // five unfinished handshakes gets its sixth connection closed. Authenticated devices take
        // no place in either count.
        if (host.empty() || handshaking >= limits.maxHandshakingConnections ||
            handshakingFromHost >= limits.maxHandshakingConnectionsPerHost) {
            socket.close(ignored);
            return;
        }
        SyncNetworkParameters::makeTCPParameters().applyTo(socket.native_handle());
        const auto peer = std::make_shared<Peer>(
            nextPeerID++, std::move(socket), SyncServerSession(security, host, protocolVersion), host, Clock::now());
        // The device has to be in the table before it is served, since the read handler and send
        // ignore any that is not.
        peers.emplace(peer->id, peer);
        receive(peer);
    }

    // Reads one chunk, handles it, and only then starts the next read, so the buffer is not
    // overwritten while its frames are being taken out.
    void receive(const std::shared_ptr<Peer>& peer) {
        peer->socket.async_read_some(asio::buffer(peer->readBuffer),
                                     [this, peer](asio::error_code error, std::size_t count) {
                                         if (!isPeer(peer)) return;
                                         if (count > 0 && !take(peer, std::span(peer->readBuffer.data(), count)))
                                             return;
                                         if (error) return remove(peer); // the end of the stream included
                                         if (isPeer(peer)) receive(peer);
                                     });
    }

    /// Runs the frames of one received chunk; false when the device was dropped.
    bool take(const std::shared_ptr<Peer>& peer, std::span<const std::uint8_t> chunk) {
        peer->lastActivity = Clock::now();
        const auto frames = peer->decoder.append(chunk);
        if (!frames) {
            remove(peer);
            return false;
        }
        for (const auto& frame : *frames) {
            // Checked frame by frame, because an earlier frame of the same chunk may have
            // authenticated the device and so lifted the limit for those after it.
            if (!peer->isAuthenticated() && frame.size() > limits.maxHandshakeFrameLength) {
                remove(peer);
                return false;
            }
            process(frame, peer);
            // Processing can drop the device, for instance when a reply no longer fits its queue.
            if (!isPeer(peer)) return false;
            // Frames that follow the closing one in this chunk are ignored. The socket stays open
            // for now, so that the last reply can still go out.
            if (peer->isClosed()) break;
        }
        // Judges a frame by its declared length before its payload has arrived, so a device that
        // has not authenticated cannot make the server collect a large one first.
        const auto pending = declaredLength(peer->decoder.buffered());
        if (!peer->isAuthenticated() && pending && *pending > limits.maxHandshakeFrameLength) {
            remove(peer);
            return false;
        }
        return true;
    }

    void process(const std::vector<std::uint8_t>& frame, const std::shared_ptr<Peer>& peer) {
        SyncEnvelope envelope;
        try {
            envelope = SyncCodec::envelope(frame);
        } catch (const JsonDecodingError&) {
            // A frame that is no valid envelope is skipped and the device stays connected.
            return;
        }
        const SyncSessionOutput output = peer->session.handle(envelope);
        // Replies are queued before anything else, so the answer to a handshake arrives ahead of
        // the state sent below.
        for (const auto& reply : output.replies) send(frameOf(reply), peer);
        for (const auto& command : output.commands) {
            // A companion may not switch playlists, although the role filter lets the command through.
            if (peer->isCompanion() && std::holds_alternative<TransportCommand::SelectPlaylist>(command.value()))
                continue;
            if (owner.onCommand) owner.onCommand(command);
        }
        for (const auto& edit : output.edits)
            if (owner.onEdit) owner.onEdit(edit);
        if (output.stoppedPairing && owner.onPairingStopped) owner.onPairingStopped();
        if (output.didAuthenticate) {
            // A new device gets the complete state here, because broadcasts have passed it by
            // until now. The waveforms and the stage are null until they are first published, and
            // send then skips them.
            if (owner.snapshotProvider) send(frameOf(SyncMessageKind::stateSnapshot, owner.snapshotProvider()), peer);
            sendShow(peer);
            send(latestWaveforms, peer);
            send(latestStage, peer);
            if (owner.onClientCountChanged) owner.onClientCountChanged(countAuthenticated());
        }
        if (output.needsResync) {
            sendShow(peer);
            send(latestWaveforms, peer);
        }
        if (output.shouldClose) closeLater(peer);
    }

    void sendShow(const std::shared_ptr<Peer>& peer) {
        if (const auto snapshot = replicator.snapshot()) send(frameOf(SyncMessageKind::showSnapshot, *snapshot), peer);
    }

    /// Queues the frame for the device; a device whose queue would grow past the bound is dropped.
    void send(const Frame& frame, const std::shared_ptr<Peer>& peer) {
        if (!frame || !isPeer(peer)) return;
        // The bound does not apply to an empty queue, so a single frame may exceed it. With a
        // bound of 1000 bytes, a 1500-byte frame goes out to an idle device, but any further frame
        // queued before it is written drops the device.
        if (!peer->outgoing.empty() && peer->queuedBytes + frame->size() > limits.maxQueuedBytesPerDevice)
            return remove(peer);
        peer->outgoing.push_back(frame);
        peer->queuedBytes += frame->size();
        if (!peer->writing) writeNext(peer);
    }

    void writeNext(const std::shared_ptr<Peer>& peer) {
        peer->writing = true;
        // The frame stays at the front of the queue until the handler runs, which keeps its bytes
        // alive during the write; frames added behind it do not move them.
        const Frame& frame = peer->outgoing.front();
        asio::async_write(peer->socket, asio::buffer(*frame), [this, peer](asio::error_code error, std::size_t) {
            if (!isPeer(peer)) return;
            peer->queuedBytes -= peer->outgoing.front()->size();
            peer->outgoing.pop_front();
            if (error) return remove(peer);
            if (peer->outgoing.empty())
                peer->writing = false;
            else
                writeNext(peer);
        });
    }

    void broadcast(const Frame& frame) {
        if (!frame) return;
        // The receivers are collected first because send can remove a device, and erasing it would
        // invalidate the iterator of a loop over the table.
        std::vector<std::shared_ptr<Peer>> receivers;
        for (const auto& [id, peer] : peers)
            if (peer->isAuthenticated()) receivers.push_back(peer);
        for (const auto& peer : receivers) send(frame, peer);
    }

    // Closing at once would discard replies still in the queue, such as the one that tells the
    // device why it is refused; the delay gives them time to be written.
    void closeLater(const std::shared_ptr<Peer>& peer) {
        auto timer = std::make_shared<asio::steady_timer>(queue.context(), seconds(limits.closeDelay));
        // The handler holds the timer, which would otherwise be destroyed on return and cancel its
        // own wait. If the device has gone by then, remove does nothing.
        timer->async_wait([this, timer, peer](asio::error_code) { remove(peer); });
    }

    // May be called repeatedly for one device; only the first call acts. The caller must pass a
    // pointer of its own, not the table's, since the erase destroys that one.
    void remove(const std::shared_ptr<Peer>& peer) {
        if (!isPeer(peer)) return;
        peers.erase(peer->id);
        asio::error_code ignored;
        peer->socket.close(ignored);
        // Reported for devices that never authenticated too, so the same number can come twice in
        // a row.
        if (owner.onClientCountChanged) owner.onClientCountChanged(countAuthenticated());
    }

    void armWatchdog() {
        // Counts from the previous expiry, not from now, so late checks do not add up: with an
        // interval of 2 s the checks are due 2, 4 and 6 s after listening began.
        watchdog->expires_at(watchdog->expiry() + seconds(limits.watchdogInterval));
        watchdog->async_wait([this](asio::error_code error) {
            // A handler that was already waiting when the watchdog was reset arrives without an
            // error, so the empty optional has to be tested as well.
            if (error || !watchdog) return;
            dropOverdue();
            armWatchdog();
        });
    }

    void dropOverdue() {
        const auto now = Clock::now();
        std::vector<std::shared_ptr<Peer>> overdue;
        for (const auto& [id, peer] : peers) {
            // An authenticated device is judged by its silence, one in the handshake by its age,
            // so sending a few bytes now and then does not prolong a handshake. Either is noticed
            // only at the next check, up to one interval late.
            const bool late = peer->isAuthenticated() ? now - peer->lastActivity > seconds(limits.idleTimeout)
                                                      : now - peer->acceptedAt > seconds(limits.handshakeTimeout);
            if (late) overdue.push_back(peer);
        }
        for (const auto& peer : overdue) remove(peer);
    }

    void listen() {
        // Comes first because it throws when the port cannot be opened; nothing else has been set
        // up by then.
        acceptor.emplace(openListeningSocket(queue.context(), port));
        // Asked of the socket, because for port 0 the system has chosen the number.
        listeningPort = acceptor->local_endpoint().port();
        acceptRetry.emplace(queue.context());
        acceptNext(++listenGeneration);
        watchdog.emplace(queue.context(), Clock::now());
        armWatchdog();
    }

    void dropEverything() {
        // Makes the handlers of this listener that have not run yet stop at their generation
        // check.
        ++listenGeneration;
        watchdog.reset();
        acceptRetry.reset();
        acceptor.reset();
        listeningPort = 0;
        // Forgotten so that the first snapshot and meters after a restart are sent even when
        // unchanged. The show, waveforms and stage are kept for the devices that connect then.
        lastBroadcastSnapshot.reset();
        lastMeterFrame.reset();
        // The table is emptied before the sockets close, so cancelled reads and writes find their
        // device gone. No client count is reported from here; stop does that once for all of them.
        const auto dropped = std::move(peers);
        peers.clear();
        asio::error_code ignored;
        for (const auto& [id, peer] : dropped) peer->socket.close(ignored);
    }

    SyncServer& owner;
    const std::uint16_t port;
    const std::shared_ptr<SyncServerSecurity> security;
    const bool advertiseBonjour;
    const std::int64_t protocolVersion;
    const Limits limits;

    // On the caller's thread.
    bool running = false;
    std::unique_ptr<BonjourServicePublisher> publisher;

    // Written on the queue and read from other threads, hence atomic; 0 while not listening.
    std::atomic<std::uint16_t> listeningPort{0};

    // Declared before the objects that use its context, so that it goes last.
    SerialQueue queue{"Cadenzio.SyncServer"};

    // On the queue.
    std::optional<tcp::acceptor> acceptor;
    std::optional<asio::steady_timer> acceptRetry;
    std::optional<asio::steady_timer> watchdog;
    std::uint64_t listenGeneration = 0;
    std::map<std::uint64_t, std::shared_ptr<Peer>> peers;
    // Not reset by a stop, so an ID is not given out twice while the server object lives.
    std::uint64_t nextPeerID = 1;
    ShowReplicator replicator;
    std::optional<TransportSnapshot> lastBroadcastSnapshot;
    std::optional<MeterFrame> lastMeterFrame;
    // Kept already encoded for devices that authenticate after the publishing.
    Frame latestWaveforms;
    Frame latestStage;
};

SyncServer::SyncServer(std::uint16_t port, std::shared_ptr<SyncServerSecurity> security, bool advertiseBonjour,
                       std::int64_t protocolVersion, Limits limits)
    : impl_(std::make_unique<Impl>(*this, port, std::move(security), advertiseBonjour, protocolVersion, limits)) {}

// The advertisement ends before the port closes. The queue is shut down before impl_ is destroyed,
// because posted tasks hold a bare pointer to it.
SyncServer::~SyncServer() {
    impl_->publisher.reset();
    impl_->queue.sync([this] { impl_->dropEverything(); });
    impl_->queue.shutdown();
}

void SyncServer::start(const std::string& serviceName, const std::string& serviceType) {
    if (impl_->running) return;
    // Waits for the listener, because the advertisement below needs the port actually opened.
    impl_->queue.sync([this] { impl_->listen(); });
    impl_->running = true;
    if (impl_->advertiseBonjour)
        impl_->publisher =
            std::make_unique<BonjourServicePublisher>(serviceName, serviceType, impl_->listeningPort.load());
}

void SyncServer::stop() {
    impl_->publisher.reset();
    impl_->queue.sync([this] { impl_->dropEverything(); });
    impl_->running = false;
    // Called on the caller's thread, unlike the reports from remove, and also when the server was
    // not running.
    if (onClientCountChanged) onClientCountChanged(0);
}

void SyncServer::broadcastSnapshot() {
    if (!snapshotProvider) return;
    // Called on the caller's thread here but on the queue for a newly authenticated device, so the
    // provider has to work on both.
    TransportSnapshot snapshot = snapshotProvider();
    impl_->queue.post([impl = impl_.get(), snapshot = std::move(snapshot)] {
        if (impl->lastBroadcastSnapshot == snapshot) return;
        impl->lastBroadcastSnapshot = snapshot;
        impl->broadcast(frameOf(SyncMessageKind::stateDelta, snapshot));
    });
}

void SyncServer::publish(const ShowDocument& document) {
    // The document is copied into the task, as the caller's may have changed or gone by the time
    // the queue gets to it.
    impl_->queue.post([impl = impl_.get(), document] {
        if (const auto patch = impl->replicator.update(document))
            impl->broadcast(frameOf(SyncMessageKind::showPatch, *patch));
    });
}

void SyncServer::publish(const MeterFrame& meters) {
    // Quantized before the comparison, so changes too small to survive it cause no traffic.
    impl_->queue.post([impl = impl_.get(), frame = meters.quantized()] {
        if (impl->lastMeterFrame == frame) return;
        impl->lastMeterFrame = frame;
        impl->broadcast(frameOf(SyncMessageKind::meters, frame));
    });
}

void SyncServer::publish(const WaveformSet& waveforms) {
    impl_->queue.post([impl = impl_.get(), waveforms] {
        // Waveforms that cannot be encoded leave the previous frame in place, and new devices go
        // on receiving that one.
        if (auto frame = frameOf(SyncMessageKind::waveforms, waveforms)) {
            impl->latestWaveforms = frame;
            impl->broadcast(frame);
        }
    });
}

void SyncServer::publish(const StageInfo& stage) {
    impl_->queue.post([impl = impl_.get(), stage] {
        if (auto frame = frameOf(SyncMessageKind::stageInfo, stage)) {
            impl->latestStage = frame;
            impl->broadcast(frame);
        }
    });
}

std::int64_t SyncServer::authenticatedClientCount() const {
    // The table may be read only on the queue, so the caller waits there for its turn.
    return impl_->queue.sync([this] { return impl_->countAuthenticated(); });
}

const std::shared_ptr<SyncServerSecurity>& SyncServer::security() const { return impl_->security; }
std::uint16_t SyncServer::port() const { return impl_->port; }
std::int64_t SyncServer::protocolVersion() const { return impl_->protocolVersion; }
// Differs from port() when that is 0: this is the number the system chose.
std::uint16_t SyncServer::listeningPort() const { return impl_->listeningPort.load(); }

} // namespace cadenzio
