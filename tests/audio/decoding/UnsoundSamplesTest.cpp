// Float files may hold values that are not sound: not numbers (NaN, ±infinity), or
// so far beyond full scale that converting them to 32-bit float or to another rate
// makes them, or their neighbours, infinite or huge (±1e300 in a 64-bit file, the
// largest floats). Every way a file is decoded reads them as silence before
// anything converts them, so the sound is exactly that of the same file with
// those samples at 0, and measures as loud. Samples above full scale that are
// sound are kept.
#include "audio/decoding/AudioFileDecoder.hpp"
#include "audio/decoding/AudioFileReader.hpp"
#include "audio/decoding/VideoContainerAudioDecoder.hpp"
#include "audio/support/MediaFixtures.hpp"
#include "audio/support/WavFile.hpp"
#include "core/loudness/LoudnessMeter.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <string>

namespace cadenzio {
namespace {

namespace fs = std::filesystem;

constexpr int kRate = 44100;
constexpr int kChannels = 2;

/// Noise with the odd values spread over it in turn, every `spacing` samples, and
/// the same noise with 0 in their place.
struct PoisonedNoise {
    std::vector<double> poisoned;
    std::vector<double> zeroed;
};

PoisonedNoise poisonedNoise(double seconds, const std::vector<double>& odd, std::size_t spacing) {
    const std::vector<float> noise = testing::noiseSamples(seconds, kRate, kChannels, 0.5f, 7);
    PoisonedNoise result{{noise.begin(), noise.end()}, {noise.begin(), noise.end()}};
    for (std::size_t i = 0, k = 0; i < noise.size(); i += spacing, ++k) {
        result.poisoned[i] = odd[k % odd.size()];
        result.zeroed[i] = 0;
    }
    return result;
}

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double largestFloat = std::numeric_limits<float>::max();

/// Values beyond the float range are infinite in a 32-bit file.
void writeFloat32Wav(const fs::path& file, const std::vector<double>& samples) {
    std::vector<float> floats;
    for (const double sample : samples)
        floats.push_back(static_cast<float>(sample > largestFloat    ? infinity
                                            : sample < -largestFloat ? -infinity
                                                                     : sample));
    testing::writeFloatWav(file, kRate, kChannels, floats);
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

/// The ways a file is decoded: at its own rate and converted to 48 kHz (songs), as
/// the sound of a video, and in blocks at its own rate (the media scan).
struct DecodingPath {
    const char* name;
    double rate;
    std::function<std::vector<float>(const fs::path&)> decode;
};

const DecodingPath decodingPaths[] = {
    {"at its own rate", kRate, [](const fs::path& file) { return samplesOf(AudioFileDecoder::decode(file)); }},
    {"converted to 48 kHz", 48000,
     [](const fs::path& file) { return samplesOf(AudioFileDecoder::decode(file, 48000)); }},
    {"as the sound of a video", 48000,
     [](const fs::path& file) { return samplesOf(*VideoContainerAudioDecoder::decode(file, 48000)); }},
    {"in blocks", kRate, readInBlocks},
};

TEST(UnsoundSamples, EveryDecodingPathReadsThemAsSilence) {
    test::TempFolder folder;
    // ±1e300 is infinite in a 32-bit file, beyond the float range in a 64-bit one.
    PoisonedNoise noise =
        poisonedNoise(0.5, {notANumber, infinity, -infinity, 1e300, -1e300, largestFloat, -largestFloat}, 1001);
    noise.poisoned[1] = notANumber; // beside an odd value on the other channel
    noise.zeroed[1] = 0;
    // A float file may go beyond full scale: that is sound.
    noise.poisoned[5000] = noise.zeroed[5000] = 1000;
    noise.poisoned[5001] = noise.zeroed[5001] = -4;
    writeFloat32Wav(folder / "poisoned32.wav", noise.poisoned);
    writeFloat32Wav(folder / "zeroed32.wav", noise.zeroed);
    writeFloat64Wav(folder, folder / "poisoned64.wav", noise.poisoned);
    writeFloat64Wav(folder, folder / "zeroed64.wav", noise.zeroed);

    for (const char* bits : {"32", "64"}) {
        for (const DecodingPath& path : decodingPaths) {
            SCOPED_TRACE(std::string(bits) + "-bit float, " + path.name);
            const std::vector<float> poisoned = path.decode(folder / ("poisoned" + std::string(bits) + ".wav"));
            const std::vector<float> zeroed = path.decode(folder / ("zeroed" + std::string(bits) + ".wav"));
            ASSERT_GT(zeroed.size(), 40'000u);
            EXPECT_EQ(differences(poisoned, zeroed), "");
        }
    }
}

/// The integrated loudness of interleaved sound, as the media scan measures it.
std::optional<double> loudness(const std::vector<float>& samples, double rate) {
    std::vector<float> channels[kChannels];
    for (std::size_t i = 0; i < samples.size(); ++i) channels[i % kChannels].push_back(samples[i]);
    const std::span<const float> views[] = {channels[0], channels[1]};
    LoudnessMeter meter(rate, kChannels);
    meter.process(views);
    return meter.integratedLUFS();
}

TEST(UnsoundSamples, SamplesBeyondTheFloatRangeLeaveEverySampleFiniteAndTheLoudnessAsWithoutThem) {
    test::TempFolder folder;
    // A few dozen in 2 s, as a damaged file holds them: ±1e300 in a 64-bit file,
    // the largest floats in a 32-bit one.
    const PoisonedNoise beyondDouble = poisonedNoise(2, {1e300, -1e300}, 7351);
    const PoisonedNoise largest = poisonedNoise(2, {largestFloat, -largestFloat}, 8819);
    writeFloat64Wav(folder, folder / "poisoned64.wav", beyondDouble.poisoned);
    writeFloat64Wav(folder, folder / "zeroed64.wav", beyondDouble.zeroed);
    writeFloat32Wav(folder / "poisoned32.wav", largest.poisoned);
    writeFloat32Wav(folder / "zeroed32.wav", largest.zeroed);

    for (const char* bits : {"32", "64"}) {
        for (const DecodingPath& path : decodingPaths) {
            SCOPED_TRACE(std::string(bits) + "-bit float, " + path.name);
            const std::vector<float> poisoned = path.decode(folder / ("poisoned" + std::string(bits) + ".wav"));
            const std::vector<float> zeroed = path.decode(folder / ("zeroed" + std::string(bits) + ".wav"));
            EXPECT_EQ(std::count_if(poisoned.begin(), poisoned.end(), [](float x) { return !std::isfinite(x); }), 0);
            const std::optional<double> expected = loudness(zeroed, path.rate);
            ASSERT_TRUE(expected);
            EXPECT_NEAR(loudness(poisoned, path.rate).value_or(-70), *expected, 0.1);
        }
    }
}

} // namespace
} // namespace cadenzio
