// The one in-memory form of audio: interleaved 32-bit float samples at a sample
// rate. Immutable; copies share the sample storage, so a decoded song can be handed
// between threads and kept in several song values without copying its samples.
// The storage goes back to the system as soon as the last copy is let go.
#pragma once

#include "audio/decoding/PCMSamples.hpp"

#include <cstdint>
#include <memory>
#include <span>

namespace cadenzio {

class PCMBuffer {
public:
    /// `frames` is the sample count divided by the channel count, rounded down
    /// (0 when the channel count is below 1); a trailing partial frame is kept but
    /// belongs to no frame.
    PCMBuffer(double sampleRate, std::int64_t channelCount, PCMSamples interleavedSamples);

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
    std::shared_ptr<const PCMSamples> samples_;
};

} // namespace cadenzio
