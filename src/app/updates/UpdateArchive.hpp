// Unpacks a release archive, an xz-compressed tar file, into an empty folder.
//
// The archive is verified before it is unpacked; unpacking still trusts nothing in
// it. Every entry's path must be relative without "." or ".." components (a
// leading "./" is allowed), and every folder on the way is opened without
// following links, so nothing is ever written outside the folder or through a
// link. Only folders, regular files, hard links to files of the archive and
// symbolic links are made; a symbolic link must be relative, with ".." only at
// its start and never above the folder. Files keep their permission bits except
// set-user-id, set-group-id, sticky and write access for others; ownership and
// times are not restored.
#pragma once

#include <atomic>
#include <filesystem>

namespace cadenzio {

struct UpdateArchive {
    /// Throws UpdateError (`installFailed`) naming what is wrong; stops (with the
    /// same error) between entries once `cancelled` is set.
    static void unpack(int archiveDescriptor, const std::filesystem::path& destination,
                       const std::atomic<bool>* cancelled = nullptr);
};

} // namespace cadenzio
