/*
 * Queues log lines in a ring of slots that one thread empties, so a caller does not wait for the
 * system log or the disk. `write` fills a slot and counts it in `accepted_`; `run` copies it out,
 * writes it without the lock and counts it in `finished_`. `waitUntilWritten` compares the two
 * counts. The mutex guards the ring, the counts and the stop flag.
 */
#include "audio/diagnostics/DiagnosticsFileWriter.hpp"

#include "core/io/AtomicFile.hpp"
#include "core/text/Format.hpp"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <syslog.h>
#include <unistd.h>

namespace cadenzio {
namespace {

/// ISO 8601 in UTC to the second, as 2026-05-01T20:14:03Z.
std::string timeStamp(std::chrono::system_clock::time_point time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm utc{};
    ::gmtime_r(&seconds, &utc);
    // `tm` counts years from 1900 and months from 0, so 126 and 4 give 2026-05.
    return format("%04d-%02d-%02dT%02d:%02d:%02dZ",
                  {utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec});
}

} // namespace

DiagnosticsFileWriter::DiagnosticsFileWriter(std::optional<std::filesystem::path> logFile)
    : logFile_(std::move(logFile)), thread_([this] { run(); }) {}

DiagnosticsFileWriter::~DiagnosticsFileWriter() {
    {
        std::lock_guard lock(mutex_);
        // Lines still queued are written first, as `run` returns only when the ring is empty.
        stopping_ = true;
    }
    queued_.notify_one();
    thread_.join();
}

void DiagnosticsFileWriter::write(std::string_view message, Level level, Destination destination) noexcept {
    const auto time = std::chrono::system_clock::now();
    {
        std::lock_guard lock(mutex_);
        // A full ring drops the new line instead of blocking. It is not counted as accepted, so
        // `waitUntilWritten` does not wait for it.
        if (count_ == queueCapacity) return;
        Slot& slot = slots_[(head_ + count_) % queueCapacity];
        slot.line.clear();
        slot.line.append(message);
        slot.time = time;
        slot.level = level;
        slot.destination = destination;
        ++count_;
        ++accepted_;
    }
    queued_.notify_one();
}

void DiagnosticsFileWriter::waitUntilWritten() {
    std::unique_lock lock(mutex_);
    // Lines accepted after this point do not prolong the wait.
    const std::uint64_t target = accepted_;
    written_.wait(lock, [&] { return finished_ >= target; });
}

void DiagnosticsFileWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        queued_.wait(lock, [&] { return count_ > 0 || stopping_; });
        if (count_ == 0) return;
        // A copy, because `write` may reuse the slot once the lock is released.
        const Slot slot = slots_[head_];
        head_ = (head_ + 1) % queueCapacity;
        --count_;
        lock.unlock();
        writeOut(slot);
        lock.lock();
        ++finished_;
        written_.notify_all();
    }
}

void DiagnosticsFileWriter::writeOut(const Slot& slot) const {
    const std::string message(slot.line.text());
    ::syslog(slot.level == Level::error ? LOG_ERR : LOG_NOTICE, "playback: %s", message.c_str());
    if (slot.destination == Destination::systemLogAndFile && logFile_) appendToFile(slot.time, message);
}

void DiagnosticsFileWriter::appendToFile(std::chrono::system_clock::time_point time, std::string_view message) const {
    const std::filesystem::path& path = *logFile_;
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && static_cast<std::uintmax_t>(info.st_size) > restartSize)
        ::unlink(path.c_str());

    const std::string text = timeStamp(time) + " " + std::string(message) + "\n";
    // Opened without O_CREAT, so a missing file, also one just unlinked for its size, is created
    // below. On other errors the line reaches the system log only.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd >= 0) {
        writeAll(fd, text);
        ::close(fd);
        return;
    }
    if (errno != ENOENT) return;
    // A new file: its folder is created for the owner alone.
    try {
        writeFileAtomically(path, text);
    } catch (const FileError&) {
    }
}

} // namespace cadenzio
