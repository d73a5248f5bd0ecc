// A file that an operation opened at a path (or found missing there) is no longer
// what lies at that path: another file was put in its place (a copy renamed over
// it, as sync tools write files), or it was moved or removed, while the operation
// ran. What the operation wrote did not reach the path, and what lies there now is
// somebody else's.
#pragma once

#include "core/io/AtomicFile.hpp"

namespace cadenzio {

class FileReplacedError : public FileError {
public:
    explicit FileReplacedError(const std::filesystem::path& path);
};

} // namespace cadenzio
