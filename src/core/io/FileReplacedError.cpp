/*
 * Words the failure with the path and hands both to FileError.
 */
#include "core/io/FileReplacedError.hpp"

namespace cadenzio {

FileReplacedError::FileReplacedError(const std::filesystem::path& path)
    : FileError(path, "Could not write " + path.string() + ": another file took its place meanwhile") {}

} // namespace cadenzio
