// Fetches HTTPS addresses for the update layer through the application's HTTP
// client: GET over HTTPS only, also after a redirect (five at most); a whole body
// with status 200 or a failure; the body bounded to a number of bytes; a slow
// connection or a stalled transfer given up; a transfer ended once it is stopped.
// Safe to use from any thread, one transfer per call.
#pragma once

#include "core/http/HttpClient.hpp"

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <string_view>

namespace cadenzio {

class HttpsClient {
public:
    /// A transfer that did not bring a whole body with status 200.
    class Failure : public std::runtime_error {
    public:
        enum class Kind { failed, tooLarge, cancelled };
        Failure(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
        Kind kind() const { return kind_; }

    private:
        Kind kind_;
    };

    explicit HttpsClient(HttpClient& http);

    /// The address starts with "https://" (in any case) and names a host: its
    /// authority, without user information and port, is not empty.
    static bool isHTTPSAddress(std::string_view url);

    /// Hands the body to `sink` piece by piece. Throws Failure (its text in the
    /// current language), or what the sink throws.
    void fetch(const std::string& url, std::uint64_t maxBytes, const std::function<void(std::string_view)>& sink,
               std::stop_token stop = {}) const;

    /// The whole body.
    std::string fetchText(const std::string& url, std::uint64_t maxBytes, std::stop_token stop = {}) const;

private:
    HttpClient& http_;
};

} // namespace cadenzio
