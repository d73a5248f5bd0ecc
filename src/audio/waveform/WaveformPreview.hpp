// Waveform drawing data: reduces interleaved samples to peak and RMS envelopes of a
// fixed number of points, places an envelope onto the columns of a timeline where
// its clip sits, and makes a placeholder for a track not measured yet.
#pragma once

#include "audio/waveform/WaveformEnvelope.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace cadenzio {

class WaveformPreview {
public:
    /// The standard number of envelope points.
    static constexpr std::int64_t points = 2000;

    /// Buckets of ⌊frames ÷ targetPoints⌋ frames (one frame when there are fewer
    /// frames than points); a last partial bucket is a point of its own. Empty when
    /// there is not one whole frame.
    static WaveformEnvelope makeEnvelope(std::span<const float> samples, std::int64_t channelCount,
                                         std::int64_t targetPoints);
    /// The peaks of `makeEnvelope` alone.
    static std::vector<float> make(std::span<const float> samples, std::int64_t channelCount,
                                   std::int64_t targetPoints);

    /// `columns` values for a timeline of `timelineSeconds` on which a clip of
    /// `clipSeconds` starts at `offsetSeconds`: per column the largest point under it,
    /// 0 where the clip is not. Empty when any size is not positive.
    static std::vector<float> placedOnTimeline(std::span<const float> clipPeaks, double clipSeconds,
                                               double offsetSeconds, double timelineSeconds, std::int64_t columns);
    /// The same for an RMS envelope: per column the quadratic mean of the points under it.
    static std::vector<float> placedRMSOnTimeline(std::span<const float> clipRMS, double clipSeconds,
                                                  double offsetSeconds, double timelineSeconds, std::int64_t columns);

    /// Gentle humps between 0.15 and 0.5 for a track whose waveform is not known yet.
    static std::vector<float> placeholder(std::int64_t length);
};

} // namespace cadenzio
