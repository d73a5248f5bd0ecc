/*
 * Builds the localized message from the three sizes and the mount point of the folder. Only the
 * needed size is kept as a number for callers.
 */
#include "core/io/NotEnoughSpaceError.hpp"

#include "core/io/MountPoint.hpp"
#include "core/text/Format.hpp"

namespace cadenzio {
namespace {

// Sizes as the file managers show them: gigabytes with one decimal, less than one as megabytes.
std::string size(std::uint64_t bytes) {
    constexpr double mebibyte = 1024.0 * 1024.0;
    const double value = static_cast<double>(bytes);
    // The units are powers of 1024: 1,610,612,736 bytes show as "1.5 GB" and 524,288,000 as "500
    // MB". A value just below the limit is rounded to "1024 MB".
    if (value >= 1024 * mebibyte) return format("%.1f GB", {value / (1024 * mebibyte)});
    return format("%.0f MB", {value / mebibyte});
}

} // namespace

NotEnoughSpaceError::NotEnoughSpaceError(std::uint64_t neededBytes, std::uint64_t freeBytes, std::uint64_t reserveBytes,
                                         const std::filesystem::path& folder)
    : LocalizedError(LocalizedText("Not enough space on the disk mounted at “%@”: %@ needed, %@ free, %@ of it kept in "
                                   "reserve. Delete files you no longer need from that disk (and empty the trash), "
                                   "then try again.",
                                   mountPointOf(folder).string(), size(neededBytes), size(freeBytes),
                                   size(reserveBytes))),
      neededBytes_(neededBytes) {}

} // namespace cadenzio
