// The envelopes of one track as last drawn on the song's timeline, with the
// signature of what they were computed from, so that they are computed again
// only when that changes.
#pragma once

#include <cstdint>
#include <vector>

namespace cadenzio {

struct WaveformCacheEntry {
    /// Hash of the inputs: sample count, channels, offset and timeline length for
    /// audio; event count, first and last event and length for MIDI.
    std::int64_t signature = 0;
    /// The peak envelope placed on the timeline.
    std::vector<float> peaks;
    /// The matching RMS envelope; empty for MIDI tracks.
    std::vector<float> rms;

    bool operator==(const WaveformCacheEntry&) const = default;
};

} // namespace cadenzio
