// One HTTP request as a value: what a client sends, built without sending it.
#pragma once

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
    /// Seconds the whole exchange may take, from connecting to the last byte of the answer.
    double timeoutSeconds = 60;

    friend bool operator==(const HttpRequest&, const HttpRequest&) = default;
};

} // namespace cadenzio
