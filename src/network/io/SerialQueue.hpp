// A serial work queue on a thread of its own, around one Asio I/O context: work
// posted to it and the completions of its sockets and timers run one at a time,
// in order. The network services keep their state on such a queue.
// Include only in .cpp files: it brings in Asio.
#pragma once

#include <asio/io_context.hpp>
#include <asio/post.hpp>

#include <exception>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <type_traits>

namespace cadenzio {

class SerialQueue {
public:
    /// Starts the thread; `label` names it (the first 15 bytes show in process tools).
    explicit SerialQueue(std::string label);
    /// Same as `shutdown()`.
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    asio::io_context& context() { return context_; }
    const std::string& label() const { return label_; }

    /// True on the queue's own thread.
    bool isCurrent() const { return std::this_thread::get_id() == thread_.get_id(); }

    /// Runs the work later on the queue.
    void post(std::function<void()> work) { asio::post(context_, std::move(work)); }

    /// Runs the work on the queue and waits for it, passing on its result or
    /// exception. On the queue itself the work runs at once, so it cannot wait for itself.
    template <class F>
    std::invoke_result_t<F&> sync(F&& work) {
        if (isCurrent() || !thread_.joinable()) return work();
        std::packaged_task<std::invoke_result_t<F&>()> task(std::ref(work));
        auto result = task.get_future();
        asio::post(context_, [&task] { task(); });
        return result.get();
    }

    /// Stops running work and joins the thread; work not yet run is dropped when
    /// the context goes. Called from another thread than the queue's own.
    void shutdown();

private:
    std::string label_;
    asio::io_context context_;
    std::thread thread_;
};

} // namespace cadenzio
