// One regular file of a folder about to be packed, with what a package records
// of it: its path inside the folder, its size and its modification time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace cadenzio {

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

    /// Every regular file below the folder (whose path must have its symbolic links resolved),
    /// sorted by `relativePath` byte by byte. Hidden files are included; ".DS_Store" files,
    /// "Icon\r" files, files whose path is not UTF-8 and symbolic links that lead out of the
    /// folder are not. A link to a file inside the folder is listed under its own path.
    /// Throws FileError.
    static std::vector<PackedFile> regularFiles(const std::filesystem::path& folder);
};

} // namespace cadenzio
