/*
 * Turns one stat result into a FileState, taking all but the status change time from FileIdentity,
 * so that both types convert those values alike.
 */
#include "core/io/FileState.hpp"

#include "core/io/FileIdentity.hpp"

#include <sys/stat.h>

namespace cadenzio {

FileState FileState::fromStatus(const struct ::stat& status) {
    const FileIdentity file = FileIdentity::fromStatus(status);
    return FileState{file.device, file.inode, file.size, file.modifiedNs,
                     static_cast<std::int64_t>(status.st_ctim.tv_sec) * 1'000'000'000 +
                         static_cast<std::int64_t>(status.st_ctim.tv_nsec)};
}

} // namespace cadenzio
