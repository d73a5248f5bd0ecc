// One HTTP request as a value: what a client sends, built without sending it,
// with the limits and safety rules the exchange keeps.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace cadenzio {

struct HttpRequest {
    std::string url;
    std::string method = "GET";
    /// Header names and values, in order. The client adds the length and the host.
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    /// Seconds the whole exchange may take, from connecting to the last byte of the
    /// answer; infinite: no bound on the whole (the other limits still hold).
    double timeoutSeconds = 60;
    /// Seconds connecting may take; 0: only the whole exchange's time-out.
    double connectTimeoutSeconds = 0;
    /// An exchange that moves less than a byte a second for this many seconds has
    /// stalled and fails; 0: no such check.
    double stallSeconds = 0;
    /// Only HTTPS, for the address and for every redirect; otherwise HTTP or HTTPS.
    bool httpsOnly = false;
    /// Redirects followed, to the schemes allowed; 0: a redirect is the answer.
    int maxRedirects = 0;
    /// The most bytes of an answer's body that are taken; what comes beyond it is
    /// not read (the answer comes back marked as cut).
    std::uint64_t maxAnswerBytes = std::uint64_t{4} << 20;

    friend bool operator==(const HttpRequest&, const HttpRequest&) = default;
};

} // namespace cadenzio
