// One waveform envelope of a lane (peak or RMS levels at equal steps across the
// whole file) in shared, immutable storage: copying a lane, rebuilding the lane
// array or handing the envelope to a picture copies a reference, never the
// values. The owner of the measured waveforms keeps them in the same storage, so
// lanes built from it share its arrays. Two envelopes are equal when they hold
// the same values, wherever those are stored.
#pragma once

#include "core/waveform/OrvoWaveform.hpp"

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

namespace cadenzio {

class LaneEnvelope {
public:
    /// No values.
    LaneEnvelope() = default;
    /// Shares the given storage; null counts as no values.
    explicit LaneEnvelope(std::shared_ptr<const std::vector<float>> values) : values_(std::move(values)) {}
    /// Takes the values into storage of their own.
    explicit LaneEnvelope(std::vector<float> values);

    /// The peak and RMS envelopes of a shared waveform, sharing its storage.
    static LaneEnvelope peaksOf(const std::shared_ptr<const OrvoWaveform>& waveform);
    static LaneEnvelope rmsOf(const std::shared_ptr<const OrvoWaveform>& waveform);

    std::span<const float> values() const {
        return values_ ? std::span<const float>(*values_) : std::span<const float>();
    }
    std::size_t size() const { return values_ ? values_->size() : 0; }
    bool empty() const { return size() == 0; }
    float operator[](std::size_t index) const { return (*values_)[index]; }

    /// Whether both envelopes read the very same storage (not merely equal values).
    bool sharesStorageWith(const LaneEnvelope& other) const { return values_ && values_ == other.values_; }

    /// Same length and, element by element, numerically equal values; an envelope
    /// is equal to itself without reading its values.
    friend bool operator==(const LaneEnvelope& a, const LaneEnvelope& b);

private:
    std::shared_ptr<const std::vector<float>> values_;
};

} // namespace cadenzio
