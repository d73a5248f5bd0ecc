/*
 * Measures the integrated loudness and sample peak of audio that arrives in buffers of varying
 * size. Samples run through the two K-weighting stages, and their squared output is averaged into
 * segments of a tenth of a second. Filter states and the unfinished segment carry over between
 * calls, so buffers must be passed in playing order. The loudness is worked out from the finished
 * segments on request, without changing the state, so it can be read midway; a trailing part of a
 * segment is not counted.
 */
#include "core/loudness/LoudnessMeter.hpp"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

namespace cadenzio {
namespace {

constexpr double minimumSampleRate = 8000;

double loudness(double energy) { return -0.691 + 10 * std::log10(energy); }

std::int64_t framesPerSegment(double sampleRate) {
    // At 48000 Hz a segment is 4800 frames.
    const double frames = std::round(0.1 * sampleRate);
    // A rate too large to count in 64 bits never completes a segment.
    constexpr double limit = 4611686018427387904.0; // 2^62
    // The negated comparison also catches infinity and NaN, whose conversion to an integer would
    // be undefined.
    if (!(frames < limit)) return static_cast<std::int64_t>(limit);
    return std::max<std::int64_t>(1, static_cast<std::int64_t>(frames));
}

} // namespace

LoudnessMeter::LoudnessMeter(double sampleRate, std::int64_t channelCount)
    : sampleRate_(sampleRate >= minimumSampleRate ? sampleRate : minimumSampleRate),
      channelCount_(channelCount < 2 ? 1 : 2), segmentFrames_(framesPerSegment(sampleRate_)) {
    const KWeighting filter = KWeighting::forSampleRate(sampleRate_);
    for (std::size_t c = 0; c < 2; ++c) {
        shelf_[c].coefficients = filter.shelf;
        highPass_[c].coefficients = filter.highPass;
    }
}

void LoudnessMeter::process(std::span<const std::span<const float>> channels) {
    const auto measured = static_cast<std::size_t>(channelCount_);
    // A call with too few channels is ignored as a whole, while channels beyond the measured ones
    // are left unread.
    if (channels.size() < measured) return;
    std::size_t frames = channels[0].size();
    // The shortest channel sets the length: with 512 and 500 frames, 500 are measured and the
    // other 12 are dropped, not kept for the next call.
    for (std::size_t c = 1; c < measured; ++c) frames = std::min(frames, channels[c].size());
    if (frames == 0) return;
    if (measured == 1)
        processFrames<1>(channels, frames);
    else
        processFrames<2>(channels, frames);
    flushDenormalStates();
}

// One transposed direct-form II section per stage; the states live in locals
// while a run of frames up to the next segment boundary is filtered.
template <int channels>
void LoudnessMeter::processFrames(std::span<const std::span<const float>> buffers, std::size_t frames) {
    std::array<const float*, channels> in;
    std::array<Biquad, channels> shelf;
    std::array<Biquad, channels> highPass;
    for (int c = 0; c < channels; ++c) {
        in[c] = buffers[c].data();
        shelf[c] = shelf_[c];
        highPass[c] = highPass_[c];
    }
    float peak = samplePeak_;

    std::size_t frame = 0;
    while (frame < frames) {
        // At least 1, because a full segment is reset at once, so the loop always advances. With
        // 4800 frames per segment, 4700 already filled and 512 arriving, the runs are 100 and 412
        // frames.
        const auto untilBoundary = static_cast<std::uint64_t>(segmentFrames_ - segmentFill_);
        const std::size_t run = static_cast<std::size_t>(std::min<std::uint64_t>(frames - frame, untilBoundary));
        double energy = segmentEnergy_;
        for (std::size_t i = frame; i < frame + run; ++i) {
            double frameEnergy = 0;
            for (int c = 0; c < channels; ++c) {
                const float sample = in[c][i];
                // The peak is taken from the raw sample, before any weighting.
                peak = std::max(peak, std::fabs(sample));
                const double x = sample;
                Biquad& s = shelf[c];
                const double shelved = s.coefficients.b0 * x + s.z1;
                // `z1` must be updated before `z2`, since it needs the previous value of `z2`.
                s.z1 = s.coefficients.b1 * x - s.coefficients.a1 * shelved + s.z2;
                s.z2 = s.coefficients.b2 * x - s.coefficients.a2 * shelved;
                Biquad& h = highPass[c];
                const double weighted = h.coefficients.b0 * shelved + h.z1;
                h.z1 = h.coefficients.b1 * shelved - h.coefficients.a1 * weighted + h.z2;
                h.z2 = h.coefficients.b2 * shelved - h.coefficients.a2 * weighted;
                // Both channels add their energy with equal weight, so the same signal in two
                // channels measures about 3 dB louder than in one.
                frameEnergy += weighted * weighted;
            }
            energy += frameEnergy;
        }
        frame += run;
        segmentFill_ += static_cast<std::int64_t>(run);
        // A run stops at the boundary and cannot pass it, so testing for equality is enough.
        if (segmentFill_ == segmentFrames_) {
            segments_.push_back(energy / static_cast<double>(segmentFrames_));
            segmentEnergy_ = 0;
            segmentFill_ = 0;
        } else {
            segmentEnergy_ = energy;
        }
    }

    // Without this write-back the next call would filter from stale states and miss the new peak.
    for (int c = 0; c < channels; ++c) {
        shelf_[c] = shelf[c];
        highPass_[c] = highPass[c];
    }
    samplePeak_ = peak;
}

// Filter states that decay below the normal range during long digital silence
// would slow every later sample down; they are cleared once per call.
void LoudnessMeter::flushDenormalStates() {
    for (auto* stage : {&shelf_, &highPass_})
        for (Biquad& biquad : *stage) {
            // `DBL_MIN` is the smallest normal positive double, far below anything audible.
            if (std::fabs(biquad.z1) < DBL_MIN) biquad.z1 = 0;
            if (std::fabs(biquad.z2) < DBL_MIN) biquad.z2 = 0;
        }
}

std::optional<double> LoudnessMeter::integratedLUFS() const {
    if (segments_.size() < 4) return std::nullopt;
    // Each block spans four segments and starts one segment after the previous, so ten segments
    // give seven overlapping blocks.
    const std::size_t blocks = segments_.size() - 3;
    const auto blockEnergy = [this](std::size_t k) {
        return (segments_[k] + segments_[k + 1] + segments_[k + 2] + segments_[k + 3]) / 4;
    };
    // Testing for a positive energy first keeps silent blocks away from the logarithm of zero.
    const auto passesAbsoluteGate = [](double energy) { return energy > 0 && loudness(energy) > -70; };

    double sum = 0;
    std::size_t kept = 0;
    for (std::size_t k = 0; k < blocks; ++k) {
        const double energy = blockEnergy(k);
        if (!passesAbsoluteGate(energy)) continue;
        sum += energy;
        ++kept;
    }
    if (kept == 0) return std::nullopt;

    // The second gate lies 10 below the loudness of the mean energy, not the mean of the loudness
    // values. Block energies 1 and 0.01 average 0.505, or about -3.66, so the threshold is -13.66;
    // the second block, at -20.69, is dropped and the result is -0.691.
    const double threshold = loudness(sum / static_cast<double>(kept)) - 10;
    double gatedSum = 0;
    std::size_t gatedKept = 0;
    for (std::size_t k = 0; k < blocks; ++k) {
        const double energy = blockEnergy(k);
        if (!passesAbsoluteGate(energy) || !(loudness(energy) > threshold)) continue;
        gatedSum += energy;
        ++gatedKept;
    }
    if (gatedKept == 0) return std::nullopt;
    return loudness(gatedSum / static_cast<double>(gatedKept));
}

double LoudnessMeter::samplePeakDBFS() const {
    // Covers both digital silence and a meter that has had no audio yet.
    if (samplePeak_ == 0) return -std::numeric_limits<double>::infinity();
    // A peak of 0.5 gives about -6.02 dB; float samples beyond full scale give a positive result.
    return 20 * std::log10(static_cast<double>(samplePeak_));
}

} // namespace cadenzio
