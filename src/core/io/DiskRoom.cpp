#include "core/io/DiskRoom.hpp"

#include "core/io/NotEnoughSpaceError.hpp"

#include <sys/statvfs.h>

#include <algorithm>
#include <limits>

namespace cadenzio {
namespace {

constexpr std::uint64_t reserveShare = 20;

} // namespace

DiskRoom DiskRoom::of(const std::filesystem::path& folder) {
    struct statvfs info {};
    if (::statvfs(folder.c_str(), &info) != 0) return DiskRoom(folder, std::numeric_limits<std::uint64_t>::max(), 0);
    const std::uint64_t total = static_cast<std::uint64_t>(info.f_blocks) * info.f_frsize;
    return DiskRoom(folder, static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize,
                    std::min(total / reserveShare, maxReserveBytes));
}

std::uint64_t DiskRoom::spare() const { return freeBytes_ - std::min(freeBytes_, reserveBytes_); }

void DiskRoom::ensure(std::uint64_t bytes) const {
    if (bytes > spare()) throw NotEnoughSpaceError(bytes, freeBytes_, reserveBytes_, folder_);
}

} // namespace cadenzio
