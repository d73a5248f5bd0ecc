// The file errors of reading and writing media, with the texts the operator sees.
#pragma once

#include "core/io/AtomicFile.hpp"

#include <filesystem>

namespace cadenzio::media {

/// The file cannot be opened, holds no readable sound or fails while being read; `code`
/// is the system's error when there is one.
FileError readError(const std::filesystem::path& path, std::error_code code = {});
/// The file or its folder cannot be created or written.
FileError writeError(const std::filesystem::path& path);

} // namespace cadenzio::media
