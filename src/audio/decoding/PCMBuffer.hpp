// The one in-memory form of audio: interleaved 32-bit float samples at a sample
// rate. Immutable; copies share the sample storage, so a decoded song can be handed
// between threads and kept in several song values without copying its samples.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace cadenzio {

class PCMBuffer {
public:
    /// `frames` is the sample count divided by the channel count, rounded down
    /// (0 when the channel count is below 1); a trailing partial frame is kept but
    /// belongs to no frame.
    PCMBuffer(double sampleRate, std::int64_t channelCount, std::vector<float> interleavedSamples);

    double sampleRate() const { return sampleRate_; }
    std::int64_t channelCount() const { return channelCount_; }
    std::int64_t frames() const { return frames_; }
    /// Frame after frame, channel after channel within a frame.
    std::span<const float> interleavedSamples() const { return *samples_; }

    /// The sample of a frame and channel; 0 outside the buffer.
    float frame(std::int64_t at, std::int64_t channel) const;

private:
    double sampleRate_;
    std::int64_t channelCount_;
    std::int64_t frames_;
    std::shared_ptr<const std::vector<float>> samples_;
};

} // namespace cadenzio
