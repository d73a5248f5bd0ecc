// Writes diagnostics lines on a thread of its own: each line goes to the system
// log and, with a UTC time stamp, to the log file, which is deleted and started
// again once it has grown past 5 MiB. Callers never wait and never allocate:
// a line is copied into a fixed slot and the writer takes it from there.
#pragma once

#include "audio/diagnostics/DiagnosticsLine.hpp"

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>

namespace cadenzio {

class DiagnosticsFileWriter {
public:
    enum class Level { standard, error };
    enum class Destination { systemLogAndFile, systemLogOnly };

    /// A log file grows up to this size; the next line starts it again.
    static constexpr std::uintmax_t restartSize = 5 * 1024 * 1024;
    /// Lines waiting for the writer; a line that finds no free slot is dropped.
    static constexpr std::size_t queueCapacity = 256;

    /// Without a file, lines go to the system log only.
    explicit DiagnosticsFileWriter(std::optional<std::filesystem::path> logFile);
    /// Writes what is queued, then ends the thread.
    ~DiagnosticsFileWriter();
    DiagnosticsFileWriter(const DiagnosticsFileWriter&) = delete;
    DiagnosticsFileWriter& operator=(const DiagnosticsFileWriter&) = delete;

    /// Queues one message, stamped with the time of this call.
    void write(std::string_view message, Level level = Level::standard,
               Destination destination = Destination::systemLogAndFile) noexcept;

    /// Returns once every line queued before this call has been written.
    void waitUntilWritten();

private:
    struct Slot {
        DiagnosticsLine line;
        std::chrono::system_clock::time_point time;
        Level level = Level::standard;
        Destination destination = Destination::systemLogAndFile;
    };

    void run();
    void writeOut(const Slot& slot) const;
    void appendToFile(std::chrono::system_clock::time_point time, std::string_view message) const;

    const std::optional<std::filesystem::path> logFile_;
    std::mutex mutex_;
    std::condition_variable queued_;
    std::condition_variable written_;
    std::array<Slot, queueCapacity> slots_;
    std::size_t head_ = 0;
    std::size_t count_ = 0;
    std::uint64_t accepted_ = 0;
    std::uint64_t finished_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace cadenzio
