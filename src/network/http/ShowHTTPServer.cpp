/*
 * Accepts connections on a serial queue, reads once from each, and answers with the show document,
 * a 404 or a 500 before closing. The acceptor and its generation count belong to that queue, while
 * the provider has a mutex because configure() may run on another thread, and the port is an
 * atomic that can be read without waiting. start() and stop() wait for the queue and raise the
 * generation, so that a completion left over from an earlier listener does nothing. A connection
 * lives as long as a pending handler holds its shared pointer.
 */
#include "network/http/ShowHTTPServer.hpp"

#include "core/sync/SyncCodec.hpp"
#include "core/text/Format.hpp"
#include "core/text/UnicodeText.hpp"
#include "network/io/SerialQueue.hpp"
#include "network/io/TcpListenerSocket.hpp"

#include <asio/steady_timer.hpp>
#include <asio/write.hpp>

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <string_view>

namespace cadenzio {
namespace {

using asio::ip::tcp;

constexpr std::size_t kMaxRequestBytes = 8192;

std::string response(int status, std::string_view body, std::string_view contentType) {
    return format("HTTP/1.1 %d OK\r\nContent-Type: %@\r\nContent-Length: %lu\r\nConnection: close\r\n\r\n",
                  {status, contentType, body.size()}) +
           std::string(body);
}

/// The document's JSON without the pairing PIN, or none when it cannot be written.
std::optional<std::string> servedJSON(ShowDocument document) {
    // The document is taken by value, so the PIN is removed from this parameter and not from the
    // caller's object.
    document.manifest.network.pairingPIN.reset();
    try {
        const auto bytes = SyncCodec::encode(document);
        std::string text(bytes.begin(), bytes.end());
        // Bytes that are not valid UTF-8 are served as an empty object with status 200, whereas an
        // encoding exception leads to a 500.
        return isValidUtf8(text) ? text : "{}";
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

/// One accepted connection and its single request.
struct Connection {
    // The timer takes its executor from the member, since the parameter of the same name has been
    // moved from by then. This relies on `socket` being declared before `timeout`.
    explicit Connection(tcp::socket socket) : socket(std::move(socket)), timeout(this->socket.get_executor()) {}
    tcp::socket socket;
    asio::steady_timer timeout;
    std::string request = std::string(kMaxRequestBytes, '\0');
    // Kept in the connection because async_write only refers to these bytes until it completes.
    std::string answer;
};

} // namespace

struct ShowHTTPServer::Impl {
    explicit Impl(double readTimeout) : readTimeout(readTimeout) {}

    void acceptNext(std::uint64_t generation) {
        acceptor->async_accept([this, generation](asio::error_code error, tcp::socket socket) {
            // The first start() listens as generation 2 and a stop() makes it 3, so an accept
            // still queued with 2 ends here and its socket is dropped unserved.
            if (generation != listenGeneration || !acceptor) return;
            if (!error) serve(std::make_shared<Connection>(std::move(socket)));
            if (error != asio::error::operation_aborted) acceptNext(generation);
        });
    }

    void serve(const std::shared_ptr<Connection>& connection) {
        connection->timeout.expires_after(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(readTimeout)));
        connection->timeout.async_wait([connection](asio::error_code error) {
            if (error) return; // the request came in time
            asio::error_code ignored;
            // Closing ends the pending read, whose handler then sees a count of 0 and sends
            // nothing.
            connection->socket.close(ignored);
        });
        connection->socket.async_read_some(
            asio::buffer(connection->request), [this, connection](asio::error_code, std::size_t count) {
                connection->timeout.cancel();
                const std::string_view request(connection->request.data(), count);
                asio::error_code ignored;
                // Nothing, or bytes that are not text: no answer.
                if (count == 0 || !isValidUtf8(request)) return connection->socket.close(ignored);
                connection->answer = request.find("GET /show") != std::string_view::npos
                                         ? showAnswer()
                                         : response(404, "Not Found", "text/plain");
                asio::async_write(connection->socket, asio::buffer(connection->answer),
                                  [connection](asio::error_code, std::size_t) {
                                      asio::error_code ignored;
                                      connection->socket.shutdown(tcp::socket::shutdown_both, ignored);
                                      connection->socket.close(ignored);
                                  });
            });
    }

    std::string showAnswer() {
        DocumentProvider current;
        {
            std::lock_guard lock(providerMutex);
            // Copied so that the lock is free while the provider runs; a provider that called
            // configure() would otherwise lock the same mutex twice.
            current = provider;
        }
        std::optional<ShowDocument> document;
        if (current) document = current();
        if (document)
            if (auto json = servedJSON(std::move(*document))) return response(200, *json, "application/json");
        return response(500, "No show loaded", "text/plain");
    }

    const double readTimeout;
    std::mutex providerMutex;
    DocumentProvider provider;
    std::atomic<std::uint16_t> listeningPort{0};
    SerialQueue queue{"Cadenzio.ShowHTTP"};
    // Declared after `queue`, so that it is destroyed before the I/O context it uses.
    std::optional<tcp::acceptor> acceptor;
    std::uint64_t listenGeneration = 0;
};

ShowHTTPServer::ShowHTTPServer(double readTimeout) : impl_(std::make_unique<Impl>(readTimeout)) {}

ShowHTTPServer::~ShowHTTPServer() {
    stop();
    // The handlers reach Impl through a plain pointer, so the thread must have ended before the
    // members are destroyed.
    impl_->queue.shutdown();
}

void ShowHTTPServer::configure(DocumentProvider documentProvider) {
    std::lock_guard lock(impl_->providerMutex);
    impl_->provider = std::move(documentProvider);
}

void ShowHTTPServer::start(std::uint16_t port) {
    impl_->queue.sync([&] {
        // An earlier listener is closed first, so that the same port can be opened again.
        ++impl_->listenGeneration;
        impl_->acceptor.reset();
        impl_->listeningPort = 0;
        impl_->acceptor.emplace(openListeningSocket(impl_->queue.context(), port));
        // Asked of the socket, because port 0 lets the system choose. If opening throws, the port
        // stays 0 and there is no acceptor.
        impl_->listeningPort = impl_->acceptor->local_endpoint().port();
        impl_->acceptNext(++impl_->listenGeneration);
    });
}

void ShowHTTPServer::stop() {
    impl_->queue.sync([this] {
        ++impl_->listenGeneration;
        impl_->acceptor.reset();
        impl_->listeningPort = 0;
    });
}

std::uint16_t ShowHTTPServer::listeningPort() const { return impl_->listeningPort.load(); }

} // namespace cadenzio
