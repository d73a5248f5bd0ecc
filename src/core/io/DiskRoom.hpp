// Room on a file system for a large file about to be written there. A writer asks
// first (through DiskReservation), so that it never fills the disk that the working
// folders, the playlist files and the system itself need: what stays free after
// the write is at least the reserve, a twentieth of the file system and at most 1 GiB.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <utility>

namespace cadenzio {

class DiskRoom {
public:
    static constexpr std::uint64_t maxReserveBytes = std::uint64_t{1} << 30;

    /// The room on the file system of `folder` now; none where the file system does
    /// not tell it (it cannot be asked, or reports no size at all, as a tmpfs without
    /// a limit does): a write there is not judged, and meets the disk's own errors.
    static std::optional<DiskRoom> of(const std::filesystem::path& folder);

    /// The room as a file sees it that holds `writtenBytes` of the disk already,
    /// while other writes hold `heldBytes` of what is free.
    DiskRoom forFile(std::uint64_t writtenBytes, std::uint64_t heldBytes) const;

    /// The bytes that can be written keeping the reserve free.
    std::uint64_t spare() const;
    /// Throws NotEnoughSpaceError when `bytes` do not fit beside the reserve and the
    /// room other writes hold; the refusal names the free space the disk shows (and
    /// the bytes the file holds already, which go with it), not less what they hold.
    void ensure(std::uint64_t bytes) const;

private:
    DiskRoom(std::filesystem::path folder, std::uint64_t freeBytes, std::uint64_t heldBytes, std::uint64_t reserveBytes)
        : folder_(std::move(folder)), freeBytes_(freeBytes), heldBytes_(heldBytes), reserveBytes_(reserveBytes) {}

    /// Named by the refusal.
    std::filesystem::path folder_;
    std::uint64_t freeBytes_;
    /// Of the free bytes, those other writes hold.
    std::uint64_t heldBytes_;
    std::uint64_t reserveBytes_;
};

} // namespace cadenzio
