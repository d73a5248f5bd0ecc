// Writing a whole file so that readers see either the old or the new content:
// a temporary file in the same folder, flushed to disk, then renamed over the target.
#pragma once

#include "core/localization/LocalizedError.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace cadenzio {

/// A file could not be read or written; the message names the file and the cause.
class FileError : public LocalizedError {
public:
    /// A message that reads the same in every language.
    FileError(std::filesystem::path path, const std::string& message, std::error_code code = {})
        : FileError(std::move(path), LocalizedText::verbatim(message), code) {}
    FileError(std::filesystem::path path, LocalizedText message, std::error_code code = {})
        : LocalizedError(std::move(message)), path_(std::move(path)), code_(code) {}
    /// "Could not <action> <path>: <the system's text for the error number>".
    static FileError fromErrno(const std::filesystem::path& path, const char* action, int error);
    /// "Could not open <path>: it is not a regular file".
    static FileError notARegularFile(const std::filesystem::path& path);
    /// "Could not read <path>: it is larger than <limit> bytes".
    static FileError tooLarge(const std::filesystem::path& path, std::uint64_t limit);
    const std::filesystem::path& path() const { return path_; }
    /// The system's error behind the failure; none when the cause is not the system's.
    const std::error_code& code() const { return code_; }

private:
    std::filesystem::path path_;
    std::error_code code_;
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

/// Renames `from` to `to` unless something exists at `to`; false with errno set
/// (EEXIST when something is there) otherwise. On file systems that cannot rename
/// that way (NFS, SMB, many FUSE ones) the entry is looked for right before a
/// plain rename.
bool renameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to);

/// Writes all bytes to the descriptor, retrying short writes and interruptions; false on an error.
bool writeAll(int fd, std::string_view bytes);

/// The size bound of a file read whole: far above any real document, settings
/// file, device store or MIDI file.
inline constexpr std::uint64_t maxWholeFileBytes = std::uint64_t{64} << 20;

/// The whole file, or no value when it does not exist. Throws FileError on other
/// failures, for anything but a regular file (or a link to one) and for a file
/// larger than `maxBytes`.
std::optional<std::string> readWholeFile(const std::filesystem::path& path, std::uint64_t maxBytes = maxWholeFileBytes);

} // namespace cadenzio
