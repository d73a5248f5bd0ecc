// A drive that stops answering, as a failing stick, a resetting hub or a network
// share does: while it is stalled, every call of another thread on a path at or
// below its folder (open, stat, readlink, statvfs, listing a folder …) and every
// read, write, sync or look through a descriptor of a file there waits until the
// drive answers again. The thread that made it (the window's thread, in a test)
// never waits there, since nothing would let it go: its calls there are counted
// instead, so that a test can tell that the window would have stood still.
// One at a time.
#pragma once

#include <filesystem>
#include <string>

namespace cadenzio::testing {

class StalledDrive {
public:
    /// The drive of the folder, answering until `stall`.
    explicit StalledDrive(const std::filesystem::path& folder);
    /// Answers again, and watches no more.
    ~StalledDrive();
    StalledDrive(const StalledDrive&) = delete;
    StalledDrive& operator=(const StalledDrive&) = delete;

    void stall();
    /// Every call waiting goes on, and the next ones are answered at once.
    void answer();
    /// The calls of other threads waiting now.
    int waiting() const;
    /// The calls made there by this thread so far, and the first of them (such as
    /// "stat /a/b"), while it watched.
    int callsOnThisThread() const;
    std::string firstCallOnThisThread() const;
};

/// Wait while the drive of the descriptor's file, or of the path (relative to the
/// folder of `dir`), stalls (see StalledDrive); called by the test program's own
/// versions of the file calls.
void awaitDriveOf(int fd, const char* call);
void awaitDriveAt(int dir, const char* path, const char* call);

} // namespace cadenzio::testing
