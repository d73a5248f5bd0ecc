// Injected failures of the file system for the calling thread: while armed, the
// nth call that changes files (write, sync, closing a file opened for writing,
// rename, remove, folder creation) fails (with EIO unless told otherwise) instead of doing anything, so
// that a test can stop an operation at each of its steps in turn. Other threads, and this one while
// disarmed, reach the system unchanged.
#pragma once

#include <cerrno>
#include <string>

namespace cadenzio::testing {

class FileFault {
public:
    /// Arms the failure of the nth call on this thread (1 is the next one) with the error number.
    explicit FileFault(int nth, int error = EIO);
    /// Disarms.
    ~FileFault();
    FileFault(const FileFault&) = delete;
    FileFault& operator=(const FileFault&) = delete;

    /// Whether the nth call came, and so failed.
    bool struck() const;
    /// The call that failed, such as "rename /a/.x.tmp → /a/x"; empty when none did.
    std::string call() const;
};

} // namespace cadenzio::testing
