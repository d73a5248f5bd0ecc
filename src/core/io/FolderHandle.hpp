// One open folder of the operating system that closes itself, through which the
// files below it are made, renamed and removed by relative paths. Each folder on
// such a path is opened inside the one before it and never through a symbolic
// link: a link or anything but a folder on the way fails with FileError, also one
// put in the place of a folder while the work runs, so that nothing lands outside
// the folder. A name is one component: empty names, "." and ".." are refused.
#pragma once

#include "core/io/FileHandle.hpp"

#include <filesystem>

namespace cadenzio {

class FolderHandle {
public:
    /// The folder at the path; fails when the path's last component is a symbolic link.
    static FolderHandle open(const std::filesystem::path& path);

    FolderHandle(FolderHandle&& other) noexcept;
    FolderHandle& operator=(FolderHandle&& other) noexcept;
    FolderHandle(const FolderHandle&) = delete;
    FolderHandle& operator=(const FolderHandle&) = delete;
    ~FolderHandle();

    const std::filesystem::path& path() const { return path_; }

    /// The folder at the relative path below this one (this one again for an empty path).
    FolderHandle openFolder(const std::filesystem::path& relative) const;
    /// Same, making each folder on the way that is missing.
    FolderHandle createFolders(const std::filesystem::path& relative) const;
    /// The regular file of that name here, opened for reading; a symbolic link of that
    /// name is refused, whatever it leads to.
    FileHandle openForReading(const std::filesystem::path& name) const;
    /// An empty regular file of that name here, replacing the contents of an existing one.
    FileHandle createOrTruncate(const std::filesystem::path& name) const;
    /// Moves this folder's entry `name` to `newName` in `destination`, replacing a file there.
    void rename(const std::filesystem::path& name, const FolderHandle& destination,
                const std::filesystem::path& newName) const;
    /// Removes this folder's file (or link) `name`.
    void removeFile(const std::filesystem::path& name) const;
    /// Makes what was made, renamed or removed here durable (best effort; failures are ignored).
    void sync() const;
    /// Holds the folder, wherever it is moved, for as long as this handle is open:
    /// false when another handle, of this process or another, holds it already.
    bool tryHold() const;

private:
    FolderHandle(int descriptor, std::filesystem::path path) : descriptor_(descriptor), path_(std::move(path)) {}
    FolderHandle folderBelow(const std::filesystem::path& relative, bool create) const;
    FolderHandle subfolder(const std::filesystem::path& name, bool create) const;

    int descriptor_ = -1;
    std::filesystem::path path_;
};

} // namespace cadenzio
