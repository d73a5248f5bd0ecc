// The room large writes take on a small file system of the test's own: writes at
// once share its free space, each judged beside the disk's reserve and the room
// the others hold and have not written yet.
#include "core/io/DiskReservation.hpp"
#include "core/io/NotEnoughSpaceError.hpp"
#include "support/ScratchFolder.hpp"
#include "support/SmallDisk.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <optional>
#include <thread>
#include <vector>

namespace cadenzio {
namespace {

namespace fs = std::filesystem;
using testing::ScratchFolder;
using testing::SmallDisk;

constexpr std::uint64_t diskBytes = 8 << 20;
constexpr std::uint64_t reserveBytes = diskBytes / 20;
constexpr std::uint64_t page = 4096;

bool fits(const SmallDisk& disk, std::uint64_t bytes) {
    try {
        const DiskReservation taken(disk.path(), bytes);
        return true;
    } catch (const NotEnoughSpaceError&) {
        return false;
    }
}

TEST(DiskReservation, WritesAtOnceShareTheFreeSpaceAndWhatIsWrittenCountsOnce) {
    ScratchFolder scratch;
    SmallDisk disk(scratch / "disk", diskBytes);
    if (!disk.mounted()) GTEST_SKIP() << disk.why();
    const std::uint64_t spare = disk.available() - reserveBytes;
    const std::uint64_t half = spare / 2 / page * page, quarter = half / 2 / page * page;

    std::optional<DiskReservation> first(std::in_place, disk.path(), half);
    EXPECT_TRUE(fits(disk, spare - half));
    EXPECT_FALSE(fits(disk, spare - half + 1));
    // A quarter written: the disk counts it, the account the rest.
    testing::writeFile(disk / "first", std::string(quarter, 'x'));
    first->wrote(quarter);
    EXPECT_TRUE(fits(disk, spare - half));
    EXPECT_FALSE(fits(disk, spare - half + 1));
    {
        const DiskReservation second(disk.path(), spare - half);
        EXPECT_THROW(first->growTo(half + 1), NotEnoughSpaceError) << "it grows only into the room left free";
    }
    first->growTo(half + page);
    EXPECT_FALSE(fits(disk, spare - half));
    EXPECT_TRUE(fits(disk, spare - half - page));
    // Ended: what it did not write is free again.
    first.reset();
    EXPECT_TRUE(fits(disk, spare - quarter));
    EXPECT_FALSE(fits(disk, spare - quarter + 1));
}

TEST(DiskReservation, ARefusalNamesTheFreeSpaceTheDiskShows) {
    // Not that less the room another write holds, which said "0 MB free" of a disk
    // that showed 8 MB.
    ScratchFolder scratch;
    SmallDisk disk(scratch / "disk", diskBytes);
    if (!disk.mounted()) GTEST_SKIP() << disk.why();
    const std::uint64_t spare = disk.available() - reserveBytes;
    const DiskReservation first(disk.path(), spare - page);
    try {
        const DiskReservation second(disk.path(), spare / 2);
        ADD_FAILURE() << "the second fits";
    } catch (const NotEnoughSpaceError& error) {
        EXPECT_STREQ(error.what(), NotEnoughSpaceError(spare / 2, disk.available(), reserveBytes, disk.path()).what());
    }
}

TEST(DiskReservation, ThreadsTakingRoomAtOnceNeverTakeMoreThanThereIs) {
    ScratchFolder scratch;
    SmallDisk disk(scratch / "disk", diskBytes);
    if (!disk.mounted()) GTEST_SKIP() << disk.why();
    const std::uint64_t quarter = (disk.available() - reserveBytes) / 4;
    constexpr int threads = 8;
    std::atomic<int> taken{0};
    std::latch tried(threads);
    std::vector<std::thread> writers;
    for (int i = 0; i < threads; ++i) {
        writers.emplace_back([&] {
            std::optional<DiskReservation> room;
            try {
                room.emplace(disk.path(), quarter);
                ++taken;
            } catch (const NotEnoughSpaceError&) {
            }
            tried.arrive_and_wait(); // each holds its room until all have tried
        });
    }
    for (std::thread& writer : writers) writer.join();
    EXPECT_EQ(taken, 4);
}

} // namespace
} // namespace cadenzio
