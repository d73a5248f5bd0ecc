// Sends HTTP requests. The network library carries the real client; tests hand in
// their own. A request that gets no answer at all (no connection, a time-out, a
// cancellation, any transport failure) throws HttpTransportError; every answer,
// whatever its status, is returned.
#pragma once

#include "core/http/HttpRequest.hpp"
#include "core/http/HttpResponse.hpp"

#include <stdexcept>
#include <stop_token>

namespace cadenzio {

/// No answer arrived; the message says why (for logs, not for the operator).
class HttpTransportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class HttpClient {
public:
    virtual ~HttpClient() = default;
    /// Sends the request once, without retrying or following redirects, and waits
    /// for the whole answer. A stop request ends the exchange as a transport failure.
    /// Safe to call from several threads at once.
    virtual HttpResponse perform(const HttpRequest& request, std::stop_token stop = {}) = 0;
};

} // namespace cadenzio
