#include "network/support/LoopbackHttpServer.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace cadenzio::testing {
namespace {

std::string lowercased(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

int loopbackSocket(std::uint16_t port, std::uint16_t& bound) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        throw std::runtime_error("cannot bind a loopback port");
    // With port 0 the kernel picks a free port at bind, so the real number has to be read back
    // from the socket.
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    bound = ntohs(address.sin_port);
    return fd;
}

/// Reads until the request's headers and its Content-Length body are in; false
/// when the peer goes or the server stops first.
bool readRequest(int connection, int wakeUp, LoopbackHttpServer::Request& request) {
    std::string received;
    std::size_t headerEnd = std::string::npos;
    std::size_t bodyLength = 0;
    for (;;) {
        // The headers are parsed once, when the blank line first shows up; after that headerEnd is
        // set, and further passes only wait for the body.
        if (headerEnd == std::string::npos && (headerEnd = received.find("\r\n\r\n")) != std::string::npos) {
            std::size_t lineStart = received.find("\r\n") + 2;
            const std::string requestLine = received.substr(0, lineStart - 2);
            const auto space = requestLine.find(' ');
            request.method = requestLine.substr(0, space);
            // The target lies between the first and last space: in "GET /a HTTP/1.1" these are at
            // 3 and 6, so two characters from 4 give "/a".
            request.target = requestLine.substr(space + 1, requestLine.rfind(' ') - space - 1);
            // The last header line ends at headerEnd itself, which puts lineStart two past it and
            // ends the loop. A request without headers starts there and skips it.
            while (lineStart < headerEnd) {
                const std::size_t lineEnd = received.find("\r\n", lineStart);
                const std::string line = received.substr(lineStart, lineEnd - lineStart);
                const auto colon = line.find(':');
                std::string value = line.substr(colon + 1);
                // For a value of nothing but spaces the search gives npos, and the erase then
                // empties it.
                value.erase(0, value.find_first_not_of(' '));
                request.headers.emplace_back(lowercased(line.substr(0, colon)), value);
                lineStart = lineEnd + 2;
            }
            const std::string length = request.header("content-length");
            bodyLength = length.empty() ? 0 : std::stoul(length);
            // From here on headerEnd is the offset of the body's first byte, past the four bytes
            // of the blank line.
            headerEnd += 4;
        }
        if (headerEnd != std::string::npos && received.size() >= headerEnd + bodyLength) {
            request.body = received.substr(headerEnd, bodyLength);
            return true;
        }
        pollfd waits[2] = {{connection, POLLIN, 0}, {wakeUp, POLLIN, 0}};
        // The poll has no time limit, so the wake-up pipe is what ends the wait for a client that
        // stops sending midway.
        if (::poll(waits, 2, -1) < 0 || waits[1].revents != 0) return false;
        char chunk[65536];
        const ssize_t read = ::recv(connection, chunk, sizeof chunk, 0);
        if (read <= 0) return false;
        received.append(chunk, static_cast<std::size_t>(read));
    }
}

} // namespace

std::string LoopbackHttpServer::Request::header(std::string_view name) const {
    const std::string wanted = lowercased(std::string(name));
    // Keys were lowercased when stored, so lowering the wanted name makes the lookup
    // case-insensitive. The first of several equal headers wins, and a missing one gives an empty
    // string.
    for (const auto& [key, value] : headers)
        if (key == wanted) return value;
    return {};
}

LoopbackHttpServer::LoopbackHttpServer() {
    listener_ = loopbackSocket(0, port_);
    if (::listen(listener_, 16) != 0 || ::pipe2(wakeUp_, O_CLOEXEC) != 0)
        throw std::runtime_error("cannot listen on a loopback port");
    // Started last, because run() uses the listener and the pipe at once.
    thread_ = std::thread([this] { run(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    {
        // Setting the flag under the mutex keeps a held answer from missing it between testing its
        // condition and going to sleep. The notify frees a held answer, the pipe byte frees a
        // poll; nobody reads that byte, so it stays visible to both polls. Descriptors are closed
        // only after the join, when the thread can't use them any more.
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    (void)!::write(wakeUp_[1], "x", 1);
    thread_.join();
    for (const int connection : silentConnections_) ::close(connection);
    ::close(listener_);
    ::close(wakeUp_[0]);
    ::close(wakeUp_[1]);
}

std::string LoopbackHttpServer::url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

// Ends silence but not a hold. A request already held gets these values too, since serve() reads
// them after its wait.
void LoopbackHttpServer::answerWith(int status, std::string body) {
    const std::lock_guard lock(mutex_);
    status_ = status;
    body_ = std::move(body);
    silent_ = false;
}

void LoopbackHttpServer::keepSilent() {
    const std::lock_guard lock(mutex_);
    silent_ = true;
}

void LoopbackHttpServer::holdAnswers() {
    const std::lock_guard lock(mutex_);
    holding_ = true;
}

void LoopbackHttpServer::release() {
    {
        const std::lock_guard lock(mutex_);
        holding_ = false;
    }
    changed_.notify_all();
}

std::vector<LoopbackHttpServer::Request> LoopbackHttpServer::requests() const {
    const std::lock_guard lock(mutex_);
    return requests_;
}

bool LoopbackHttpServer::waitForRequests(std::size_t count, std::chrono::milliseconds limit) const {
    std::unique_lock lock(mutex_);
    // Returns false if the limit passes with fewer requests. The count covers all requests since
    // construction, not just new ones.
    return changed_.wait_for(lock, limit, [&] { return requests_.size() >= count; });
}

// Binds a port without listening and closes it again, so the number returned is one the kernel had
// just found free.
std::uint16_t LoopbackHttpServer::closedPort() {
    std::uint16_t port = 0;
    ::close(loopbackSocket(0, port));
    return port;
}

void LoopbackHttpServer::run() {
    for (;;) {
        pollfd waits[2] = {{listener_, POLLIN, 0}, {wakeUp_[0], POLLIN, 0}};
        // The stop signal is checked before the listener, so a connection waiting at shutdown is
        // not accepted.
        if (::poll(waits, 2, -1) < 0 || waits[1].revents != 0) return;
        const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection >= 0) serve(connection);
    }
}

void LoopbackHttpServer::serve(int connection) {
    Request request;
    if (!readRequest(connection, wakeUp_[0], request)) {
        ::close(connection);
        return;
    }
    std::unique_lock lock(mutex_);
    // Recorded before any silence or hold, so waitForRequests() can see a request that has had no
    // answer yet.
    requests_.push_back(std::move(request));
    changed_.notify_all();
    if (silent_) {
        // Left open until the destructor, so the client sees neither data nor a close. Silence is
        // tested before the hold and so takes precedence.
        silentConnections_.push_back(connection);
        return;
    }
    // The wait gives up the mutex, so release() and answerWith() can run meanwhile. As this is the
    // only serving thread, later connections stay unaccepted during a hold.
    changed_.wait(lock, [&] { return !holding_ || stopping_; });
    const std::string answer = "HTTP/1.1 " + std::to_string(status_) + " Answer\r\nContent-Type: application/json\r\n" +
                               "Content-Length: " + std::to_string(body_.size()) + "\r\nConnection: close\r\n\r\n" +
                               body_;
    // The answer is a complete copy by now, so a slow client doesn't keep the test's calls waiting
    // for the mutex.
    lock.unlock();
    std::size_t sent = 0;
    while (sent < answer.size()) {
        // send() may take only part of the answer, hence the loop. MSG_NOSIGNAL turns a vanished
        // client into an error return instead of a SIGPIPE that would end the test process.
        const ssize_t written = ::send(connection, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
        if (written <= 0) break;
        sent += static_cast<std::size_t>(written);
    }
    ::shutdown(connection, SHUT_WR);
    ::close(connection);
}

} // namespace cadenzio::testing
