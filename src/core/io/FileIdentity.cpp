/*
 * Builds identities from stat results: of() looks at a path, and fromStatus() converts the numbers
 * without touching the file system.
 */
#include "core/io/FileIdentity.hpp"

#include <sys/stat.h>

namespace cadenzio {

namespace {

std::int64_t nanoseconds(const struct ::timespec& time) {
    // The seconds are widened before they are multiplied; 2 s and 5 ns give 2,000,000,005.
    return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + static_cast<std::int64_t>(time.tv_nsec);
}

} // namespace

std::optional<FileIdentity> FileIdentity::of(const std::filesystem::path& path) {
    struct ::stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return fromStatus(info);
}

FileIdentity FileIdentity::fromStatus(const struct ::stat& status) {
    return FileIdentity{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
                        static_cast<std::int64_t>(status.st_size), nanoseconds(status.st_mtim), std::nullopt};
}

} // namespace cadenzio
