/*
 * Joins a TCP acceptor on its own serial queue with a publisher that announces its port.
 * makeListener() opens the port, start() begins the accept loop and then announces the service,
 * and cancel() undoes both in reverse. The handler and the acceptor are set, used and cleared on
 * the queue, which is why the public methods go through queue.sync().
 */
#include "network/bonjour/BonjourListener.hpp"

#include "core/product/CadenzioConstants.hpp"
#include "network/bonjour/BonjourAdvertiser.hpp"
#include "network/bonjour/BonjourServicePublisher.hpp"
#include "network/io/SerialQueue.hpp"
#include "network/io/TcpListenerSocket.hpp"
#include "network/server/SyncNetworkError.hpp"

#include <mutex>
#include <optional>

namespace cadenzio {

struct BonjourListener::Impl {
    Impl(std::string name, std::uint16_t requestedPort) : serviceName(std::move(name)) {
        queue.sync([&] {
            acceptor.emplace(openListeningSocket(queue.context(), requestedPort));
            port = acceptor->local_endpoint().port();
        });
    }

    ~Impl() { cancel(); }

    void acceptNext() {
        acceptor->async_accept([this](asio::error_code error, asio::ip::tcp::socket socket) {
            // Empty after cancel(): a connection accepted just before is dropped, and its socket
            // closes itself.
            if (!acceptor) return;
            // release() gives up the descriptor, which the socket's destructor would otherwise
            // close under the handler.
            if (!error && handler) handler(socket.release());
            if (error != asio::error::operation_aborted) acceptNext();
        });
    }

    void cancel() {
        // Withdrawn before the port closes, so that the service is not announced without a
        // listener behind it. A second call, such as the destructor's, finds both already empty.
        publisher.reset();
        queue.sync([this] { acceptor.reset(); });
        cancelled = true;
    }

    const std::string serviceName;
    const std::string serviceType{CadenzioConstants::bonjourServiceType};
    std::uint16_t port = 0;
    ConnectionHandler handler;
    bool started = false;
    bool cancelled = false;
    std::unique_ptr<BonjourServicePublisher> publisher;
    // Declared before the acceptor, which uses its context and so must be destroyed first.
    SerialQueue queue{"Cadenzio.Bonjour"};
    std::optional<asio::ip::tcp::acceptor> acceptor;
};

BonjourListener::BonjourListener(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
BonjourListener::~BonjourListener() = default;

std::uint16_t BonjourListener::port() const { return impl_->port; }
const std::string& BonjourListener::serviceName() const { return impl_->serviceName; }
const std::string& BonjourListener::serviceType() const { return impl_->serviceType; }

void BonjourListener::setNewConnectionHandler(ConnectionHandler handler) {
    impl_->queue.sync([&] { impl_->handler = std::move(handler); });
}

void BonjourListener::start() {
    if (impl_->started || impl_->cancelled) return;
    impl_->started = true;
    impl_->queue.sync([this] { impl_->acceptNext(); });
    impl_->publisher = std::make_unique<BonjourServicePublisher>(impl_->serviceName, impl_->serviceType, impl_->port);
}

void BonjourListener::cancel() { impl_->cancel(); }

std::unique_ptr<BonjourListener> BonjourAdvertiser::makeListener(std::uint16_t port, const std::string& name) {
    try {
        // The constructor is private and open to this friend only, so std::make_unique could not
        // call it.
        return std::unique_ptr<BonjourListener>(
            new BonjourListener(std::make_unique<BonjourListener::Impl>(name, port)));
    } catch (const SyncNetworkError&) {
        return nullptr;
    }
}

} // namespace cadenzio
