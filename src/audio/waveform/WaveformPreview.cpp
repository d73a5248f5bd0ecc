/*
 * Reduces audio to envelopes and resamples envelopes to timeline columns. makeEnvelope folds all
 * channels of each bucket of frames into one peak and one RMS value. Both placing methods share
 * one template that finds the points under each column, and differ only in how they combine those
 * points. Nothing is kept between calls.
 */
#include "audio/waveform/WaveformPreview.hpp"

#include <algorithm>
#include <cmath>

namespace cadenzio {
namespace {

// The envelope points lo…hi under each column, or none where the clip is not.
template <class ColumnValue>
std::vector<float> placed(std::span<const float> envelope, double clipSeconds, double offsetSeconds,
                          double timelineSeconds, std::int64_t columns, ColumnValue columnValue) {
    const auto n = static_cast<std::int64_t>(envelope.size());
    // The negated comparisons also turn away NaN, which a plain <= 0 would let through.
    if (n == 0 || !(clipSeconds > 0) || !(timelineSeconds > 0) || columns <= 0 || !std::isfinite(clipSeconds) ||
        !std::isfinite(offsetSeconds) || !std::isfinite(timelineSeconds))
        return {};
    std::vector<float> result(static_cast<std::size_t>(columns), 0.0f);
    const auto count = static_cast<double>(n);
    for (std::int64_t k = 0; k < columns; ++k) {
        // Column edges in seconds from the clip's start. With a 10 s timeline, 5 columns and a 4 s
        // clip of 8 points at 2 s, column 1 spans 0 to 2 s and takes points 0…3, column 2 takes
        // 4…7, and the others stay 0.
        const double a = timelineSeconds * static_cast<double>(k) / static_cast<double>(columns) - offsetSeconds;
        const double b = timelineSeconds * static_cast<double>(k + 1) / static_cast<double>(columns) - offsetSeconds;
        if (!(b > 0 && a < clipSeconds)) continue;
        // Both lie in 0…n here: a < clipSeconds and min(b, clipSeconds) ≤ clipSeconds.
        auto lo = static_cast<std::int64_t>(std::floor(std::max(a, 0.0) / clipSeconds * count));
        auto hi = static_cast<std::int64_t>(std::ceil(std::min(b, clipSeconds) / clipSeconds * count)) - 1;
        // Rounding can bring a start just short of the clip's end up to n, one past the last
        // point.
        if (lo >= n) continue;
        lo = std::max<std::int64_t>(lo, 0);
        // Keeps at least one point in the range: the column functions dereference a maximum or
        // divide by the number of points.
        hi = std::min(std::max(hi, lo), n - 1);
        result[static_cast<std::size_t>(k)] =
            columnValue(envelope.subspan(static_cast<std::size_t>(lo), static_cast<std::size_t>(hi - lo + 1)));
    }
    return result;
}

} // namespace

WaveformEnvelope WaveformPreview::makeEnvelope(std::span<const float> samples, std::int64_t channelCount,
                                               std::int64_t targetPoints) {
    const auto count = static_cast<std::int64_t>(samples.size());
    if (channelCount < 1 || count == 0 || count < channelCount) return {};
    // Samples left over after the last whole frame are ignored.
    const std::int64_t frames = count / channelCount;
    const std::int64_t wanted = std::max<std::int64_t>(targetPoints, 1);
    // Rounding down can give more points than asked for: 5000 frames for 2000 points make buckets
    // of 2 and 2500 points. With fewer frames than points the division would give 0, and the loop
    // below would never advance.
    const std::int64_t bucket = frames < wanted ? 1 : frames / wanted;
    const std::int64_t pointCount = (frames + bucket - 1) / bucket;

    WaveformEnvelope envelope;
    envelope.peaks.reserve(static_cast<std::size_t>(pointCount));
    envelope.rms.reserve(static_cast<std::size_t>(pointCount));
    for (std::int64_t start = 0; start < frames; start += bucket) {
        const std::int64_t end = std::min(start + bucket, frames);
        float peak = 0;
        double squares = 0;
        for (std::int64_t i = start * channelCount; i < end * channelCount; ++i) {
            const float x = samples[static_cast<std::size_t>(i)];
            peak = std::max(peak, std::fabs(x));
            squares += static_cast<double>(x * x);
        }
        // The mean runs over the samples of all channels: a steady 0.5 on the left with a silent
        // right gives a peak of 0.5 but an RMS of about 0.35.
        const double mean = squares / static_cast<double>(std::max<std::int64_t>((end - start) * channelCount, 1));
        // Float samples may exceed full scale, so both values are capped at 1.
        envelope.peaks.push_back(std::min(peak, 1.0f));
        envelope.rms.push_back(static_cast<float>(std::min(std::sqrt(mean), 1.0)));
    }
    return envelope;
}

std::vector<float> WaveformPreview::make(std::span<const float> samples, std::int64_t channelCount,
                                         std::int64_t targetPoints) {
    return makeEnvelope(samples, channelCount, targetPoints).peaks;
}

std::vector<float> WaveformPreview::placedOnTimeline(std::span<const float> clipPeaks, double clipSeconds,
                                                     double offsetSeconds, double timelineSeconds,
                                                     std::int64_t columns) {
    return placed(clipPeaks, clipSeconds, offsetSeconds, timelineSeconds, columns,
                  [](std::span<const float> points) { return *std::max_element(points.begin(), points.end()); });
}

std::vector<float> WaveformPreview::placedRMSOnTimeline(std::span<const float> clipRMS, double clipSeconds,
                                                        double offsetSeconds, double timelineSeconds,
                                                        std::int64_t columns) {
    return placed(clipRMS, clipSeconds, offsetSeconds, timelineSeconds, columns, [](std::span<const float> points) {
        // Averages squares rather than values, as RMS points combine that way: 0.6 and 0 give
        // about 0.42, not 0.3.
        float squares = 0;
        for (float v : points) squares += v * v;
        return std::sqrt(squares / static_cast<float>(points.size()));
    });
}

std::vector<float> WaveformPreview::placeholder(std::int64_t length) {
    std::vector<float> values(static_cast<std::size_t>(std::max<std::int64_t>(length, 0)));
    for (std::size_t i = 0; i < values.size(); ++i) {
        // A hump is 18π, about 57 points, long: it starts at 0.15 and is near 0.5 at point 28.
        values[i] = static_cast<float>(std::fabs(std::sin(static_cast<double>(i) / 18.0)) * 0.35 + 0.15);
    }
    return values;
}

} // namespace cadenzio
