/*
 * Bind-mounts a small file system, kept under a hidden name beside the stick's folder, onto that
 * folder, so that pulling removes only the bind and the files wait in the storage for the next
 * putBack.
 */
#include "app/model/support/RemovableStick.hpp"

#include <cerrno>
#include <cstring>
#include <sys/mount.h>

namespace cadenzio::testing {

namespace fs = std::filesystem;

RemovableStick::RemovableStick(fs::path folder, std::uint64_t bytes)
    : folder_(std::move(folder)), storage_(folder_.parent_path() / ("." + folder_.filename().string() + ".stick"), bytes) {
    fs::create_directories(folder_);
    if (!storage_.mounted()) {
        why_ = storage_.why();
        // `in_` stays false here, so the destructor unmounts nothing.
        return;
    }
    putBack();
}

RemovableStick::~RemovableStick() {
    if (in_) pull();
}

void RemovableStick::pull() {
    ::umount2(folder_.c_str(), MNT_DETACH);
    in_ = false;
}

bool RemovableStick::putBack() {
    if (::mount(storage_.path().c_str(), folder_.c_str(), nullptr, MS_BIND, nullptr) == 0) {
        in_ = true;
        return true;
    }
    why_ = std::string("the stick cannot be mounted again: ") + std::strerror(errno);
    return false;
}

} // namespace cadenzio::testing
