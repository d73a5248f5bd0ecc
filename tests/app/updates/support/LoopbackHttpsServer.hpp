// A small HTTPS server on 127.0.0.1 for the update tests: a certificate made for
// it at start (its own authority: pass `caFile()` to the client), fixed answers
// by path, and a count of the requests each path received. One connection at a
// time, on a thread of its own; stopped when destroyed.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

typedef struct ssl_ctx_st SSL_CTX;

namespace cadenzio::testing {

class LoopbackHttpsServer {
public:
    struct Response {
        int status = 200;
        std::string body;
        std::vector<std::pair<std::string, std::string>> headers;
        /// Without a length the body ends when the connection closes.
        bool sendsLength = true;
    };

    /// Makes the certificate and key in the folder and starts listening.
    explicit LoopbackHttpsServer(const std::filesystem::path& folder);
    ~LoopbackHttpsServer();
    LoopbackHttpsServer(const LoopbackHttpsServer&) = delete;
    LoopbackHttpsServer& operator=(const LoopbackHttpsServer&) = delete;

    /// "https://127.0.0.1:<port><path>".
    std::string url(std::string_view path) const;
    const std::filesystem::path& caFile() const { return certificate_; }

    /// Answers GET requests for the path with the response from now on; other paths get 404.
    void serve(const std::string& path, Response response);
    void serve(const std::string& path, std::string body) {
        Response response;
        response.body = std::move(body);
        serve(path, std::move(response));
    }
    /// How many requests the path has received.
    int requestCount(const std::string& path) const;

private:
    void run();
    void answer(int connection);

    std::filesystem::path certificate_;
    SSL_CTX* context_ = nullptr;
    int listener_ = -1;
    std::uint16_t port_ = 0;
    mutable std::mutex lock_;
    std::map<std::string, Response> responses_;
    std::map<std::string, int> requests_;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

} // namespace cadenzio::testing
