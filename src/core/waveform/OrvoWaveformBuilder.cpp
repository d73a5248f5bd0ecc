/*
 * Boils decoded audio down to one peak and one RMS value per bucket. add() folds samples into a
 * running peak, sum of squares and sample count that survive between calls, so a buffer may end
 * anywhere inside a bucket. closeBucket() turns these three into one entry of each list and clears
 * them, and finish() does the same for a partly filled last bucket.
 */
#include "core/waveform/OrvoWaveformBuilder.hpp"

#include <algorithm>
#include <cmath>

namespace cadenzio {

OrvoWaveformBuilder::OrvoWaveformBuilder(std::int64_t totalFrames, std::int64_t points)
    : bucket_(std::max<std::int64_t>(1, totalFrames / std::max<std::int64_t>(1, points))) {
    // Room for every bucket of a normal file; a corrupt count reserves no more than this.
    constexpr std::int64_t largestReservation = 1 << 16;
    const auto reserved = static_cast<std::size_t>(std::clamp<std::int64_t>(points, 1, largestReservation) + 1);
    waveform_.peaks.reserve(reserved);
    waveform_.rms.reserve(reserved);
}

void OrvoWaveformBuilder::add(std::span<const std::span<const float>> channels) {
    if (channels.empty()) return;
    std::size_t frames = channels[0].size();
    for (const auto& channel : channels) frames = std::min(frames, channel.size());
    const auto channelCount = static_cast<std::int64_t>(channels.size());
    const std::int64_t bucketSamples = channelCount * bucket_;

    std::size_t frame = 0;
    while (frame < frames) {
        // Whole frames until the bucket is full, then one closing check.
        const std::int64_t missing = bucketSamples - count_;
        // Rounded up to whole frames: with 2 channels, buckets of 100 frames and 50 samples
        // counted, 150 are missing, so 75 frames follow. The lower bound of 1 keeps the loop
        // moving if a later call brings fewer channels and count_ already exceeds the smaller
        // bucket.
        const std::int64_t framesToClose = std::max<std::int64_t>(1, (missing + channelCount - 1) / channelCount);
        const std::size_t run = std::min(frames - frame, static_cast<std::size_t>(framesToClose));
        float peak = peak_;
        double sumSquares = sumSquares_;
        for (const auto& channel : channels) {
            const float* samples = channel.data() + frame;
            for (std::size_t i = 0; i < run; ++i) {
                const float x = samples[i];
                peak = std::max(peak, std::fabs(x));
                sumSquares += static_cast<double>(x * x);
            }
        }
        peak_ = peak;
        sumSquares_ = sumSquares;
        count_ += channelCount * static_cast<std::int64_t>(run);
        frame += run;
        if (count_ >= bucketSamples) closeBucket();
    }
}

OrvoWaveform OrvoWaveformBuilder::finish() {
    if (count_ > 0) closeBucket();
    return waveform_;
}

void OrvoWaveformBuilder::closeBucket() {
    // Samples may go beyond full scale; peak and RMS are capped at 1 here, not while summing.
    waveform_.peaks.push_back(std::min(peak_, 1.0f));
    const double meanSquare = sumSquares_ / static_cast<double>(std::max<std::int64_t>(count_, 1));
    waveform_.rms.push_back(static_cast<float>(std::min(std::sqrt(meanSquare), 1.0)));
    peak_ = 0;
    sumSquares_ = 0;
    count_ = 0;
}

} // namespace cadenzio
