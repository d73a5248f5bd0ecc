#include "core/io/DiskRoom.hpp"

#include "core/io/NotEnoughSpaceError.hpp"

#include <sys/statvfs.h>

#include <algorithm>

namespace cadenzio {
namespace {

constexpr std::uint64_t reserveShare = 20;

} // namespace

std::optional<DiskRoom> DiskRoom::of(const std::filesystem::path& folder) {
    struct statvfs info {};
    if (::statvfs(folder.c_str(), &info) != 0 || info.f_blocks == 0) return std::nullopt;
    const std::uint64_t total = static_cast<std::uint64_t>(info.f_blocks) * info.f_frsize;
    return DiskRoom(folder, static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize, 0,
                    std::min(total / reserveShare, maxReserveBytes));
}

DiskRoom DiskRoom::forFile(std::uint64_t writtenBytes, std::uint64_t heldBytes) const {
    return DiskRoom(folder_, freeBytes_ + writtenBytes, heldBytes_ + heldBytes, reserveBytes_);
}

std::uint64_t DiskRoom::spare() const {
    const std::uint64_t unheld = freeBytes_ - std::min(freeBytes_, heldBytes_);
    return unheld - std::min(unheld, reserveBytes_);
}

void DiskRoom::ensure(std::uint64_t bytes) const {
    if (bytes > spare()) throw NotEnoughSpaceError(bytes, freeBytes_, reserveBytes_, folder_);
}

} // namespace cadenzio
