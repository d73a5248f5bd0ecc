// Seals or opens the chunk records of one packed file on a few worker threads,
// each with its own cipher under the file's key, while the caller writes them in
// the order they were added. A step is a piece of work for a worker (read and seal
// a chunk, read and open a record) and a finish that the caller's thread runs once
// the work and every earlier step are done (write the record, report progress).
// At most `capacity` steps, with their buffers, are held at a time, so memory stays
// bounded however large the file. A failure surfaces at its place in the order:
// every step before it is finished, none after it, as if the steps ran one by one.
#pragma once

#include "core/crypto/AesGcm.hpp"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace cadenzio {

class ShowPackagePipeline {
public:
    /// A step's bytes, filled by its work and handed to its finish; reused from step to step.
    using Buffer = std::vector<std::uint8_t>;
    /// Runs on a worker thread with that thread's cipher; may throw.
    using Work = std::function<void(AesGcm& cipher, Buffer& buffer)>;
    /// Runs on the caller's thread, in order; may throw.
    using Finish = std::function<void(Buffer& buffer)>;

    /// Steps held at a time: the chunks read ahead of what has been written.
    static constexpr std::size_t capacity = 16;
    /// Work on fewer bytes runs at once on the caller's thread, where handing it over
    /// would cost more than doing it.
    static constexpr std::size_t smallWork = 64 * 1024;
    /// Worker threads used when none are asked for: enough to keep one writer busy,
    /// few enough to leave the machine's other work its cores.
    static std::size_t defaultThreads();

    /// Workers are started as work arrives, up to `threads`; when none can be started,
    /// the caller's thread does the work.
    explicit ShowPackagePipeline(const AesGcm::Key& key, std::size_t threads = defaultThreads());
    /// Drops the steps not yet finished and stops the workers.
    ~ShowPackagePipeline();
    ShowPackagePipeline(const ShowPackagePipeline&) = delete;
    ShowPackagePipeline& operator=(const ShowPackagePipeline&) = delete;

    /// Runs `produce`, which adds steps, and then finishes them all. When `produce` throws,
    /// the steps it added before are finished first, so that its failure too surfaces at its
    /// place in the order (an earlier step's failure wins).
    template <typename Produce>
    void run(Produce&& produce) {
        try {
            produce();
        } catch (...) {
            finishAll();
            throw;
        }
        finishAll();
    }

    /// Adds a step whose work handles `workBytes` bytes; a step without work is ready at once.
    /// Finishes the oldest steps first while the pipeline is full, and any that are done already.
    void add(Work work, Finish finish, std::size_t workBytes = 0);
    /// Finishes every step in order. The first failure is thrown; it drops the steps after
    /// it, and the pipeline finishes nothing more.
    void finishAll();

private:
    struct Step {
        Work work;
        Finish finish;
        Buffer buffer;
        /// Set by the worker once the work and its failure are stored.
        std::atomic<bool> done = false;
        std::exception_ptr failure;
    };

    void workerLoop();
    /// Hands the step to the workers, starting one when all are busy; false when none runs.
    bool handOver(Step& step);
    /// Does the step's work on the caller's thread.
    void workHere(Step& step);
    /// Waits for the oldest step, then finishes it or throws its failure.
    void finishOldest();
    /// After a failure: drops the steps not started and waits for those running.
    void drop();

    AesGcm::Key key_;
    std::size_t maxThreads_;
    /// Steps in the order they were added; the caller's thread alone changes it.
    std::deque<std::unique_ptr<Step>> steps_;
    /// Finished steps kept for their buffers.
    std::vector<std::unique_ptr<Step>> spare_;
    /// The caller's own cipher, made when it first works.
    std::optional<AesGcm> cipher_;

    std::mutex mutex_;
    std::condition_variable workArrived_;
    std::condition_variable workDone_;
    /// Guarded by the mutex: steps waiting for a worker, workers waiting for a step,
    /// steps being worked on, and whether the workers should end.
    std::deque<Step*> queue_;
    std::size_t idle_ = 0;
    std::size_t running_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

} // namespace cadenzio
