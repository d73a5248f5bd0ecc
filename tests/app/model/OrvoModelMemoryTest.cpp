// Songs the player lets go of leave the process within moments: its resident
// memory follows what the engine says it holds, after cues and after a switch to
// another playlist.
#include "app/model/OrvoModel.hpp"
#include "app/model/OrvoWaveformCache.hpp"
#include "app/model/support/ModelRig.hpp"
#include "audio/support/MediaFixtures.hpp"
#include "core/library/OrvoLibrary.hpp"
#include "core/preflight/ProcessMemory.hpp"
#include "core/showfiles/ShowBundleIO.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace cadenzio {
namespace {

using testing::ModelRig;

constexpr std::int64_t kMB = 1024 * 1024;
/// Limits that hold under the address sanitizer with every core busy: the next
/// song is decoded at a lowered priority; the songs let go of are given back at
/// the transport's. The waits let no virtual time pass: nothing else the
/// heartbeat does in it (reading the device list on a thread of its own) adds to
/// the memory measured meanwhile.
constexpr std::chrono::seconds kDecodes{120};
constexpr std::chrono::seconds kRelease{60};

#if defined(__SANITIZE_ADDRESS__)
extern "C" void __asan_get_shadow_mapping(std::size_t* shadowScale, std::size_t* shadowOffset);

/// Whether the mapping that begins at `start` is the address sanitizer's own: its
/// shadow of the address space, or its allocator's space on x86-64, where freed
/// blocks wait in quarantine to catch late uses.
bool isSanitizersOwn(std::uintptr_t start) {
    std::size_t scale = 0;
    std::size_t offset = 0;
    __asan_get_shadow_mapping(&scale, &offset);
    const std::uintptr_t shadowEnd = offset + ((std::uintptr_t{1} << 47) >> scale);
    constexpr std::uintptr_t allocatorSpace = 0x600000000000;
    constexpr std::uintptr_t allocatorSize = 0x40000000000;
    return (start >= offset && start < shadowEnd) ||
           (start >= allocatorSpace && start < allocatorSpace + allocatorSize);
}
#endif

/// The process's resident memory. Under the address sanitizer, what it keeps for
/// itself is left out: its shadow grows with every block the process touched and
/// its quarantine holds freed blocks back on purpose; the C library's allocator,
/// which the player runs with, keeps neither. The songs' samples are mapped
/// from the system, outside both.
std::int64_t residentBytes() {
#if defined(__SANITIZE_ADDRESS__)
    std::ifstream maps("/proc/self/smaps");
    std::int64_t kilobytes = 0;
    bool counted = false;
    for (std::string line; std::getline(maps, line);) {
        const std::size_t dash = line.find('-');
        if (dash != std::string::npos && dash < line.find(' ')) {
            counted = !isSanitizersOwn(std::stoull(line.substr(0, dash), nullptr, 16));
        } else if (counted && line.rfind("Rss:", 0) == 0) {
            kilobytes += std::stoll(line.substr(4));
        }
    }
    return kilobytes * 1024;
#else
    return *ProcessMemory::residentBytes();
#endif
}

TEST(OrvoModelMemory, ResidentMemoryFollowsTheSongsTheEngineHoldsAfterCuesAndADocumentSwitch) {
    ModelRig rig;
    // Minute-long songs, 23 MB each once decoded, from one MP3 file: its packets
    // are small beside the decoded songs, so little else is freed meanwhile.
    const std::filesystem::path media = ShowBundleIO::mediaDirectory(rig.untitledFolder());
    std::filesystem::create_directories(media);
    test::ffmpeg({"-f", "lavfi", "-i", "sine=frequency=440:duration=60:sample_rate=48000", "-ac", "2", "-c:a",
                  "libmp3lame", "-b:a", "64k", (media / "tone.mp3").string()});
    ShowDocument document = OrvoLibrary::newDocument("Playlist");
    for (int i = 1; i <= 6; ++i) OrvoLibrary::addSong(document, "Song " + std::to_string(i), "tone.mp3", 2, 60);
    // Measured already: only the player decodes.
    for (Song& song : document.songs) {
        song.measuredLoudnessLUFS = -15;
        song.measuredPeakDBFS = -3;
    }
    ShowBundleIO::save(document, rig.untitledFolder());
    OrvoWaveformCache::write(rig.untitledFolder(),
                             {{"tone.mp3", OrvoWaveform{std::vector<float>(OrvoWaveform::points),
                                                        std::vector<float>(OrvoWaveform::points)}}});

    OrvoModel& model = rig.start();
    constexpr std::int64_t song = 60 * 48000 * 2 * 4;
    auto held = [&] { return model.engine().loadedSongMemory().bytes; };
    ASSERT_TRUE(rig.serviceUntil([&] { return held() > 3 * song / 2; }, kDecodes))
        << "the current and the preloaded song: " << held();
    ASSERT_EQ(model.loudnessPending(), 0);
    const std::int64_t residentBefore = residentBytes();
    const std::int64_t heldBefore = held();
    auto keptBeyondHeld = [&] { return (residentBytes() - residentBefore) - (held() - heldBefore); };

    for (const std::int64_t index : {2, 3, 4, 5, 1}) {
        model.requestJump(index, true);
        rig.awaitDecodes();
        ASSERT_TRUE(rig.tickUntil([&] { return model.snapshot().playlistIndex == index; }));
        rig.tick(4);
    }
    ASSERT_TRUE(rig.serviceUntil([&] { return held() > 3 * song / 2; }, kDecodes)) << "the next song is preloaded";
    // The engine's release thread gives the songs back piece by piece, within moments.
    EXPECT_TRUE(rig.serviceUntil([&] { return keptBeyondHeld() <= 15 * kMB; }, kRelease))
        << "after cues, the engine holds " << held() / kMB << " MB and the process keeps " << keptBeyondHeld() / kMB
        << " MB more";

    rig.questions->answer = "Stop and continue";
    model.newPlaylist();
    ASSERT_TRUE(rig.serviceUntil([&] { return held() < song / 2; }, kRelease)) << held();
    EXPECT_TRUE(rig.serviceUntil([&] { return keptBeyondHeld() <= 15 * kMB; }, kRelease))
        << "after the switch, the engine holds " << held() / kMB << " MB and the process keeps "
        << keptBeyondHeld() / kMB << " MB more";
}

} // namespace
} // namespace cadenzio
