// One regular file of a folder about to be packed, with what a package records
// of it: its path inside the folder, its size and its modification time. Only the
// folder's own files are packed: regular files reached through folders of its own.
// A symbolic link (wherever it leads), a folder or anything else in a file's place
// is not the folder's file, and the folder's listing and every look at one of its
// files by path see it so alike.
#pragma once

#include "core/io/FileHandle.hpp"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace cadenzio {

class FolderHandle;

struct PackedFile {
    /// The file as the folder listing found it.
    std::filesystem::path url;
    /// Relative to the folder, "/" between components, in NFC.
    std::string relativePath;
    std::uint64_t size = 0;
    /// Content modification time in milliseconds since 1970 (UTC), rounded half away from zero.
    std::int64_t modifiedMs = 0;

    friend bool operator==(const PackedFile&, const PackedFile&) = default;

    /// A modification time in nanoseconds since 1970 as `modifiedMs` records it.
    static std::int64_t modifiedMsOf(std::int64_t nanoseconds);

    /// Every file of the folder's own below it (whose path must have its symbolic links
    /// resolved), sorted by `relativePath` byte by byte: a symbolic link is not listed,
    /// nor anything below a linked folder. Hidden files are included; ".DS_Store" files,
    /// "Icon\r" files and files whose path is not UTF-8 are not. Throws FileError.
    static std::vector<PackedFile> regularFiles(const std::filesystem::path& folder);

    /// The folder's own file at the relative path ("/" between components), open for
    /// reading: each folder on the way is opened inside the one before it, and neither
    /// they nor the file may be a symbolic link. Throws FileError when there is no
    /// such file, something else is in its place, or it cannot be opened.
    static FileHandle openOwn(const FolderHandle& folder, const std::string& relativePath);
    /// Whether `openOwn` opens the file at the relative path of the folder, whose own
    /// path may lead through symbolic links.
    static bool isOwn(const std::filesystem::path& folder, const std::string& relativePath);
};

} // namespace cadenzio
