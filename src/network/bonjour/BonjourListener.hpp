// A TCP listener that announces itself on the local network as a Bonjour
// service. It is made bound and unstarted by BonjourAdvertiser; its owner
// installs the connection handler and starts it. Connections are accepted from
// any address.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace cadenzio {

class BonjourListener {
public:
    /// Takes a connected socket's descriptor, which the handler then owns.
    using ConnectionHandler = std::function<void(int socketDescriptor)>;

    ~BonjourListener();
    BonjourListener(const BonjourListener&) = delete;
    BonjourListener& operator=(const BonjourListener&) = delete;

    /// The bound port (the chosen one when the listener was asked for port 0).
    std::uint16_t port() const;
    const std::string& serviceName() const;
    const std::string& serviceType() const;

    /// Called on the listener's own thread for each new connection; set it before start().
    void setNewConnectionHandler(ConnectionHandler handler);
    /// Starts accepting and announces the service. Does nothing when started or cancelled.
    void start();
    /// Stops accepting and withdraws the service; the listener cannot be started again.
    void cancel();

private:
    friend struct BonjourAdvertiser;
    struct Impl;
    explicit BonjourListener(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace cadenzio
