/*
 * One worker thread drains a map of waiting tables guarded by a mutex. A single condition variable
 * serves both directions: new work or stopping wakes the worker, and a finished write wakes flush.
 */
#include "app/model/OrvoWaveformCacheWriter.hpp"

#include "app/model/OrvoWaveformCache.hpp"
#include "audio/diagnostics/AudioPlaybackDiagnostics.hpp"

#include <exception>
#include <string>
#include <utility>

namespace cadenzio {

OrvoWaveformCacheWriter::~OrvoWaveformCacheWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void OrvoWaveformCacheWriter::write(const std::filesystem::path& workingFolder, Table table) {
    {
        std::lock_guard lock(mutex_);
        waiting_[workingFolder] = std::move(table);
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    }
    changed_.notify_all();
}

void OrvoWaveformCacheWriter::flush() {
    std::unique_lock lock(mutex_);
    // A table taken out of the map may not be on disk yet, hence the test of writing_ as well.
    changed_.wait(lock, [this] { return waiting_.empty() && !writing_; });
}

void OrvoWaveformCacheWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
        // Tests the map rather than stopping_, so the destructor's join returns only after the map
        // is drained.
        if (waiting_.empty()) return;
        auto entry = waiting_.extract(waiting_.begin());
        writing_ = true;
        // Unlocked so that write() need not wait for the disk; a newer table for the same folder
        // becomes an entry of its own.
        lock.unlock();
        try {
            OrvoWaveformCache::write(entry.key(), entry.mapped());
        } catch (const std::exception& error) {
            AudioPlaybackDiagnostics::shared().logPlaybackSession(std::string("WAVEFORM_CACHE_FAILED ") + error.what());
        }
        lock.lock();
        writing_ = false;
        changed_.notify_all();
    }
}

} // namespace cadenzio
