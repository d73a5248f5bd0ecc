// A step run on a thread of its own at a steady pace, as a sound card's I/O
// thread runs the engine's render cycle: one buffer's worth of work every
// buffer's time, however long the test's own thread is busy meanwhile. The test
// reads what the steps left between two of them.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace cadenzio::testing {

class PacedLoop {
public:
    /// Starts running `step` once every `period`; a step that ends late is
    /// followed at once by the next, so that the steps keep the pace on average.
    PacedLoop(std::chrono::nanoseconds period, std::function<void()> step)
        : step_(std::move(step)), thread_([this, period] {
              auto next = std::chrono::steady_clock::now();
              while (!stopping_) {
                  {
                      std::lock_guard guard(lock_);
                      step_();
                      ++steps_;
                  }
                  next += period;
                  std::this_thread::sleep_until(next);
              }
          }) {}
    ~PacedLoop() { stop(); }
    PacedLoop(const PacedLoop&) = delete;
    PacedLoop& operator=(const PacedLoop&) = delete;

    /// Runs `read` between two steps and gives what it returns.
    template <class Read>
    auto between(Read&& read) {
        std::lock_guard guard(lock_);
        return read();
    }
    /// The steps run so far.
    std::int64_t steps() {
        return between([this] { return steps_; });
    }
    void stop() {
        stopping_ = true;
        if (thread_.joinable()) thread_.join();
    }

private:
    std::function<void()> step_;
    std::mutex lock_;
    std::atomic<bool> stopping_ = false;
    std::int64_t steps_ = 0;
    std::thread thread_;
};

} // namespace cadenzio::testing
