// A minimal HTTP/1.1 endpoint of the show edition that answers "GET /show" with
// the current show document as JSON, one request per connection, to any client
// that reaches the port. The pairing PIN of the document's sync settings is never
// served, since the endpoint has no authentication. A client that sends nothing
// is closed after a read timeout.
#pragma once

#include "core/model/ShowDocument.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace cadenzio {

class ShowHTTPServer {
public:
    /// Where the served document comes from; called on the server's own thread.
    using DocumentProvider = std::function<std::optional<ShowDocument>()>;

    /// Seconds a new connection may take to send its request before it is closed.
    static constexpr double defaultReadTimeout = 10;

    explicit ShowHTTPServer(double readTimeout = defaultReadTimeout);
    ~ShowHTTPServer();
    ShowHTTPServer(const ShowHTTPServer&) = delete;
    ShowHTTPServer& operator=(const ShowHTTPServer&) = delete;

    /// Replaces the provider; each request uses the one stored when it is answered.
    void configure(DocumentProvider documentProvider);
    /// Listens on the port (0 takes any free port), replacing a listener started
    /// before. Throws SyncNetworkError.
    void start(std::uint16_t port);
    /// Stops listening; connections already accepted still get their answer.
    void stop();
    /// The port listened on; 0 while stopped.
    std::uint16_t listeningPort() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace cadenzio
