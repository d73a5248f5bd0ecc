/*
 * Runs steps in parallel but finishes them strictly in the order they were added. The caller's
 * thread owns the ordered list of steps and lends pointers to them to the workers through a queue
 * guarded by the mutex. A worker stores its result or failure in the step and marks it done; the
 * caller waits for the oldest step, runs its finish and keeps the step for reuse. The first
 * failure empties the list before it is thrown on.
 */
#include "core/showfiles/ShowPackagePipeline.hpp"

#include <openssl/crypto.h>

#include <algorithm>
#include <system_error>

namespace cadenzio {

std::size_t ShowPackagePipeline::defaultThreads() {
    // The core count may be reported as 0, which gives one worker; 2 cores also give one, and 8
    // give four.
    const std::size_t cores = std::thread::hardware_concurrency();
    // The caller's thread writes; a few workers read and seal far faster than it writes.
    return std::clamp<std::size_t>(cores > 1 ? cores - 1 : 1, 1, 4);
}

ShowPackagePipeline::ShowPackagePipeline(const AesGcm::Key& key, std::size_t threads)
    : key_(key), maxThreads_(std::max<std::size_t>(threads, 1)) {
    // Starting a worker then fails only for want of a thread, never for want of room to list it.
    threads_.reserve(maxThreads_);
}

ShowPackagePipeline::~ShowPackagePipeline() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    workArrived_.notify_all();
    for (std::thread& thread : threads_) thread.join();
    // Wiped only after the joins, since a worker that has just started still reads the key.
    OPENSSL_cleanse(key_.data(), key_.size());
}

// With 16 steps held, a seventeenth first waits for the oldest. An earlier step's failure can
// therefore be thrown from here, and the new step is then not added.
void ShowPackagePipeline::add(Work work, Finish finish, std::size_t workBytes) {
    while (!steps_.empty() && (steps_.size() >= capacity || steps_.front()->done)) finishOldest();

    std::unique_ptr<Step> step;
    if (spare_.empty()) {
        step = std::make_unique<Step>();
    } else {
        step = std::move(spare_.back());
        spare_.pop_back();
    }
    // A reused step's buffer keeps its former size and bytes, so the work must set the size it
    // needs.
    step->work = std::move(work);
    step->finish = std::move(finish);
    step->done = !step->work;
    step->failure = nullptr;
    Step& added = *step;
    steps_.push_back(std::move(step));
    if (added.done) return;
    if (workBytes < smallWork || !handOver(added)) workHere(added);
}

bool ShowPackagePipeline::handOver(Step& step) {
    std::unique_lock lock(mutex_);
    queue_.push_back(&step);
    // A woken worker counts as idle until it takes its step off the queue, so the two numbers
    // compare fairly: two queued steps and one idle worker start a second.
    if (queue_.size() > idle_ && threads_.size() < maxThreads_) {
        // Counted as idle until it takes its first step, so that it is started once.
        ++idle_;
        try {
            threads_.emplace_back([this] { workerLoop(); });
        } catch (const std::system_error&) {
            --idle_;
            // With other workers running, the step stays queued for one of them.
            if (threads_.empty()) {
                queue_.pop_back();
                return false;
            }
        }
    }
    lock.unlock();
    workArrived_.notify_one();
    return true;
}

void ShowPackagePipeline::workHere(Step& step) {
    try {
        if (!cipher_) cipher_.emplace(key_);
        step.work(*cipher_, step.buffer);
    } catch (...) {
        step.failure = std::current_exception();
    }
    step.done = true;
}

void ShowPackagePipeline::finishAll() {
    while (!steps_.empty()) finishOldest();
}

void ShowPackagePipeline::finishOldest() {
    Step& step = *steps_.front();
    {
        std::unique_lock lock(mutex_);
        workDone_.wait(lock, [&] { return step.done.load(); });
    }
    try {
        if (step.failure) std::rethrow_exception(step.failure);
        step.finish(step.buffer);
    } catch (...) {
        // Waits for the running workers before the exception leaves, as their work may use objects
        // the caller is about to destroy.
        drop();
        throw;
    }
    step.work = nullptr;
    step.finish = nullptr;
    spare_.push_back(std::move(steps_.front()));
    steps_.pop_front();
}

void ShowPackagePipeline::drop() {
    std::unique_lock lock(mutex_);
    queue_.clear();
    // Workers write into the steps they hold, so none may be freed until the last has returned.
    workDone_.wait(lock, [&] { return running_ == 0; });
    lock.unlock();
    steps_.clear();
}

void ShowPackagePipeline::workerLoop() {
    std::optional<AesGcm> cipher;
    std::exception_ptr noCipher;
    try {
        cipher.emplace(key_);
    } catch (...) {
        // An exception leaving a thread would end the program, so it is kept and becomes the
        // failure of each step this worker takes.
        noCipher = std::current_exception();
    }
    std::unique_lock lock(mutex_);
    for (;;) {
        workArrived_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        Step* step = queue_.front();
        queue_.pop_front();
        --idle_;
        ++running_;
        lock.unlock();
        try {
            if (noCipher) std::rethrow_exception(noCipher);
            step->work(*cipher, step->buffer);
        } catch (...) {
            step->failure = std::current_exception();
        }
        lock.lock();
        // Set under the mutex so that the caller cannot miss the wake-up between testing the flag
        // and going to sleep.
        step->done = true;
        --running_;
        ++idle_;
        workDone_.notify_all();
    }
}

} // namespace cadenzio
