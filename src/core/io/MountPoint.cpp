/*
 * Resolves the path, climbs to the nearest ancestor that can be looked at, then climbs on while
 * the device stays the same.
 */
#include "core/io/MountPoint.hpp"

#include <sys/stat.h>

#include <optional>
#include <system_error>

namespace cadenzio {
namespace {

namespace fs = std::filesystem;

std::optional<dev_t> deviceOf(const fs::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return info.st_dev;
}

} // namespace

fs::path mountPointOf(const fs::path& path) {
    std::error_code error;
    fs::path at = fs::weakly_canonical(path, error);
    if (error) at = fs::absolute(path, error).lexically_normal();
    std::optional<dev_t> device = deviceOf(at);
    while (!device && at.has_relative_path()) {
        at = at.parent_path();
        device = deviceOf(at);
    }
    while (device && at.has_relative_path()) {
        const fs::path above = at.parent_path();
        // With a disk mounted at /mnt/disk, /mnt/disk/a climbs to /mnt/disk and stops there, as
        // /mnt is on another device.
        if (deviceOf(above) != device) break;
        at = above;
    }
    return at;
}

} // namespace cadenzio
