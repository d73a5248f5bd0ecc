/*
 * Builds float WAV files in memory and generates the samples to fill them. Lengths in seconds are
 * rounded to whole frames, and samples are interleaved. `positionSamples` and `framePosition` are
 * inverses: one writes each frame's index into its two channels, the other recovers it from a
 * single played frame.
 */
#include "audio/support/WavFile.hpp"

#include <cmath>
#include <cstring>
#include <fstream>
#include <random>
#include <string>

namespace cadenzio::testing {
namespace {

// Lowest byte first, as RIFF requires: 0x01020304 is stored as 04 03 02 01.
void put32(std::string& bytes, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void put16(std::string& bytes, std::uint16_t value) {
    bytes.push_back(static_cast<char>(value & 0xFF));
    bytes.push_back(static_cast<char>(value >> 8));
}

} // namespace

void writeFloatWav(const std::filesystem::path& path, int sampleRate, int channels, const std::vector<float>& samples) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * sizeof(float));
    std::string bytes = "RIFF";
    // The size counts all that follows this field: 4 bytes for WAVE, 24 for the format chunk, 8
    // for the data chunk's header, then the samples.
    put32(bytes, 36 + dataBytes);
    bytes += "WAVEfmt ";
    put32(bytes, 16);
    put16(bytes, 3); // IEEE float
    put16(bytes, static_cast<std::uint16_t>(channels));
    put32(bytes, static_cast<std::uint32_t>(sampleRate));
    put32(bytes, static_cast<std::uint32_t>(sampleRate * channels * 4));
    put16(bytes, static_cast<std::uint16_t>(channels * 4));
    put16(bytes, 32);
    bytes += "data";
    put32(bytes, dataBytes);
    const std::size_t header = bytes.size();
    bytes.resize(header + dataBytes);
    // Copies the floats as they lie in memory, which gives the file's byte order on a
    // little-endian machine.
    std::memcpy(bytes.data() + header, samples.data(), dataBytes);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<float> constantSamples(double seconds, int sampleRate, int channels, float level) {
    const auto frames = static_cast<std::size_t>(std::llround(seconds * sampleRate));
    return std::vector<float>(frames * static_cast<std::size_t>(channels), level);
}

std::vector<float> noiseSamples(double seconds, int sampleRate, int channels, float level, std::uint32_t seed) {
    const auto frames = static_cast<std::size_t>(std::llround(seconds * sampleRate));
    std::mt19937 generator(seed);
    std::uniform_real_distribution<float> uniform(-level, level);
    std::vector<float> samples(frames * static_cast<std::size_t>(channels));
    for (float& sample : samples) sample = uniform(generator);
    return samples;
}

std::vector<float> positionSamples(double seconds, int sampleRate, bool negative) {
    const auto frames = static_cast<std::size_t>(std::llround(seconds * sampleRate));
    const float sign = negative ? -1.0f : 1.0f;
    std::vector<float> samples(frames * 2);
    for (std::size_t frame = 0; frame < frames; ++frame) {
        // Both divisors are powers of two, so the floats are exact. Frame 70000 has low bits 4464
        // and high part 1, giving 4465/131072 on the left and 2/1024 on the right.
        samples[2 * frame] = sign * static_cast<float>((frame & 0xFFFF) + 1) / 131072.0f;
        samples[2 * frame + 1] = sign * static_cast<float>((frame >> 16) + 1) / 1024.0f;
    }
    return samples;
}

std::optional<FramePosition> framePosition(float left, float right) {
    const bool negative = left < 0;
    if ((right < 0) != negative) return std::nullopt;
    const float low = std::abs(left) * 131072.0f;
    const float high = std::abs(right) * 1024.0f;
    // Silence gives 0 and fails the lower bound; a scaled or mixed frame usually fails the
    // whole-number test.
    if (low < 1 || low > 65536 || high < 1 || low != std::floor(low) || high != std::floor(high)) return std::nullopt;
    // Takes the added ones off again: 4465 and 2 give 4464 + 65536 = 70000.
    return FramePosition{static_cast<std::int64_t>(low) - 1 + 65536 * (static_cast<std::int64_t>(high) - 1), negative};
}

} // namespace cadenzio::testing
