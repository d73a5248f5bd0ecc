// Writes the waveform caches of working folders on a thread of its own: a cache
// of a few hundred songs takes tens of milliseconds to encode and write, which
// the main thread does not wait for. When several tables of one folder wait,
// the latest wins; `flush` waits until what was handed over is written, and what
// still waits when the writer goes is written before it is gone.
#pragma once

#include "core/waveform/OrvoWaveform.hpp"

#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace cadenzio {

class OrvoWaveformCacheWriter final {
public:
    using Table = std::map<std::string, OrvoWaveform>;

    OrvoWaveformCacheWriter() = default;
    ~OrvoWaveformCacheWriter();
    OrvoWaveformCacheWriter(const OrvoWaveformCacheWriter&) = delete;
    OrvoWaveformCacheWriter& operator=(const OrvoWaveformCacheWriter&) = delete;

    /// Replaces the folder's cache with the table, soon. A cache that cannot be
    /// written leaves a "WAVEFORM_CACHE_FAILED" line in the playback log; the
    /// waveforms are measured again where the file lacks them.
    void write(const std::filesystem::path& workingFolder, Table table);
    /// Returns once every table handed over so far is written.
    void flush();

private:
    void run();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::filesystem::path, Table> waiting_;
    bool writing_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace cadenzio
