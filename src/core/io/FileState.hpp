// A file as one look at it found it: which file it is (its device and inode),
// its size and both times the system keeps of a change to it. The status change
// time moves with every change, of the bytes, the size, the times (set back
// too), the mode or a name, and no caller can set it: a file found in the same
// state later was not changed in between, as far as the file system's clock
// tells changes apart.
#pragma once

#include <cstdint>

struct stat;

namespace cadenzio {

struct FileState {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t statusChangedNs = 0;

    /// The file the status describes.
    static FileState fromStatus(const struct ::stat& status);

    bool operator==(const FileState&) const = default;
};

} // namespace cadenzio
