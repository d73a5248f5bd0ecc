// The network error of the listeners: the sync server's and the show endpoint's
// port could not be opened. The application shows the description inside its
// own sentence ("The phone connection could not start: %@").
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace cadenzio {

class SyncNetworkError : public std::runtime_error {
public:
    enum class Kind { listenerFailed, connectionFailed };

    /// `reason` is the system's text for why the port could not be opened.
    static SyncNetworkError listenerFailed(std::uint16_t port, const std::string& reason);

    Kind kind() const { return kind_; }

private:
    SyncNetworkError(Kind kind, const std::string& description) : std::runtime_error(description), kind_(kind) {}

    Kind kind_;
};

} // namespace cadenzio
