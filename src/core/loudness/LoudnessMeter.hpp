// Measures the integrated loudness (LUFS) and the sample peak (dBFS) of one stream
// of audio as ITU-R BS.1770 prescribes: K-weighting, 400 ms blocks every 100 ms,
// an absolute gate at −70 LUFS and a relative gate 10 LU below the mean.
// Up to two channels are measured, each with weight 1.
#pragma once

#include "core/loudness/KWeighting.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace cadenzio {

class LoudnessMeter {
public:
    /// The meter works at the given rate but at least 8000 Hz, and measures one
    /// channel when the count is below 2, else the first two.
    LoudnessMeter(double sampleRate, std::int64_t channelCount);

    double sampleRate() const { return sampleRate_; }
    std::int64_t channelCount() const { return channelCount_; }
    float samplePeak() const { return samplePeak_; }

    /// Continues the stream with one planar buffer per channel. Only the first
    /// `channelCount()` buffers are read, for as many frames as the shortest of
    /// them holds; with fewer buffers than measured channels nothing is taken.
    void process(std::span<const std::span<const float>> channels);

    /// The gated loudness of everything processed so far; none for a stream that
    /// is silent or shorter than one 400 ms block.
    std::optional<double> integratedLUFS() const;
    /// 20 × log10 of the sample peak; minus infinity when the peak is 0.
    double samplePeakDBFS() const;

private:
    struct Biquad {
        BiquadCoefficients coefficients;
        double z1 = 0;
        double z2 = 0;
    };

    template <int channels>
    void processFrames(std::span<const std::span<const float>> buffers, std::size_t frames);
    void flushDenormalStates();

    double sampleRate_;
    std::int64_t channelCount_;
    std::array<Biquad, 2> shelf_;
    std::array<Biquad, 2> highPass_;
    std::int64_t segmentFrames_;
    double segmentEnergy_ = 0;
    std::int64_t segmentFill_ = 0;
    std::vector<double> segments_;
    float samplePeak_ = 0;
};

} // namespace cadenzio
