// Where the disk that holds a path begins: the folder its file system is mounted
// on, by which a message names the disk to the operator.
#pragma once

#include <filesystem>

namespace cadenzio {

/// The mount point of the file system that holds `path` (or its nearest folder
/// that exists): the highest folder above it on the same device.
std::filesystem::path mountPointOf(const std::filesystem::path& path);

} // namespace cadenzio
