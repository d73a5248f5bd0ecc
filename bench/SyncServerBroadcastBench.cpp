// One broadcast of the sync server to many paired devices on loopback: the time
// from publishing a waveform set until the last device has the whole message.
// The server encodes and frames the message once and sends the same bytes to
// every device.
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
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <vector>

namespace cadenzio {
namespace {

constexpr char kPIN[] = "246810";

/// One paired device: a plain socket and a frame decoder.
class Device {
public:
    Device(std::uint16_t port, int number) {
        socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            throw std::runtime_error("connect failed");
        const std::string deviceID = "bench-device-" + std::to_string(number);
        send(SyncCodec::frame(SyncMessageKind::hello,
                              SyncHello{SyncProtocol::orvoVersion, deviceID, NetworkSettings::Role::companion}));
        const auto nonce = SyncCodec::payload<SyncChallenge>(next()).nonce.bytes;
        const auto proof = SyncCrypto::proof(SyncCrypto::pinBytes(kPIN), deviceID, nonce);
        send(SyncCodec::frame(SyncMessageKind::auth, SyncAuth{deviceID, SyncAuthMethod::pin, ByteData{proof}}));
        if (next().kind != SyncMessageKind::authResult) throw std::runtime_error("not accepted");
    }
    ~Device() { ::close(socket_); }
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    int socket() const { return socket_; }

    /// Reads what has arrived; the number of whole messages it completed.
    std::size_t takeAvailable() {
        std::uint8_t chunk[65536];
        const ssize_t count = ::recv(socket_, chunk, sizeof chunk, MSG_DONTWAIT);
        if (count <= 0) return 0;
        const auto frames = decoder_.append(std::span(chunk, static_cast<std::size_t>(count)));
        return frames ? frames->size() : 0;
    }

private:
    void send(const std::vector<std::uint8_t>& frame) { ::send(socket_, frame.data(), frame.size(), MSG_NOSIGNAL); }

    SyncEnvelope next() {
        while (true) {
            std::uint8_t chunk[65536];
            const ssize_t count = ::recv(socket_, chunk, sizeof chunk, 0);
            if (count <= 0) throw std::runtime_error("connection ended");
            const auto frames = decoder_.append(std::span(chunk, static_cast<std::size_t>(count)));
            if (frames && !frames->empty()) return SyncCodec::envelope(frames->front());
        }
    }

    int socket_ = -1;
    SyncFrameDecoder decoder_;
};

void BM_BroadcastToPairedDevices(benchmark::State& state) {
    auto security = std::make_shared<SyncServerSecurity>(std::nullopt, std::string(kPIN),
                                                         std::make_shared<InMemoryTrustedDeviceStore>(),
                                                         std::make_shared<PINAttemptLimiter>(5, 30));
    SyncServer::Limits limits;
    limits.idleTimeout = 3600; // the devices only listen
    SyncServer server(0, security, false, SyncProtocol::orvoVersion, limits);
    server.start("Bench", "_cadenzioorvo._tcp");

    std::vector<std::unique_ptr<Device>> devices;
    for (int i = 0; i < state.range(0); ++i) devices.push_back(std::make_unique<Device>(server.listeningPort(), i));

    // About 2.7 kB on the wire, the size of a song's overview waveform of two tracks.
    const WaveformSet waveforms(
        std::nullopt,
        {{Uuid::random(), std::vector<float>(500, 0.4f)}, {Uuid::random(), std::vector<float>(500, 0.6f)}}, {});
    std::vector<pollfd> descriptors;
    for (const auto& device : devices) descriptors.push_back({device->socket(), POLLIN, 0});

    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        server.publish(waveforms);
        std::size_t waiting = devices.size();
        std::vector<bool> done(devices.size(), false);
        while (waiting > 0) {
            ::poll(descriptors.data(), descriptors.size(), 1000);
            for (std::size_t i = 0; i < devices.size(); ++i)
                if (!done[i] && (descriptors[i].revents & POLLIN) && devices[i]->takeAvailable() > 0) {
                    done[i] = true;
                    --waiting;
                }
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["devices"] = static_cast<double>(devices.size());
}

BENCHMARK(BM_BroadcastToPairedDevices)->Arg(50)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace cadenzio
