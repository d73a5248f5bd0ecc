// One broadcast of the transport snapshot, which the computer sends its paired
// phones 20 times a second while a song plays, to 10, 50 and 200 devices on
// loopback: the time from the broadcast until the last device has the whole
// message. Beside it, in the same run and in alternating order, the plain way to
// move the same bytes: the snapshot framed once and written by one loop to as many
// plain loopback connections. Every device must receive the snapshot as it was
// published, and every plain receiver the frame's bytes; a run where one does not
// fails. "x_plain_send" is the broadcast's time over the plain loop's, and
// "share_of_interval" its part of the 50 ms between two snapshots.
#include "core/sync/SyncAuth.hpp"
#include "core/sync/SyncChallenge.hpp"
#include "core/sync/SyncCodec.hpp"
#include "core/sync/SyncFrameDecoder.hpp"
#include "core/sync/SyncHello.hpp"
#include "core/sync/SyncProtocol.hpp"
#include "network/pairing/SyncCrypto.hpp"
#include "network/server/SyncServer.hpp"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace cadenzio {
namespace {

using Clock = std::chrono::steady_clock;

// The server's security settings and each device's proof both use this PIN; if they differed, no
// device would be accepted and the run could not start.
constexpr char kPIN[] = "246810";
constexpr double kInterval = 0.05;

// Opens a blocking TCP connection to this machine and throws when that fails. The caller owns the
// descriptor. The connection is complete once the kernel has queued it at the listener, so a
// single thread may connect first and accept afterwards, as PlainFanOut does.
int connectTo(std::uint16_t port) {
    const int descriptor = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (descriptor < 0 || ::connect(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        throw std::runtime_error("connect failed");
    // Without TCP_NODELAY a small write could be held back until earlier data is acknowledged, and
    // that wait would be measured instead of the sending.
    const int on = 1;
    ::setsockopt(descriptor, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return descriptor;
}

/// One paired device: a plain socket and a frame decoder.
class Device {
public:
    // Runs the whole pairing in step with the server: hello, then the challenge, whose nonce goes
    // with the PIN and device ID into the proof, then the result. Each next() blocks, so the steps
    // cannot overtake one another. The first snapshot is also taken here; left in the queue, it
    // would make the first timed broadcast look finished before its own message had come.
    Device(std::uint16_t port, int number) : socket_(connectTo(port)) {
        const std::string deviceID = "bench-device-" + std::to_string(number);
        send(SyncCodec::frame(SyncMessageKind::hello,
                              SyncHello{SyncProtocol::orvoVersion, deviceID, NetworkSettings::Role::companion}));
        const auto nonce = SyncCodec::payload<SyncChallenge>(SyncCodec::envelope(next())).nonce.bytes;
        const auto proof = SyncCrypto::proof(SyncCrypto::pinBytes(kPIN), deviceID, nonce);
        send(SyncCodec::frame(SyncMessageKind::auth, SyncAuth{deviceID, SyncAuthMethod::pin, ByteData{proof}}));
        if (SyncCodec::envelope(next()).kind != SyncMessageKind::authResult) throw std::runtime_error("not accepted");
        // The snapshot every device gets once it is accepted.
        if (SyncCodec::envelope(next()).kind != SyncMessageKind::stateSnapshot)
            throw std::runtime_error("no snapshot after acceptance");
    }
    ~Device() { ::close(socket_); }
    // The destructor closes the descriptor, so a copy would close it a second time.
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    int socket() const { return socket_; }

    /// Reads what has arrived; true once a whole message is waiting.
    bool takeAvailable() {
        std::uint8_t chunk[65536];
        // One read for each call, without blocking: when nothing is there, recv fails and the
        // queue stays as it was. A message that comes in pieces needs several calls, and the
        // broadcast loop polls again between them.
        const ssize_t count = ::recv(socket_, chunk, sizeof chunk, MSG_DONTWAIT);
        if (count > 0) {
            const auto frames = decoder_.append(std::span(chunk, static_cast<std::size_t>(count)));
            if (frames) waiting_.insert(waiting_.end(), frames->begin(), frames->end());
        }
        return !waiting_.empty();
    }
    /// The oldest whole message received and not yet taken.
    SyncFrameDecoder::Frame take() {
        // The queue must not be empty. Callers make sure of it by waiting for takeAvailable() to
        // return true or, in next(), by looping until a frame is there.
        SyncFrameDecoder::Frame frame = std::move(waiting_.front());
        waiting_.pop_front();
        return frame;
    }

private:
    // MSG_NOSIGNAL turns a write to a closed connection into an error return; without it, SIGPIPE
    // would end the process.
    void send(const std::vector<std::uint8_t>& frame) { ::send(socket_, frame.data(), frame.size(), MSG_NOSIGNAL); }

    // Blocking counterpart of takeAvailable(), used during pairing. A frame already queued is
    // returned without reading, since one read may have brought several; otherwise it reads until
    // the decoder completes one. An end or error of the connection throws.
    SyncFrameDecoder::Frame next() {
        while (waiting_.empty()) {
            std::uint8_t chunk[65536];
            const ssize_t count = ::recv(socket_, chunk, sizeof chunk, 0);
            if (count <= 0) throw std::runtime_error("connection ended");
            const auto frames = decoder_.append(std::span(chunk, static_cast<std::size_t>(count)));
            if (frames) waiting_.insert(waiting_.end(), frames->begin(), frames->end());
        }
        return take();
    }

    int socket_ = -1;
    // Lives as long as the connection because a read can end in the middle of a frame, whose rest
    // comes with a later one.
    SyncFrameDecoder decoder_;
    std::deque<SyncFrameDecoder::Frame> waiting_;
};

/// The plain way: as many loopback connections, written to by one loop.
class PlainFanOut {
public:
    // The port is left at zero, so the kernel picks a free one and getsockname writes it back into
    // the address for connectTo. Connecting and accepting take turns, so no more than one of these
    // connections waits in the backlog, however many are asked for.
    explicit PlainFanOut(std::size_t count) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_, 256) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("cannot listen");
        for (std::size_t i = 0; i < count; ++i) {
            receivers_.push_back(connectTo(ntohs(address.sin_port)));
            senders_.push_back(::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC));
            const int on = 1;
            ::setsockopt(senders_.back(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        }
    }
    ~PlainFanOut() {
        for (const int descriptor : senders_) ::close(descriptor);
        for (const int descriptor : receivers_) ::close(descriptor);
        ::close(listener_);
    }
    PlainFanOut(const PlainFanOut&) = delete;
    PlainFanOut& operator=(const PlainFanOut&) = delete;

    /// Frames the snapshot, writes it to every connection and waits until every
    /// receiver has it; false when a receiver got other bytes.
    bool send(const TransportSnapshot& snapshot) {
        // Framing is part of the plain way's measured time. The writes block and the same thread
        // reads only after the last of them, so a frame has to fit in the socket buffers: with a
        // larger one, the write would wait for a reader that never gets its turn.
        const std::vector<std::uint8_t> frame = SyncCodec::frame(SyncMessageKind::stateDelta, snapshot);
        for (const int descriptor : senders_)
            if (::send(descriptor, frame.data(), frame.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(frame.size()))
                return false;
        std::vector<pollfd> descriptors;
        for (const int descriptor : receivers_) descriptors.push_back({descriptor, POLLIN, 0});
        std::vector<std::vector<std::uint8_t>> received(receivers_.size());
        // Counts the receivers still short of the full frame; each is taken off once, when its
        // last bytes come.
        std::size_t waiting = receivers_.size();
        while (waiting > 0) {
            ::poll(descriptors.data(), descriptors.size(), 1000);
            for (std::size_t i = 0; i < receivers_.size(); ++i) {
                // Passes over receivers that are complete or have nothing to read. For a frame of
                // 300 bytes arriving as 200 and 100, the first read leaves the receiver waiting
                // and the second brings it to 300, where the bytes are compared.
                if (received[i].size() == frame.size() || !(descriptors[i].revents & POLLIN)) continue;
                std::uint8_t chunk[65536];
                const ssize_t count = ::recv(receivers_[i], chunk, sizeof chunk, MSG_DONTWAIT);
                if (count <= 0) continue;
                received[i].insert(received[i].end(), chunk, chunk + count);
                if (received[i].size() >= frame.size()) {
                    if (received[i] != frame) return false;
                    --waiting;
                }
            }
        }
        return true;
    }

private:
    int listener_ = -1;
    std::vector<int> senders_, receivers_;
};

/// A snapshot as it looks while a song plays: position, song, playlist and the
/// performance figures.
TransportSnapshot playing(std::int64_t tick) {
    // Static, so every snapshot of the run names the same song and playlist and only the position
    // changes with the tick.
    static const Uuid song = Uuid::random(), playlist = Uuid::random();
    TransportSnapshot snapshot;
    snapshot.state = TransportState::playing;
    // Starts 42 seconds in at 48 kHz and moves 2,400 samples, or 50 ms, for each tick: tick 1
    // gives 2,018,400. As no two ticks share a position, a device holding an earlier snapshot
    // fails the comparison.
    snapshot.samplePosition = 48000 * 42 + tick * 2400;
    snapshot.playlistIndex = 7;
    snapshot.currentSongID = song;
    snapshot.activePlaylistID = playlist;
    snapshot.nextSongIndex = 8;
    snapshot.masterVolume = 0.8;
    PerformanceStats performance;
    performance.audioLoad = 0.12;
    performance.audioPeak = 0.31;
    performance.cpuLoad = 0.18;
    performance.memoryBytes = 734003200;
    performance.physicalMemoryBytes = 17179869184;
    performance.songMemoryBytes = 209715200;
    performance.bufferFrames = 256;
    performance.sampleRate = 48000;
    performance.isAudioRunning = true;
    performance.spareTracksEstimate = 120;
    snapshot.performance = performance;
    return snapshot;
}

void BM_BroadcastTransportSnapshot(benchmark::State& state) {
    const auto deviceCount = static_cast<std::size_t>(state.range(0));
    auto security = std::make_shared<SyncServerSecurity>(std::nullopt, std::string(kPIN),
                                                         std::make_shared<InMemoryTrustedDeviceStore>(),
                                                         std::make_shared<PINAttemptLimiter>(5, 30));
    SyncServer::Limits limits;
    limits.idleTimeout = 3600; // the devices only listen
    SyncServer server(0, security, false, SyncProtocol::orvoVersion, limits);
    // Guards the current snapshot, which the loop replaces and the server reads through the
    // provider, possibly on another thread.
    std::mutex snapshotMutex;
    TransportSnapshot current = playing(0);
    // Set before any device connects, because each Device waits in its constructor for a snapshot.
    server.snapshotProvider = [&] {
        std::lock_guard lock(snapshotMutex);
        return current;
    };
    server.start("Bench", "_cadenzioorvo._tcp");

    // Held by pointer because a Device can be neither copied nor moved, which a growing vector
    // would need.
    std::vector<std::unique_ptr<Device>> devices;
    for (std::size_t i = 0; i < deviceCount; ++i)
        devices.push_back(std::make_unique<Device>(server.listeningPort(), static_cast<int>(i)));
    std::vector<pollfd> descriptors;
    // In the same order as the devices, so one index serves both in the broadcast loop.
    for (const auto& device : devices) descriptors.push_back({device->socket(), POLLIN, 0});
    PlainFanOut plain(deviceCount);

    Clock::duration broadcastTime{}, plainTime{};
    std::int64_t tick = 0;
    for (auto _ : state) {
        TransportSnapshot snapshot = playing(++tick);
        {
            std::lock_guard lock(snapshotMutex);
            current = snapshot;
        }
        // Times from the call until each device has a whole message, including the devices' reads
        // and frame decoding. Reading the payload and comparing it come later, outside the time.
        const auto broadcast = [&] {
            const auto start = Clock::now();
            server.broadcastSnapshot();
            std::vector<bool> done(devices.size(), false);
            for (std::size_t waiting = devices.size(); waiting > 0;) {
                ::poll(descriptors.data(), descriptors.size(), 1000);
                for (std::size_t i = 0; i < devices.size(); ++i)
                    if (!done[i] && (descriptors[i].revents & POLLIN) && devices[i]->takeAvailable()) {
                        // A finished device is not read again in this round, so it cannot be
                        // counted twice and end the wait while another still lacks its message.
                        done[i] = true;
                        --waiting;
                    }
            }
            const auto elapsed = Clock::now() - start;
            broadcastTime += elapsed;
            state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
        };
        bool plainArrived = true;
        const auto plainSend = [&] {
            const auto start = Clock::now();
            plainArrived = plain.send(snapshot);
            plainTime += Clock::now() - start;
        };
        // Odd ticks broadcast first and even ticks send plainly first, so neither way always gains
        // from what the other has just warmed up.
        if (tick % 2) {
            broadcast(), plainSend();
        } else {
            plainSend(), broadcast();
        }

        bool arrived = plainArrived;
        for (const auto& device : devices) {
            // Takes exactly one message from each device, which leaves the queues ready for the
            // next round. The payload is read only if the kind is right.
            const SyncEnvelope envelope = SyncCodec::envelope(device->take());
            arrived &= envelope.kind == SyncMessageKind::stateDelta &&
                       SyncCodec::payload<TransportSnapshot>(envelope) == snapshot;
        }
        if (!arrived) {
            state.SkipWithError("a device did not receive the snapshot as it was published");
            break;
        }
    }
    const double iterations = static_cast<double>(state.iterations());
    const double broadcastSeconds = std::chrono::duration<double>(broadcastTime).count();
    state.counters["devices"] = static_cast<double>(deviceCount);
    state.counters["message_bytes"] =
        static_cast<double>(SyncCodec::frame(SyncMessageKind::stateDelta, playing(0)).size());
    // A ratio of totals over the run: 2 means the broadcast took twice as long as the plain loop.
    state.counters["x_plain_send"] = broadcastSeconds / std::chrono::duration<double>(plainTime).count();
    // The mean broadcast over the interval: 0.5 s in 1,000 iterations is 0.5 ms each, a share of
    // 0.01.
    state.counters["share_of_interval"] = broadcastSeconds / iterations / kInterval;
}

// Manual time makes the reported figure the broadcast alone, without the plain send and the checks
// in the same iteration.
BENCHMARK(BM_BroadcastTransportSnapshot)
    ->ArgName("devices")
    ->Arg(10)
    ->Arg(50)
    ->Arg(200)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace cadenzio
