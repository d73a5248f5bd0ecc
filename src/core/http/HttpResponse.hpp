// An answer to an HTTP request: its status and body.
#pragma once

#include <string>

namespace cadenzio {

struct HttpResponse {
    /// The HTTP status; 0 when what came back was not an HTTP answer.
    int status = 0;
    std::string body;
    /// The body was longer than the request allowed: only its start is here, or
    /// none of it when the length the server announced was already too long.
    bool cut = false;

    friend bool operator==(const HttpResponse&, const HttpResponse&) = default;
};

} // namespace cadenzio
