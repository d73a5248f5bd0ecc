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

#include <filesystem>
#include <stop_token>

namespace cadenzio {

struct UpdateArchive {
    /// Throws UpdateError (`installFailed`) naming what is wrong; stops (with the
    /// same error) between entries once a stop is requested.
    static void unpack(int archiveDescriptor, const std::filesystem::path& destination, std::stop_token stop = {});
};

} // namespace cadenzio
