/*
 * Builds peak and RMS envelopes on the first request for a waveform and remembers them under its
 * address, so callers must pass the model's own object.
 */
#include "app/window/OrvoLaneEnvelopes.hpp"

#include <memory>

namespace cadenzio {

OrvoLaneEnvelopes::Pair OrvoLaneEnvelopes::of(const OrvoWaveform& waveform) {
    if (waveform.isEmpty() && waveform.rms.empty()) return {};
    const auto found = shared_.find(&waveform);
    if (found != shared_.end()) return found->second;
    // Both envelopes are made from this one copy.
    const auto copy = std::make_shared<const OrvoWaveform>(waveform);
    Pair pair{LaneEnvelope::peaksOf(copy), LaneEnvelope::rmsOf(copy)};
    shared_.emplace(&waveform, pair);
    return pair;
}

} // namespace cadenzio
