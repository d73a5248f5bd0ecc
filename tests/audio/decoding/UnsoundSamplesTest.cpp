// Float files may hold values that are not numbers (NaN, ±infinity). Every way a
// file is decoded reads them as silence before anything converts the rate, so the
// sound is exactly that of the same file with those samples at 0.
#include "audio/decoding/AudioFileDecoder.hpp"
#include "audio/decoding/AudioFileReader.hpp"
#include "audio/decoding/VideoContainerAudioDecoder.hpp"
#include "audio/support/MediaFixtures.hpp"
#include "audio/support/WavFile.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <string>

namespace cadenzio {
namespace {

namespace fs = std::filesystem;

constexpr int kRate = 44100;
constexpr int kChannels = 2;

/// Noise with NaN, +infinity and −infinity spread over it, and the same noise
/// with 0 in their place.
struct PoisonedNoise {
    std::vector<double> poisoned;
    std::vector<double> zeroed;
};

PoisonedNoise poisonedNoise() {
    const std::vector<float> noise = testing::noiseSamples(0.5, kRate, kChannels, 0.5f, 7);
    PoisonedNoise result{{noise.begin(), noise.end()}, {noise.begin(), noise.end()}};
    const double odd[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity()};
    for (std::size_t i = 0, k = 0; i < noise.size(); i += 1001, ++k) {
        result.poisoned[i] = odd[k % 3];
        result.zeroed[i] = 0;
    }
    result.poisoned[1] = std::numeric_limits<double>::quiet_NaN(); // beside a NaN on the other channel
    result.zeroed[1] = 0;
    return result;
}

void writeFloat32Wav(const fs::path& file, const std::vector<double>& samples) {
    testing::writeFloatWav(file, kRate, kChannels, std::vector<float>(samples.begin(), samples.end()));
}

void writeFloat64Wav(const test::TempFolder& folder, const fs::path& file, const std::vector<double>& samples) {
    std::string bytes(samples.size() * sizeof(double), '\0');
    std::memcpy(bytes.data(), samples.data(), bytes.size());
    test::writeBytes(folder / "raw.f64", bytes);
    test::ffmpeg({"-f", "f64le", "-ar", std::to_string(kRate), "-ac", std::to_string(kChannels), "-i",
                  (folder / "raw.f64").string(), "-c:a", "pcm_f64le", file.string()});
}

std::vector<float> samplesOf(const PCMBuffer& buffer) {
    return {buffer.interleavedSamples().begin(), buffer.interleavedSamples().end()};
}

/// How many samples differ (a NaN differs from everything), and where the first does.
std::string differences(const std::vector<float>& a, const std::vector<float>& b) {
    if (a.size() != b.size()) return std::to_string(a.size()) + " samples for " + std::to_string(b.size());
    std::size_t count = 0, first = 0;
    for (std::size_t i = a.size(); i-- > 0;)
        if (!(a[i] == b[i])) ++count, first = i;
    if (count == 0) return {};
    return std::to_string(count) + " samples differ, the first at " + std::to_string(first) + ": " +
           std::to_string(a[first]) + " for " + std::to_string(b[first]);
}

/// The blocks of the block reader, interleaved again.
std::vector<float> readInBlocks(const fs::path& file) {
    AudioFileReader reader(file);
    std::vector<float> samples;
    reader.read(1000, [&](std::span<const std::span<float>> channels) {
        for (std::size_t i = 0; i < channels[0].size(); ++i)
            for (const std::span<float> channel : channels) samples.push_back(channel[i]);
    });
    return samples;
}

TEST(NonFiniteSamples, EveryDecodingPathReadsThemAsSilence) {
    test::TempFolder folder;
    const PoisonedNoise noise = poisonedNoise();
    writeFloat32Wav(folder / "poisoned32.wav", noise.poisoned);
    writeFloat32Wav(folder / "zeroed32.wav", noise.zeroed);
    writeFloat64Wav(folder, folder / "poisoned64.wav", noise.poisoned);
    writeFloat64Wav(folder, folder / "zeroed64.wav", noise.zeroed);

    const struct {
        const char* name;
        std::function<std::vector<float>(const fs::path&)> decode;
    } paths[] = {
        {"at its own rate", [](const fs::path& file) { return samplesOf(AudioFileDecoder::decode(file)); }},
        {"converted to 48 kHz", [](const fs::path& file) { return samplesOf(AudioFileDecoder::decode(file, 48000)); }},
        {"as the sound of a video",
         [](const fs::path& file) { return samplesOf(*VideoContainerAudioDecoder::decode(file, 48000)); }},
        {"in blocks", readInBlocks},
    };
    for (const char* bits : {"32", "64"}) {
        for (const auto& path : paths) {
            SCOPED_TRACE(std::string(bits) + "-bit float, " + path.name);
            const std::vector<float> poisoned = path.decode(folder / ("poisoned" + std::string(bits) + ".wav"));
            const std::vector<float> zeroed = path.decode(folder / ("zeroed" + std::string(bits) + ".wav"));
            ASSERT_GT(zeroed.size(), 40'000u);
            EXPECT_EQ(differences(poisoned, zeroed), "");
        }
    }
}

} // namespace
} // namespace cadenzio
