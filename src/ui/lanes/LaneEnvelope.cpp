/*
 * Builds envelopes over shared arrays and compares them by value. Those made from a waveform own
 * no array: they hold a share of the whole waveform and point at one of its members.
 */
#include "ui/lanes/LaneEnvelope.hpp"

#include <algorithm>

namespace cadenzio {

LaneEnvelope::LaneEnvelope(std::vector<float> values)
    : values_(std::make_shared<const std::vector<float>>(std::move(values))) {}

LaneEnvelope LaneEnvelope::peaksOf(const std::shared_ptr<const OrvoWaveform>& waveform) {
    if (!waveform) return {};
    // Aliasing: the envelope keeps the whole waveform alive and reads its peaks.
    return LaneEnvelope(std::shared_ptr<const std::vector<float>>(waveform, &waveform->peaks));
}

LaneEnvelope LaneEnvelope::rmsOf(const std::shared_ptr<const OrvoWaveform>& waveform) {
    if (!waveform) return {};
    return LaneEnvelope(std::shared_ptr<const std::vector<float>>(waveform, &waveform->rms));
}

// Identical pointers, two nulls included, settle it at once; otherwise the four-iterator
// std::equal also rejects differing lengths, so null storage equals an empty array.
bool operator==(const LaneEnvelope& a, const LaneEnvelope& b) {
    if (a.values_ == b.values_) return true;
    const std::span<const float> left = a.values();
    const std::span<const float> right = b.values();
    return std::equal(left.begin(), left.end(), right.begin(), right.end());
}

} // namespace cadenzio
