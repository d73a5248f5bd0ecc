// A small file system of a test's own: a tmpfs of a given size mounted on a
// folder, so that a test can fill a disk or make it read-only for real.
// Mounting needs the right to mount; where that is missing, `mounted()` is false
// and `why()` says so, for the test to skip.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace cadenzio::testing {

class SmallDisk {
public:
    /// Mounts a file system of `bytes` bytes on the folder, which is created.
    SmallDisk(std::filesystem::path folder, std::uint64_t bytes);
    /// Unmounts it; what it held is gone.
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& why() const { return why_; }
    const std::filesystem::path& path() const { return folder_; }
    std::filesystem::path operator/(const std::filesystem::path& relative) const { return folder_ / relative; }

    /// Bytes free for new data.
    std::uint64_t available() const;
    /// Mounts it again read-only; false (with `why()`) when that fails.
    bool makeReadOnly();

private:
    std::filesystem::path folder_;
    std::string options_;
    bool mounted_ = false;
    std::string why_;
};

} // namespace cadenzio::testing
