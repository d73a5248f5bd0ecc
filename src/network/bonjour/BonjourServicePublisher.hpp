// Announces one TCP service on the local network through the avahi-daemon for as
// long as the object lives: a name, a DNS-SD type, a port, the default domain and
// no TXT record. When another service already has the name, Avahi's alternative
// name is taken ("Name #2"). A daemon that is not running yet, or restarts, gets
// the service as soon as it is back.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace cadenzio {

class BonjourServicePublisher {
public:
    /// Starts announcing at once; never fails (without a daemon it waits for one).
    BonjourServicePublisher(std::string name, std::string type, std::uint16_t port);
    /// Withdraws the service.
    ~BonjourServicePublisher();
    BonjourServicePublisher(const BonjourServicePublisher&) = delete;
    BonjourServicePublisher& operator=(const BonjourServicePublisher&) = delete;

    /// The name in use: the given one, or the alternative taken after a collision.
    std::string name() const;
    const std::string& type() const;
    std::uint16_t port() const;

    /// DNS-SD names are at most 63 bytes: a longer one is cut at a character boundary.
    static std::string validServiceName(std::string name);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace cadenzio
