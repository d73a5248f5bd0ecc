// Writing a whole file so that readers see either the old or the new content:
// a temporary file in the same folder, flushed to disk, then renamed over the target.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace cadenzio {

/// A file could not be read or written; the message names the file and the cause.
class FileError : public std::runtime_error {
public:
    FileError(std::filesystem::path path, const std::string& message)
        : std::runtime_error(message), path_(std::move(path)) {}
    /// "Could not <action> <path>: <the system's text for the error number>".
    static FileError fromErrno(const std::filesystem::path& path, const char* action, int error);
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

struct AtomicWriteOptions {
    /// Permission bits of a newly created file (0600 for files that hold secrets).
    unsigned mode = 0644;
    /// Creates missing parent folders (mode 0700 for folders it creates).
    bool createParents = true;
};

/// Replaces the file's content atomically; throws FileError.
void writeFileAtomically(const std::filesystem::path& path, std::string_view bytes, AtomicWriteOptions options = {});

/// Makes a rename or a new entry in the folder durable (best effort; failures are ignored).
void syncFolder(const std::filesystem::path& folder);

/// Writes all bytes to the descriptor, retrying short writes and interruptions; false on an error.
bool writeAll(int fd, std::string_view bytes);

/// The whole file, or no value when it does not exist; throws FileError on other failures.
std::optional<std::string> readWholeFile(const std::filesystem::path& path);

} // namespace cadenzio
