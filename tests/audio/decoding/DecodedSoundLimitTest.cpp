// A song's sound is held whole in memory, so a length the file states is judged
// against what one song may hold before its sound is decoded, and no decode grows
// past it: a FLAC file of a few kilobytes may state twenty hours of sound, hold
// more sound than it states, or state none; a length FFmpeg only guesses, or one
// past what the file's size could hold, is not taken for a stated one.
// What a song may hold is bounded by the lowest memory limit of the process's
// control group and of every group above it.
#include "audio/decoding/DecodedSoundLimit.hpp"
#include "audio/decoding/AudioFileDecoder.hpp"
#include "audio/decoding/SoundTooLongError.hpp"
#include "audio/decoding/VideoContainerAudioDecoder.hpp"
#include "audio/support/HeldSoundLimit.hpp"
#include "audio/support/MediaFixtures.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace cadenzio {
namespace {

constexpr std::uint64_t twentyHours = 20ull * 3600 * 48000;

/// A stereo FLAC file of `seconds` of tone at 48 kHz.
std::filesystem::path flacTone(const test::TempFolder& folder, const std::string& name, int seconds) {
    const std::filesystem::path file = folder / name;
    test::ffmpeg({"-f", "lavfi", "-i", "sine=f=440:r=48000:d=" + std::to_string(seconds), "-ac", "2", "-c:a", "flac",
                  file.string()});
    return file;
}

using Decode = std::function<PCMBuffer(const std::filesystem::path&, double rate)>;

const std::pair<const char*, Decode> decoders[] = {
    {"file", [](const std::filesystem::path& file, double rate) { return AudioFileDecoder::decode(file, rate); }},
    {"video",
     [](const std::filesystem::path& file, double rate) {
         return VideoContainerAudioDecoder::decode(file, rate).value();
     }},
};

TEST(DecodedSoundLimit, IsAQuarterOfTheMachinesMemoryAtMost) {
    const auto memory =
        static_cast<std::uint64_t>(::sysconf(_SC_PHYS_PAGES)) * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
    EXPECT_GT(DecodedSoundLimit::bytes(), 0u);
    EXPECT_LE(DecodedSoundLimit::bytes(), memory / 4);
    EXPECT_EQ(DecodedSoundLimit::frames(2),
              static_cast<std::int64_t>(std::min<std::uint64_t>(DecodedSoundLimit::bytes() / 8, 0xFFFFFFFFull)));
    EXPECT_EQ(DecodedSoundLimit::frames(0), 0);
}

TEST(DecodedSoundLimit, TheLowestLimitOfTheControlGroupAndOfEveryGroupAboveItHolds) {
    constexpr std::uint64_t noLimit = std::numeric_limits<std::uint64_t>::max();
    // cgroup v1 shows no limit as the largest number of pages it counts.
    const std::string unlimited = "9223372036854771712\n";
    const std::string session = "user.slice/user-1000.slice/session-2.scope";
    struct Case {
        const char* name;
        std::string groups;
        std::vector<std::pair<std::string, std::string>> files;
        std::uint64_t limit;
    };
    const Case cases[] = {
        {"v1, a parent's limit in the group's statistics",
         "12:memory:/" + session + "\n4:cpu,cpuacct:/" + session + "\n",
         {{"memory/" + session + "/memory.limit_in_bytes", unlimited},
          {"memory/" + session + "/memory.stat", "cache 0\nhierarchical_memory_limit 805306368\nrss 4096\n"}},
         805306368},
        {"v1, a parent's limit without the group's statistics",
         "12:memory:/" + session + "\n",
         {{"memory/" + session + "/memory.limit_in_bytes", unlimited},
          {"memory/user.slice/memory.limit_in_bytes", "805306368\n"},
          {"memory/memory.limit_in_bytes", unlimited}},
         805306368},
        {"v1, a container's own group at the hierarchy's root",
         "5:cpu,memory:/docker/4c1d\n",
         {{"memory/memory.limit_in_bytes", "536870912\n"}},
         536870912},
        {"v2, a parent's limit",
         "0::/" + session + "\n",
         {{session + "/memory.max", "max\n"}, {"user.slice/memory.max", "805306368\n"}},
         805306368},
        {"v2, the group's own limit below its parent's",
         "0::/" + session + "\n",
         {{session + "/memory.max", "268435456\n"}, {"user.slice/memory.max", "805306368\n"}},
         268435456},
        {"no group's limit readable", "0::/" + session + "\n12:memory:/" + session + "\n", {}, noLimit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder root;
        for (const auto& [name, text] : c.files) {
            std::filesystem::create_directories((root / name).parent_path());
            std::ofstream(root / name) << text;
        }
        EXPECT_EQ(DecodedSoundLimit::controlGroupLimit(c.groups, root.path()), c.limit);
    }
}

TEST(DecodedSoundLimit, AFileThatStatesMoreThanASongHoldsIsRefusedBeforeItsSoundIsDecoded) {
    test::TempFolder folder;
    const std::filesystem::path file = flacTone(folder, "long.flac", 2);
    test::stateFlacLength(file, twentyHours);
    // An hour of stereo at 48 kHz, and half an hour at twice that rate.
    const auto limit = test::HeldSoundLimit::ofStereoSeconds(3600);
    for (const auto& [name, decode] : decoders) {
        SCOPED_TRACE(name);
        for (const double rate : {48000.0, 96000.0}) {
            try {
                decode(file, rate);
                ADD_FAILURE() << "decoded at " << rate;
            } catch (const SoundTooLongError& error) {
                EXPECT_EQ(error.statedSeconds(), 72000.0);
                EXPECT_EQ(error.message().text(),
                          rate == 48000 ? "The sound lasts 20:00:00, and this computer holds at most 1:00:00 of sound "
                                          "in memory for one song"
                                        : "The sound lasts 20:00:00, and this computer holds at most 30:00 of sound "
                                          "in memory for one song");
            }
        }
    }
    // What fits at the file's own rate may not fit at a higher one.
    test::stateFlacLength(file, 2700 * 48000);
    EXPECT_NO_THROW(AudioFileDecoder::decode(file, 48000));
    EXPECT_THROW(AudioFileDecoder::decode(file, 96000), SoundTooLongError);
}

TEST(DecodedSoundLimit, ADecodeStopsAtTheLimitWhenTheFileHoldsMoreThanItStatesOrStatesNoLength) {
    test::TempFolder folder;
    const std::filesystem::path understated = flacTone(folder, "understated.flac", 4);
    test::stateFlacLength(understated, 48000);
    const std::filesystem::path unstated = flacTone(folder, "unstated.flac", 4);
    test::stateFlacLength(unstated, 0);
    const struct {
        std::filesystem::path file;
        std::string message;
    } cases[] = {
        {understated, "The sound lasts longer than the file states, and this computer holds at most 0:02 of sound in "
                      "memory for one song"},
        {unstated, "The sound lasts longer than this computer holds in memory for one song: at most 0:02 of sound"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.filename().string());
        {
            const auto limit = test::HeldSoundLimit::ofStereoSeconds(2);
            for (const auto& [name, decode] : decoders) {
                SCOPED_TRACE(name);
                try {
                    decode(c.file, 48000);
                    ADD_FAILURE() << "decoded past the limit";
                } catch (const SoundTooLongError& error) {
                    EXPECT_FALSE(error.statedSeconds());
                    EXPECT_EQ(error.message().text(), c.message);
                }
            }
        }
        // Within the limit, the whole sound counts, whatever the file states.
        const auto limit = test::HeldSoundLimit::ofStereoSeconds(8);
        EXPECT_EQ(AudioFileDecoder::decode(c.file, 48000).frames(), 4 * 48000);
    }
}

TEST(DecodedSoundLimit, ALengthFFmpegGuessesOrAHeaderStatesPastTheFilesSizeIsNotJudgedBeforeTheDecode) {
    // A 20-second MP3 whose header's frame count was damaged was refused as lasting
    // 121:44:22, and a VBR MP3 without that header, whose quiet start made FFmpeg
    // guess two and a half times its length, as longer than a song held.
    test::TempFolder folder;
    const std::filesystem::path damaged = folder / "damaged.mp3";
    test::ffmpeg({"-f", "lavfi", "-i", "sine=f=440:r=44100:d=20", "-ac", "2", "-c:a", "libmp3lame", "-q:a", "4",
                  damaged.string()});
    test::stateMp3FrameCount(damaged, 1u << 24);
    const std::filesystem::path guessed = folder / "guessed.mp3";
    test::writeMp3OfGuessedLength(guessed, 40, 10);
    const struct {
        std::filesystem::path file;
        double seconds;
    } cases[] = {{damaged, 20}, {guessed, 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.filename().string());
        for (const auto& [name, decode] : decoders) {
            SCOPED_TRACE(name);
            {
                const auto limit = test::HeldSoundLimit::ofStereoSeconds(60);
                EXPECT_NEAR(static_cast<double>(decode(c.file, 48000).frames()) / 48000, c.seconds, 0.1);
            }
            const auto limit = test::HeldSoundLimit::ofStereoSeconds(10);
            try {
                decode(c.file, 48000);
                ADD_FAILURE() << "decoded past the limit";
            } catch (const SoundTooLongError& error) {
                EXPECT_EQ(error.message().text(),
                          "The sound lasts longer than this computer holds in memory for one song: at most 0:10 of "
                          "sound");
            }
        }
    }
}

} // namespace
} // namespace cadenzio
