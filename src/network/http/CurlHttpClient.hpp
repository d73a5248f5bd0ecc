// The HTTP client of the application, on libcurl. It keeps the rules each request
// carries: HTTP and HTTPS only, or HTTPS alone (also after a redirect); redirects
// followed only as far as allowed; the time-outs; the bound on the answer's size,
// refused early when the server announces a longer body. The server's certificate
// is always checked, against the system's authorities or a CA file that only tests
// pass, and a stop request ends the exchange.
#pragma once

#include "core/http/HttpClient.hpp"

#include <filesystem>
#include <memory>
#include <optional>

namespace cadenzio {

class CurlHttpClient final : public HttpClient {
public:
    struct Options {
        /// Trusts only the authorities in this file (tests).
        std::optional<std::filesystem::path> caFile;
    };

    explicit CurlHttpClient(Options options = {});

    /// The process's client.
    static std::shared_ptr<CurlHttpClient> shared();

    HttpResponse perform(const HttpRequest& request, std::stop_token stop = {}) override;
    HttpResponse performStreaming(const HttpRequest& request, const BodySink& sink, std::stop_token stop = {}) override;

private:
    /// One exchange. With a sink, the body of a successful answer goes there and
    /// the body of any other answer is not read.
    HttpResponse exchange(const HttpRequest& request, const BodySink* sink, std::stop_token stop) const;

    Options options_;
};

} // namespace cadenzio
