/*
 * Takes over decoded samples as shared constant storage and reads single ones by frame and
 * channel.
 */
#include "audio/decoding/PCMBuffer.hpp"

namespace cadenzio {

// Declaration order matters: frames_ reads the size before samples_ moves the storage away. Seven
// stereo samples give 3 frames.
PCMBuffer::PCMBuffer(double sampleRate, std::int64_t channelCount, PCMSamples interleavedSamples)
    : sampleRate_(sampleRate), channelCount_(channelCount),
      frames_(channelCount >= 1 ? static_cast<std::int64_t>(interleavedSamples.size()) / channelCount : 0),
      samples_(std::make_shared<const PCMSamples>(std::move(interleavedSamples))) {}

float PCMBuffer::frame(std::int64_t at, std::int64_t channel) const {
    if (at < 0 || at >= frames_ || channel < 0 || channel >= channelCount_) return 0;
    return (*samples_)[static_cast<std::size_t>(at * channelCount_ + channel)];
}

} // namespace cadenzio
