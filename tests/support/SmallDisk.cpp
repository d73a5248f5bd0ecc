/*
 * Mounts a tmpfs on a folder and keeps the outcome in mounted_ and why_, so a refused mount does
 * not throw. The same option string serves the later remount.
 */
#include "support/SmallDisk.hpp"

#include <cerrno>
#include <cstring>
#include <sys/mount.h>

namespace cadenzio::testing {

namespace fs = std::filesystem;

SmallDisk::SmallDisk(fs::path folder, std::uint64_t bytes)
    : folder_(std::move(folder)), options_("size=" + std::to_string(bytes) + ",mode=0755") {
    fs::create_directories(folder_);
    if (::mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options_.c_str()) == 0) {
        mounted_ = true;
    } else {
        why_ = std::string("a file system of its own cannot be mounted here: ") + std::strerror(errno);
    }
}

SmallDisk::~SmallDisk() {
    // A lazy unmount works even while files are still open. A folder that was never mounted is
    // left alone.
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
}

std::uint64_t SmallDisk::available() const { return fs::space(folder_).available; }

bool SmallDisk::makeReadOnly() {
    // A remount replaces the flags, so nosuid and nodev are given again.
    if (::mount("tmpfs", folder_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, options_.c_str()) ==
        0)
        return true;
    why_ = std::string("the file system cannot be made read-only: ") + std::strerror(errno);
    return false;
}

} // namespace cadenzio::testing
