// Writes small 32-bit float WAV files for tests, so that a decoded song holds
// exactly the samples a test put there.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace cadenzio::testing {

/// Interleaved samples of `channels` channels at `sampleRate`, as an IEEE float WAV file.
void writeFloatWav(const std::filesystem::path& path, int sampleRate, int channels, const std::vector<float>& samples);

/// `seconds` of a constant level on every channel.
std::vector<float> constantSamples(double seconds, int sampleRate, int channels, float level);

/// `seconds` of white noise at the level (uniform in ±level), from a fixed seed.
std::vector<float> noiseSamples(double seconds, int sampleRate, int channels, float level, std::uint32_t seed);

/// `seconds` of stereo whose every frame tells its own index: the left channel the
/// index's low 16 bits, the right one the rest, each plus one (so that no frame is
/// silent) as an exact binary fraction below 0.5; all negated when `negative`, so
/// that two versions of a song sound apart.
std::vector<float> positionSamples(double seconds, int sampleRate, bool negative = false);

struct FramePosition {
    std::int64_t index = 0;
    bool negative = false;
    bool operator==(const FramePosition&) const = default;
};
/// The frame index a frame of `positionSamples` tells, played at unity gain; none
/// for what no such frame gives (silence).
std::optional<FramePosition> framePosition(float left, float right);

} // namespace cadenzio::testing
