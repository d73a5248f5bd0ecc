// The HTTP client of the application, on libcurl: HTTP and HTTPS only, the
// system's certificate store checked, no redirects followed, the request's
// time-out for the whole exchange, and a stop request that ends the exchange.
#pragma once

#include "core/http/HttpClient.hpp"

#include <cstddef>
#include <memory>

namespace cadenzio {

class CurlHttpClient final : public HttpClient {
public:
    /// Bodies of answers beyond this are cut; no answer the application reads is near it.
    static constexpr std::size_t maxAnswerBytes = std::size_t{4} << 20;

    CurlHttpClient();

    /// The process's client.
    static std::shared_ptr<CurlHttpClient> shared();

    HttpResponse perform(const HttpRequest& request, std::stop_token stop = {}) override;
};

} // namespace cadenzio
