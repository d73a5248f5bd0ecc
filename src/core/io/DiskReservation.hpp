// The room a large file holds on its file system while it is written there. The
// large writes of the process take their room from one account per file system,
// so that writes at once never count on the same free bytes: each is judged
// against the room the file system has now (DiskRoom), less what the others have
// taken and not yet written. Safe to use from several threads, one reservation
// each; the room not written is given back when the reservation ends.
#pragma once

#include <sys/types.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>

namespace cadenzio {

class DiskReservation {
public:
    /// Takes room for `bytes` on the file system of `folder`; throws
    /// NotEnoughSpaceError when they do not fit beside its reserve and the room
    /// other writes there hold.
    DiskReservation(const std::filesystem::path& folder, std::uint64_t bytes);
    ~DiskReservation();
    DiskReservation(const DiskReservation&) = delete;
    DiskReservation& operator=(const DiskReservation&) = delete;

    /// Takes room for the file to hold `bytes` in all, judged the same way, where
    /// it holds room for fewer.
    void growTo(std::uint64_t bytes);
    /// The file holds `bytes` now: the file system counts them as used already.
    void wrote(std::uint64_t bytes);

private:
    /// The bytes taken and not yet written.
    std::uint64_t unwritten() const { return taken_ - std::min(taken_, written_); }

    std::filesystem::path folder_;
    /// The file system's device; none where it cannot be told, and then the
    /// reservation is judged on its own.
    std::optional<dev_t> device_;
    std::uint64_t taken_ = 0;
    std::uint64_t written_ = 0;
};

} // namespace cadenzio
