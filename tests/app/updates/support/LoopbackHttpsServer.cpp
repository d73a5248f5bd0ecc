#include "app/updates/support/LoopbackHttpsServer.hpp"

#include "support/ChildProcess.hpp"

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace cadenzio::testing {
namespace {

// Bounds how much is collected from a client that never sends the blank line ending its headers.
constexpr std::size_t maxRequestBytes = 16 * 1024;

// Clients go by the number, so a general word will do for other codes.
std::string reason(int status) {
    switch (status) {
    case 200: return "OK";
    case 302: return "Found";
    case 404: return "Not Found";
    default: return "Status";
    }
}

// Sends at most 64 KiB per call, as SSL_write takes its length as an int. Returns false once the
// connection fails; an empty text succeeds without a call.
bool writeAll(SSL* ssl, std::string_view bytes) {
    while (!bytes.empty()) {
        const int written =
            SSL_write(ssl, bytes.data(), static_cast<int>(std::min<std::size_t>(bytes.size(), 1 << 16)));
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

} // namespace

LoopbackHttpsServer::LoopbackHttpsServer(const std::filesystem::path& folder) : certificate_(folder / "cert.pem") {
    // A client that gives up mid-answer must not end the test process.
    std::signal(SIGPIPE, SIG_IGN);
    const std::filesystem::path key = folder / "key.pem";
    // The certificate names the address as subjectAltName because clients check an IP address in a
    // URL against that. -nodes leaves the key without a password, so it can be loaded unattended.
    ChildProcess made({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                       "-keyout", key.string(), "-out", certificate_.string(), "-days", "2", "-subj", "/CN=127.0.0.1",
                       "-addext", "subjectAltName=IP:127.0.0.1"});
    if (made.wait() != 0) throw std::runtime_error("openssl req failed");

    context_ = SSL_CTX_new(TLS_server_method());
    if (context_ == nullptr || SSL_CTX_use_certificate_file(context_, certificate_.c_str(), SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_use_PrivateKey_file(context_, key.c_str(), SSL_FILETYPE_PEM) != 1) {
        throw std::runtime_error("no TLS context");
    }
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays 0, which lets the system choose a free one; getsockname() then reads back
    // which.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 8) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("cannot listen");
    }
    port_ = ntohs(address.sin_port);
    // Started last, since run() uses the context and the listening socket.
    thread_ = std::thread([this] { run(); });
}

LoopbackHttpsServer::~LoopbackHttpsServer() {
    // The thread notices this within about 20 ms, or after the answer it is giving. It must be
    // joined before the socket and the context it uses are released.
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) ::close(listener_);
    SSL_CTX_free(context_);
}

std::string LoopbackHttpsServer::url(std::string_view path) const {
    return "https://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

void LoopbackHttpsServer::serve(const std::string& path, Response response) {
    const std::lock_guard guard(lock_);
    responses_[path] = std::move(response);
}

// Counts requests answered with 404 too; a path nobody asked for gives 0.
int LoopbackHttpsServer::requestCount(const std::string& path) const {
    const std::lock_guard guard(lock_);
    const auto found = requests_.find(path);
    return found == requests_.end() ? 0 : found->second;
}

void LoopbackHttpsServer::run() {
    while (!stopping_) {
        pollfd waiting{listener_, POLLIN, 0};
        // Waits at most 20 ms, so that stopping_ is looked at regularly even when no client comes.
        if (::poll(&waiting, 1, 20) <= 0) continue;
        const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) continue;
        answer(connection);
        ::close(connection);
    }
}

void LoopbackHttpsServer::answer(int connection) {
    // A client that falls silent ends a read after five seconds instead of blocking the only
    // thread.
    timeval timeout{5, 0};
    ::setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    SSL* ssl = SSL_new(context_);
    SSL_set_fd(ssl, connection);
    if (SSL_accept(ssl) == 1) {
        std::string request;
        char buffer[4096];
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < maxRequestBytes) {
            const int read = SSL_read(ssl, buffer, sizeof buffer);
            if (read <= 0) break;
            request.append(buffer, static_cast<std::size_t>(read));
        }
        // In "GET /feed HTTP/1.1" the first blank is at 3, so the path starts at 4 and runs to the
        // blank at 9, giving "/feed".
        const std::size_t pathStart = request.find(' ') + 1;
        const std::string path = request.substr(pathStart, request.find(' ', pathStart) - pathStart);
        Response response;
        response.status = 404;
        response.body = "not found";
        {
            const std::lock_guard guard(lock_);
            ++requests_[path];
            // Copied under the lock, so that sending a long body does not hold up serve() or
            // requestCount().
            if (const auto found = responses_.find(path); found != responses_.end()) response = found->second;
        }
        std::string head = "HTTP/1.1 " + std::to_string(response.status) + " " + reason(response.status) + "\r\n";
        // Without a length, the client knows the end of the body only by the connection closing.
        if (response.sendsLength) head += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
        for (const auto& [name, value] : response.headers) head += name + ": " + value + "\r\n";
        head += "Connection: close\r\n\r\n";
        // The TLS closing message tells the client that the answer is complete, so it is sent only
        // if everything was written.
        if (writeAll(ssl, head) && writeAll(ssl, response.body)) SSL_shutdown(ssl);
    }
    // Does not close the socket; run() does that afterwards.
    SSL_free(ssl);
    ERR_clear_error();
}

} // namespace cadenzio::testing
