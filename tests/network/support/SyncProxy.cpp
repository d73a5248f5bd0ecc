/*
 * Stands between a device and the server and passes bytes on by whole frames, so that it can
 * count, drop or hold messages by kind. One thread does all the relaying: `run` accepts a device,
 * opens a connection to the server for it and stays in `relay` until either side ends, so a second
 * device waits in the listen queue meanwhile. Tests steer it from their own thread through the
 * atomic flags and read the counts under `mutex_`.
 */
#include "network/support/SyncProxy.hpp"

#include "network/support/RawSyncPeer.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace cadenzio::testing {
namespace {

/// Splits whole frames off the front of the buffer; their kinds with their bytes.
std::vector<std::pair<std::string, std::string>> takeFrames(std::string& buffer) {
    std::vector<std::pair<std::string, std::string>> frames;
    while (buffer.size() >= 4) {
        const auto* header = reinterpret_cast<const unsigned char*>(buffer.data());
        const std::size_t length =
            std::size_t{header[0]} << 24 | std::size_t{header[1]} << 16 | std::size_t{header[2]} << 8 | header[3];
        // An unfinished frame stays in the buffer until later bytes complete it.
        if (buffer.size() < 4 + length) break;
        std::string kind;
        try {
            // A body that isn't JSON or has no kind leaves `kind` empty; the frame is still handed
            // on unchanged.
            kind = nlohmann::json::parse(buffer.substr(4, length)).at("kind").get<std::string>();
        } catch (const std::exception&) {
        }
        frames.emplace_back(kind, buffer.substr(0, 4 + length));
        buffer.erase(0, 4 + length);
    }
    return frames;
}

void sendAll(int socket, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t count = ::send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (count <= 0) return;
        sent += static_cast<std::size_t>(count);
    }
}

} // namespace

SyncProxy::SyncProxy(std::uint16_t serverPort) : serverPort_(serverPort) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 4);
    // The bind left the port at 0, so the kernel chose one; it is read back here, before the
    // thread starts and before a test can ask for `port()`.
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { run(); });
}

SyncProxy::~SyncProxy() {
    // The thread sees the flag after at most one 50 ms poll when idle. It must be joined before
    // the listener is closed, since `run` still polls that descriptor.
    stopping_ = true;
    thread_.join();
    ::close(listener_);
}

int SyncProxy::sentByDevice(const std::string& kind) {
    std::lock_guard lock(mutex_);
    // A kind not seen so far is entered with 0, which is why reading needs the lock and a map that
    // may change.
    return sent_[kind];
}

int SyncProxy::passedToDevice(const std::string& kind) {
    std::lock_guard lock(mutex_);
    return passed_[kind];
}

void SyncProxy::run() {
    while (!stopping_) {
        pollfd waiting{listener_, POLLIN, 0};
        if (::poll(&waiting, 1, 50) <= 0) continue;
        const int device = ::accept(listener_, nullptr, nullptr);
        if (device < 0) continue;
        const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(serverPort_);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) relay(device, server);
        ::close(server);
        ::close(device);
    }
}

void SyncProxy::relay(int device, int server) {
    std::string fromDevice;
    std::string fromServer;
    while (!stopping_) {
        pollfd sockets[2] = {{device, POLLIN, 0}, {server, POLLIN, 0}};
        if (::poll(sockets, 2, 50) <= 0) continue;
        char chunk[65536];
        if (sockets[0].revents) {
            const ssize_t count = ::recv(device, chunk, sizeof chunk, 0);
            // Returning lets `run` close both sockets, so the end of one side reaches the other.
            if (count <= 0) return;
            fromDevice.append(chunk, static_cast<std::size_t>(count));
            for (const auto& [kind, bytes] : takeFrames(fromDevice)) {
                {
                    std::lock_guard lock(mutex_);
                    ++sent_[kind];
                }
                sendAll(server, bytes);
            }
        }
        if (sockets[1].revents) {
            const ssize_t count = ::recv(server, chunk, sizeof chunk, 0);
            if (count <= 0) return;
            fromServer.append(chunk, static_cast<std::size_t>(count));
            for (const auto& [kind, bytes] : takeFrames(fromServer)) {
                // Frames that arrive while held are discarded, not kept for later. This test comes
                // first, so a held show patch doesn't use up a pending drop.
                if (held_) continue;
                // The exchange clears the flag as it reads it, and is reached for show patches
                // alone: of two in a row, the first is lost and the second passes.
                if (kind == "showPatch" && dropPatch_.exchange(false)) continue;
                sendAll(device, bytes);
                std::lock_guard lock(mutex_);
                ++passed_[kind];
            }
        }
    }
}

} // namespace cadenzio::testing
