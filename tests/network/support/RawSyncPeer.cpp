/*
 * A test device's side of the sync protocol over one blocking TCP socket. Outgoing messages become
 * a JSON envelope behind a four-byte length; incoming bytes collect in `buffer_` until a whole
 * frame can be cut off its front. `pair` builds on `hello`: the nonce that the challenge brings
 * goes into the HMAC proof of the auth message, so the two steps must run in that order on the
 * same connection. A `socket_` of -1 marks a failed connection, on which sends do nothing and
 * reads report the end.
 */
#include "network/support/RawSyncPeer.hpp"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace cadenzio::testing {
namespace {

/// The fixed text every proof starts with, as the protocol defines it.
constexpr char kProofContext[] = "cadenzio-pair-v1";

sockaddr_in loopback(const std::string& address, std::uint16_t port) {
    sockaddr_in result{};
    result.sin_family = AF_INET;
    result.sin_port = htons(port);
    ::inet_pton(AF_INET, address.c_str(), &result.sin_addr);
    return result;
}

/// Waits until the socket has something to read (or its end) or the deadline passes; looks at least once.
bool readable(int socket, std::chrono::steady_clock::time_point deadline) {
    // Once the deadline has passed this is negative, and poll takes a negative timeout as "wait
    // without end"; the clamp to 0 below turns it into one look without waiting. A hangup or error
    // also makes poll return above 0, so the caller's recv gets to see the end.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd descriptor{socket, POLLIN, 0};
    return ::poll(&descriptor, 1, static_cast<int>(std::max<long>(left.count(), 0))) > 0;
}

} // namespace

RawSyncPeer::RawSyncPeer(std::uint16_t port, const std::string& fromAddress, int receiveBufferBytes) {
    socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The receive buffer has to be set before connect, because the window scaling that depends on
    // it is settled in the TCP handshake.
    if (receiveBufferBytes > 0)
        ::setsockopt(socket_, SOL_SOCKET, SO_RCVBUF, &receiveBufferBytes, sizeof receiveBufferBytes);
    // Port 0 leaves the local port to the kernel; binding before connect fixes just the source
    // address the server sees.
    const sockaddr_in local = loopback(fromAddress, 0);
    const sockaddr_in remote = loopback("127.0.0.1", port);
    if (::bind(socket_, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0 ||
        ::connect(socket_, reinterpret_cast<const sockaddr*>(&remote), sizeof remote) != 0) {
        ::close(socket_);
        socket_ = -1;
        return;
    }
    // Without Nagle's delay, small frames go out at once instead of waiting for earlier data to be
    // acknowledged.
    const int on = 1;
    ::setsockopt(socket_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

RawSyncPeer::~RawSyncPeer() {
    if (socket_ >= 0) ::close(socket_);
}

void RawSyncPeer::sendBytes(const std::string& bytes) {
    std::size_t sent = 0;
    while (socket_ >= 0 && sent < bytes.size()) {
        // send may take just part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to a
        // closed connection into an error; otherwise SIGPIPE would end the test program. The
        // caller isn't told of a failure.
        const ssize_t count = ::send(socket_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (count <= 0) return;
        sent += static_cast<std::size_t>(count);
    }
}

void RawSyncPeer::send(const std::string& kind, const std::string& payloadJSON) {
    const nlohmann::json envelope = {{"kind", kind}, {"payload", base64({payloadJSON.begin(), payloadJSON.end()})}};
    const std::string body = envelope.dump();
    const auto length = static_cast<std::uint32_t>(body.size());
    // Highest byte first: a body of 300 bytes gives 0, 0, 1, 44. The length covers the envelope
    // alone, not these four bytes.
    std::string frame = {static_cast<char>(length >> 24), static_cast<char>(length >> 16),
                         static_cast<char>(length >> 8), static_cast<char>(length)};
    sendBytes(frame + body);
}

// Looks in `buffer_` before the socket, so a frame that came along with an earlier one is returned
// even with a limit of 0. Bytes of an unfinished frame stay in `buffer_` after a timeout, and the
// next call goes on from there. An envelope that isn't valid JSON or lacks a key throws.
std::optional<RawSyncPeer::Message> RawSyncPeer::receive(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (socket_ >= 0) {
        if (buffer_.size() >= 4) {
            const auto* header = reinterpret_cast<const unsigned char*>(buffer_.data());
            const std::size_t length =
                std::size_t{header[0]} << 24 | std::size_t{header[1]} << 16 | std::size_t{header[2]} << 8 | header[3];
            if (buffer_.size() >= 4 + length) {
                const auto envelope = nlohmann::json::parse(buffer_.substr(4, length));
                buffer_.erase(0, 4 + length);
                const auto payload = unbase64(envelope.at("payload").get<std::string>());
                return Message{envelope.at("kind").get<std::string>(), std::string(payload.begin(), payload.end())};
            }
        }
        if (!readable(socket_, deadline)) return std::nullopt;
        char chunk[65536];
        const ssize_t count = ::recv(socket_, chunk, sizeof chunk, 0);
        if (count <= 0) return std::nullopt;
        buffer_.append(chunk, static_cast<std::size_t>(count));
    }
    return std::nullopt;
}

std::optional<RawSyncPeer::Message> RawSyncPeer::receiveSkipping(const std::string& kind,
                                                                 std::chrono::milliseconds limit) {
    // One deadline covers all the skipped messages; giving each `receive` the full limit would let
    // a steady run of pongs stretch the wait.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (true) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        auto message = receive(std::max(left, std::chrono::milliseconds(0)));
        if (!message || message->kind != kind) return message;
    }
}

// Reads straight from the socket and leaves `buffer_` alone. recv gives 0 for an orderly end and
// -1 for a reset, and both count as closed; data that still arrives is thrown away until then.
bool RawSyncPeer::waitForClose(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (socket_ >= 0) {
        if (!readable(socket_, deadline)) return false;
        char chunk[65536];
        if (::recv(socket_, chunk, sizeof chunk, 0) <= 0) return true;
    }
    return true;
}

std::vector<std::uint8_t> RawSyncPeer::hello(const std::string& role, std::int64_t version, const std::string& name) {
    sendJSON("hello", {{"protocolVersion", version}, {"clientName", name}, {"requestedRole", role}});
    // Pongs may come between the messages; a message of another kind in place of the challenge
    // gives the empty nonce that `pair` takes as failure.
    const auto challenge = receiveSkipping("pong");
    if (!challenge || challenge->kind != "challenge") return {};
    return unbase64(challenge->json().at("nonce").get<std::string>());
}

nlohmann::json RawSyncPeer::pair(const std::string& pin, const std::string& deviceID, const std::string& role,
                                 std::int64_t version) {
    const auto nonce = hello(role, version);
    if (nonce.empty()) return nullptr;
    // The device ID sent here must be the one that goes into the proof, since the receiver needs
    // the same input to compute the same code.
    sendJSON("auth", {{"deviceID", deviceID}, {"method", "pin"}, {"proof", base64(proof(pin, deviceID, nonce))}});
    const auto result = receiveSkipping("pong");
    if (!result || result->kind != "authResult") return nullptr;
    return result->json();
}

std::vector<std::uint8_t> RawSyncPeer::proof(const std::string& key, const std::string& deviceID,
                                             const std::vector<std::uint8_t>& nonce) {
    // The context is appended as a C string, so its closing zero byte isn't part of the input. The
    // nonce follows as raw bytes, zeros included, with no separator between the parts.
    std::string input = kProofContext + deviceID;
    input.append(nonce.begin(), nonce.end());
    std::vector<std::uint8_t> code(EVP_MAX_MD_SIZE);
    unsigned length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(input.data()),
         input.size(), code.data(), &length);
    // SHA-256 fills 32 bytes of the larger buffer; the rest is cut off so that it doesn't get into
    // the Base64 text.
    code.resize(length);
    return code;
}

std::string RawSyncPeer::base64(const std::vector<std::uint8_t>& bytes) {
    // Four characters for each started group of three bytes, plus one for the zero byte that
    // EVP_EncodeBlock writes at the end. For 5 bytes that is 4 * 2 + 1 = 9, and the resize below
    // leaves 8.
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int length =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(), static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

std::vector<std::uint8_t> RawSyncPeer::unbase64(const std::string& text) {
    std::vector<std::uint8_t> bytes(text.size() / 4 * 3 + 3);
    const int length = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                       static_cast<int>(text.size()));
    if (length < 0) return {};
    std::size_t size = static_cast<std::size_t>(length);
    // EVP_DecodeBlock counts the padding as zero bytes.
    if (text.size() >= 1 && text[text.size() - 1] == '=') --size;
    // Eight characters decode to 6 bytes; with one "=" at the end 5 of them are real, with two 4.
    if (text.size() >= 2 && text[text.size() - 2] == '=') --size;
    bytes.resize(size);
    return bytes;
}

} // namespace cadenzio::testing
