// Sends HTTP requests. The network library carries the real client; tests hand in
// their own. A request that gets no answer at all (no connection, a time-out, a
// cancellation, a refused scheme, any transport failure) throws HttpTransportError;
// every answer, whatever its status, is returned.
#pragma once

#include "core/http/HttpRequest.hpp"
#include "core/http/HttpResponse.hpp"

#include <functional>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <string_view>

namespace cadenzio {

/// No answer arrived; the message says why (for logs, not for the operator).
class HttpTransportError : public std::runtime_error {
public:
    /// What kept the answer away, for callers that tell these apart.
    enum class Reason {
        failed,
        /// The address, or a redirect, has a scheme the request does not allow.
        schemeRefused,
        /// The exchange was stopped on request.
        stopped,
    };

    explicit HttpTransportError(const std::string& message, Reason reason = Reason::failed)
        : std::runtime_error(message), reason_(reason) {}
    Reason reason() const noexcept { return reason_; }

private:
    Reason reason_;
};

class HttpClient {
public:
    /// Takes the pieces of a body as they arrive. What it throws ends the exchange
    /// and reaches the caller.
    using BodySink = std::function<void(std::string_view piece)>;

    virtual ~HttpClient() = default;
    /// Sends the request once, without retrying, follows redirects only as far as the
    /// request allows, and waits for the whole answer. A stop request ends the
    /// exchange as a transport failure. Safe to call from several threads at once.
    virtual HttpResponse perform(const HttpRequest& request, std::stop_token stop = {}) = 0;

    /// As perform, but the body of a successful (2xx) answer goes to `sink` piece by
    /// piece as it arrives, and the body of any other answer is not read: the answer
    /// comes back without a body. A client that cannot stream hands the body over in
    /// one piece.
    virtual HttpResponse performStreaming(const HttpRequest& request, const BodySink& sink, std::stop_token stop = {}) {
        HttpResponse response = perform(request, std::move(stop));
        if (response.status >= 200 && response.status < 300 && !response.body.empty()) sink(response.body);
        response.body.clear();
        return response;
    }
};

} // namespace cadenzio
