// Builds a song's overview waveform in one pass over its decoded samples, fed
// buffer by buffer. Each bucket spans the same number of frames of all channels;
// the last one may be shorter.
#pragma once

#include "core/waveform/OrvoWaveform.hpp"

#include <cstdint>
#include <span>

namespace cadenzio {

class OrvoWaveformBuilder {
public:
    /// Buckets of totalFrames / points frames (remainder dropped), at least one frame.
    OrvoWaveformBuilder(std::int64_t totalFrames, std::int64_t points);

    std::int64_t bucketFrames() const { return bucket_; }

    /// Continues the file with one planar buffer per channel, read for as many
    /// frames as the shortest of them holds. No buffers: nothing happens.
    void add(std::span<const std::span<const float>> channels);

    /// Closes a partly filled last bucket and gives the waveform.
    OrvoWaveform finish();

private:
    void closeBucket();

    std::int64_t bucket_;
    OrvoWaveform waveform_;
    float peak_ = 0;
    double sumSquares_ = 0;
    std::int64_t count_ = 0;
};

} // namespace cadenzio
