// A file as the file system knows it at one moment: which file it is (its device
// and inode) and how it stands (its size and its modification and change times in
// nanoseconds). Two identities taken of one path are equal only while nothing
// replaced, wrote to or otherwise touched the file in between: a copy that keeps
// the modification time still moves the change time, which no program can set.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace cadenzio {

struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;

    /// The file at the path, links followed; none when there is none or it cannot be looked at.
    static std::optional<FileIdentity> of(const std::filesystem::path& path);
    /// Whether both are the same file (the same device and inode), changed or not.
    bool isSameFileAs(const FileIdentity& other) const { return device == other.device && inode == other.inode; }

    bool operator==(const FileIdentity&) const = default;
};

} // namespace cadenzio
