// A file that was not written because it would have left less free on its disk
// than must stay free there (DiskRoom): how much it needed, how much was free and
// how much of that is kept free, on which disk, and how room is made there.
#pragma once

#include "core/localization/LocalizedError.hpp"

#include <cstdint>
#include <filesystem>

namespace cadenzio {

class NotEnoughSpaceError : public LocalizedError {
public:
    /// `folder` is where the file was to be written; the message names the disk
    /// that holds it by its mount point.
    NotEnoughSpaceError(std::uint64_t neededBytes, std::uint64_t freeBytes, std::uint64_t reserveBytes,
                        const std::filesystem::path& folder);

    std::uint64_t neededBytes() const { return neededBytes_; }

private:
    std::uint64_t neededBytes_;
};

} // namespace cadenzio
