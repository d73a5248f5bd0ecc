// A decode holds a song's sound once: its storage grows without a second copy of
// what it holds, and is cut to the sound in place, whatever length the file
// states. A FLAC file of ten minutes that stated no length peaked at 1.9 times
// its sound, and one that states too much reserved what it states.
#include "audio/decoding/AudioFileDecoder.hpp"
#include "audio/decoding/VideoContainerAudioDecoder.hpp"
#include "audio/support/MediaFixtures.hpp"
#include "support/MappedPeak.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace cadenzio {
namespace {

constexpr int seconds = 20;
constexpr int rate = 48000;

TEST(DecodePeakMemoryTest, ADecodeHoldsAtMostAQuarterMoreThanItsSoundWhateverLengthTheFileStates) {
    test::TempFolder folder;
    const auto flac = [&](const std::string& name, int channels, std::uint64_t statedFrames) {
        const std::filesystem::path file = folder / name;
        test::ffmpeg({"-f", "lavfi", "-i", "sine=f=440:r=48000:d=" + std::to_string(seconds), "-ac",
                      std::to_string(channels), "-c:a", "flac", file.string()});
        test::stateFlacLength(file, statedFrames);
        return file;
    };
    const auto decodeFile = [](const std::filesystem::path& file) { return AudioFileDecoder::decode(file, rate); };
    const auto decodeVideo = [](const std::filesystem::path& file) {
        return *VideoContainerAudioDecoder::decode(file, rate);
    };
    const struct {
        const char* name;
        std::filesystem::path file;
        std::function<PCMBuffer(const std::filesystem::path&)> decode;
    } cases[] = {
        {"states its length", flac("stated.flac", 2, seconds * rate), decodeFile},
        {"states no length", flac("unstated.flac", 2, 0), decodeFile},
        {"states three times its length", flac("overstated.flac", 2, 3 * seconds * rate), decodeFile},
        // Its mono sound is made stereo for a video's track.
        {"mono made stereo", flac("mono.flac", 1, seconds * rate), decodeVideo},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const testing::MappedPeak peak;
        const PCMBuffer sound = c.decode(c.file);
        ASSERT_EQ(sound.frames(), seconds * rate);
        const double soundBytes = static_cast<double>(sound.interleavedSamples().size() * sizeof(float));
        EXPECT_LE(static_cast<double>(peak.bytes()), 1.25 * soundBytes);
    }
}

} // namespace
} // namespace cadenzio
