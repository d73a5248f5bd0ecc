// A USB stick for tests: a small file system of its own, mounted on a folder as
// the system mounts a stick, that a test pulls out and puts back with what it
// held. Pulled, the folder stays behind, empty, on the local disk, and a file
// open on the stick stays open to what did it (a lazy unmount); put back, the
// folder shows the stick's files again. Mounting needs the right to mount;
// where that is missing, `mounted()` is false and `why()` says so, for the test to skip.
#pragma once

#include "support/SmallDisk.hpp"

#include <cstdint>
#include <filesystem>
#include <string>

namespace cadenzio::testing {

class RemovableStick {
public:
    /// A stick of `bytes` bytes, in, at the folder, which is created.
    RemovableStick(std::filesystem::path folder, std::uint64_t bytes);
    /// Pulled out; what it held is gone.
    ~RemovableStick();
    RemovableStick(const RemovableStick&) = delete;
    RemovableStick& operator=(const RemovableStick&) = delete;

    bool mounted() const { return in_; }
    const std::string& why() const { return why_; }
    const std::filesystem::path& path() const { return folder_; }
    std::filesystem::path operator/(const std::filesystem::path& relative) const { return folder_ / relative; }

    void pull();
    /// Mounts it again on its folder; false (with `why()`) when that fails.
    bool putBack();

private:
    std::filesystem::path folder_;
    /// What the stick holds, mounted beside its folder while it is out.
    SmallDisk storage_;
    bool in_ = false;
    std::string why_;
};

} // namespace cadenzio::testing
