// An HTTP/1.1 server on 127.0.0.1 written for the tests with plain sockets: it
// reads each request whole (headers and a Content-Length body), keeps what it
// received, and answers as the test says: with a status and a body, only once
// the test lets it, or not at all (the connection stays open and silent).
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace cadenzio::testing {

class LoopbackHttpServer {
public:
    struct Request {
        std::string method;
        std::string target;
        /// Names in lower case, in the order received.
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;

        /// The value of the first header of that name (any case); empty when there is none.
        std::string header(std::string_view name) const;
    };

    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    /// "http://127.0.0.1:<port><path>".
    std::string url(std::string_view path = "/api/v1/reports") const;

    /// The answer to every request from now on (200 with "{}" at first).
    void answerWith(int status, std::string body);
    /// From now on requests are read but never answered.
    void keepSilent();
    /// Answers wait until `release`.
    void holdAnswers();
    void release();

    std::vector<Request> requests() const;
    /// True once `count` requests have come in.
    bool waitForRequests(std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(10)) const;

    /// A loopback port on which nothing listens.
    static std::uint16_t closedPort();

private:
    void run();
    void serve(int connection);

    int listener_ = -1;
    int wakeUp_[2] = {-1, -1};
    std::uint16_t port_ = 0;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    int status_ = 200;
    std::string body_ = "{}";
    bool silent_ = false;
    bool holding_ = false;
    bool stopping_ = false;
    std::vector<Request> requests_;
    std::vector<int> silentConnections_;
    std::thread thread_;
};

} // namespace cadenzio::testing
