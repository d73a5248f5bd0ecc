// Fetches HTTPS addresses for the update layer with libcurl: HTTPS only, also
// after a redirect; the server's certificate verified against the system's
// authorities (or a CA file that only tests pass); the body bounded to a number
// of bytes; a stalled transfer given up; a transfer stopped once it is cancelled.
// Safe to use from any thread, one transfer per call.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace cadenzio {

class HttpsClient {
public:
    struct Options {
        /// Trusts only the authorities in this file (tests).
        std::optional<std::filesystem::path> caFile;
    };

    /// A transfer that did not bring a whole body with status 200.
    class Failure : public std::runtime_error {
    public:
        enum class Kind { failed, tooLarge, cancelled };
        Failure(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
        Kind kind() const { return kind_; }

    private:
        Kind kind_;
    };

    explicit HttpsClient(Options options = {});

    /// The address starts with "https://" (in any case) and has more after it.
    static bool isHTTPSAddress(std::string_view url);

    /// Hands the body to `sink` piece by piece. Throws Failure (its text in the
    /// current language), or what the sink throws.
    void fetch(const std::string& url, std::uint64_t maxBytes, const std::function<void(std::string_view)>& sink,
               const std::atomic<bool>* cancelled = nullptr) const;

    /// The whole body.
    std::string fetchText(const std::string& url, std::uint64_t maxBytes,
                          const std::atomic<bool>* cancelled = nullptr) const;

private:
    Options options_;
};

} // namespace cadenzio
