// Writes small 32-bit float WAV files for tests, so that a decoded song holds
// exactly the samples a test put there.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace cadenzio::testing {

/// Interleaved samples of `channels` channels at `sampleRate`, as an IEEE float WAV file.
void writeFloatWav(const std::filesystem::path& path, int sampleRate, int channels, const std::vector<float>& samples);

/// `seconds` of a constant level on every channel.
std::vector<float> constantSamples(double seconds, int sampleRate, int channels, float level);

/// `seconds` of white noise at the level (uniform in ±level), from a fixed seed.
std::vector<float> noiseSamples(double seconds, int sampleRate, int channels, float level, std::uint32_t seed);

} // namespace cadenzio::testing
