// Injected failures of the file system for the calling thread: while armed, the
// nth call that changes files (write, sync, truncation, closing a file opened for
// writing, rename, remove, folder creation) fails (with EIO unless told otherwise)
// instead of doing anything, so that a test can stop an operation at each of its
// steps in turn, or, as a drive that went away, every such call from then on; and a
// file system whose reads through a writing descriptor give other bytes than the
// file holds.
// Other threads, and this one while disarmed, reach the system unchanged. Reads
// of one file by every thread can be counted and held back, as a slow drive
// holds them.
#pragma once

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace cadenzio::testing {

class FileFault {
public:
    /// Whether only the nth call fails, or it and every one after it.
    enum class Repeat { once, fromThenOn };
    /// Arms the failure of the nth call on this thread (1 is the next one) with the error number.
    explicit FileFault(int nth, int error = EIO, Repeat repeat = Repeat::once);
    /// Disarms.
    ~FileFault();
    FileFault(const FileFault&) = delete;
    FileFault& operator=(const FileFault&) = delete;

    /// Whether the nth call came, and so failed.
    bool struck() const;
    /// The (first) call that failed, such as "rename /a/.x.tmp → /a/x"; empty when none did.
    std::string call() const;
};

/// Something someone else does to the files at one exact moment of an operation:
/// while alive, `action` runs once, on this thread, right before the nth call
/// that FileFault counts and that is described as `call` (such as "fsync /a/x"), or
/// that `matches` accepts, and that call then goes on as it would have (unless the
/// action armed a FileFault that strikes it).
class FileCallHook {
public:
    FileCallHook(std::string call, std::function<void()> action, int nth = 1);
    FileCallHook(std::function<bool(std::string_view call)> matches, std::function<void()> action, int nth = 1);
    ~FileCallHook();
    FileCallHook(const FileCallHook&) = delete;
    FileCallHook& operator=(const FileCallHook&) = delete;

    /// Whether the call came, and so the action ran.
    bool ran() const;
};

/// A file system that reads back other bytes through the descriptor that wrote
/// them than the file holds, as FAT through FUSE does after an append: while
/// alive, what this thread reads through a descriptor open for writing is other
/// bytes; one open for reading alone reads the file as it is.
class OtherBytesReadBack {
public:
    OtherBytesReadBack();
    ~OtherBytesReadBack();
    OtherBytesReadBack(const OtherBytesReadBack&) = delete;
    OtherBytesReadBack& operator=(const OtherBytesReadBack&) = delete;
};

/// The reads (read, pread, and the kernel's copies out of it) of the file at a
/// path, or of the files below it, by every thread: while alive, each is counted,
/// and while `hold` is on, one that starts in the held part of the file, made on
/// another thread than the one that made this, waits until `release` (one made on
/// this thread never waits: nothing would let it go), or, should this thread
/// itself wait for that one, a minute at most. One at a time.
class WatchedReads {
public:
    explicit WatchedReads(const std::filesystem::path& path);
    /// Lets every read go.
    ~WatchedReads();
    WatchedReads(const WatchedReads&) = delete;
    WatchedReads& operator=(const WatchedReads&) = delete;

    /// Holds the reads that start at `from` or later and before `to`: all of them,
    /// or those of a part that only a copy of the file reads, so that it stops there.
    void hold(std::uint64_t from = 0, std::uint64_t to = UINT64_MAX);
    void release();
    /// The reads so far, and those of them made on this thread.
    int count() const;
    int onThisThread() const;
    /// The reads waiting now.
    int held() const;
};

} // namespace cadenzio::testing
