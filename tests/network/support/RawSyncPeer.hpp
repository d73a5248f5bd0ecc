// A device written for the tests from the protocol's description alone: plain
// POSIX sockets, its own framing, JSON, Base64 and HMAC (nlohmann and OpenSSL),
// and no code of the project on the wire, so that the server is checked against
// an independent peer.
#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cadenzio::testing {

class RawSyncPeer {
public:
    struct Message {
        std::string kind;
        /// The payload's bytes (JSON text, or empty).
        std::string payload;
        nlohmann::json json() const { return nlohmann::json::parse(payload); }
    };

    /// Connects to 127.0.0.1 at the port, from the given loopback address; a
    /// receive buffer size above 0 makes a device that takes its data slowly.
    explicit RawSyncPeer(std::uint16_t port, const std::string& fromAddress = "127.0.0.1", int receiveBufferBytes = 0);
    ~RawSyncPeer();
    RawSyncPeer(const RawSyncPeer&) = delete;
    RawSyncPeer& operator=(const RawSyncPeer&) = delete;

    bool connected() const { return socket_ >= 0; }
    int socket() const { return socket_; }

    void sendBytes(const std::string& bytes);
    /// One frame: 4-byte big-endian length and the envelope {"kind", "payload" in Base64}.
    void send(const std::string& kind, const std::string& payloadJSON = {});
    void sendJSON(const std::string& kind, const nlohmann::json& payload) { send(kind, payload.dump()); }

    /// The next message, or none when nothing complete comes within the time or the stream ends.
    std::optional<Message> receive(std::chrono::milliseconds limit = std::chrono::milliseconds(3000));
    /// The next message that is not of the kind (for example skipping pongs).
    std::optional<Message> receiveSkipping(const std::string& kind,
                                           std::chrono::milliseconds limit = std::chrono::milliseconds(3000));
    /// True when the server ends the stream (or resets it) within the time; messages before it are dropped.
    bool waitForClose(std::chrono::milliseconds limit);

    /// Sends a hello and returns the challenge's nonce (empty when none came).
    std::vector<std::uint8_t> hello(const std::string& role, std::int64_t version,
                                    const std::string& name = "Test phone");
    /// hello, then auth with the PIN's proof; returns the auth result's JSON (null when none came).
    nlohmann::json pair(const std::string& pin, const std::string& deviceID, const std::string& role = "companion",
                        std::int64_t version = 19);

    /// HMAC-SHA256 over the proof context, the device ID and the nonce.
    static std::vector<std::uint8_t> proof(const std::string& key, const std::string& deviceID,
                                           const std::vector<std::uint8_t>& nonce);
    static std::string base64(const std::vector<std::uint8_t>& bytes);
    static std::vector<std::uint8_t> unbase64(const std::string& text);

private:
    int socket_ = -1;
    std::string buffer_;
};

} // namespace cadenzio::testing
