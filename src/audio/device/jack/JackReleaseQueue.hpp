// Lets go of what a JACK client holds on its server (its ports, the client
// itself) on a thread of its own, one call after another, and lets the caller
// wait for each for a bounded time. libjack has no time limit: a server that
// stands still (stopped, or hung) holds such a call until it goes on, and a
// caller that is quitting must not wait for it for good. A call not done in
// time is done once the server answers, or goes away; the queue lives until
// then, also after its owner has gone.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace cadenzio {

class JackReleaseQueue final : public std::enable_shared_from_this<JackReleaseQueue> {
public:
    static std::shared_ptr<JackReleaseQueue> make() { return std::shared_ptr<JackReleaseQueue>(new JackReleaseQueue); }

    /// Runs `call` after the calls handed over before it and waits until it has
    /// returned or `limit` has passed; while a call is late, none is waited for.
    /// The call must own what it uses: it may run after the caller has returned.
    /// True when it returned in time.
    bool run(std::function<void()> call, std::chrono::milliseconds limit);

private:
    JackReleaseQueue() = default;
    void drain();

    std::mutex mutex_;
    std::condition_variable done_;
    std::deque<std::function<void()>> waiting_;
    std::uint64_t handed_ = 0;
    std::uint64_t finished_ = 0;
    /// A thread takes the waiting calls; it ends once there are none.
    bool draining_ = false;
    /// A call handed over was not done within its limit and is not done yet.
    bool late_ = false;
};

} // namespace cadenzio
