// The lanes' envelopes of the model's waveforms, in shared storage: a waveform is
// copied once, when a lane first shows it, and every later build of the lanes
// shares that copy, so that rebuilding the lanes on every tick neither copies the
// values nor compares them. The copies are found by the waveform's place in the
// model, which stays put until the model reports a change of its waveforms; the
// owner forgets them then.
#pragma once

#include "core/waveform/OrvoWaveform.hpp"
#include "ui/lanes/LaneEnvelope.hpp"

#include <unordered_map>

namespace cadenzio {

class OrvoLaneEnvelopes {
public:
    struct Pair {
        LaneEnvelope peaks;
        LaneEnvelope rms;
    };

    /// The shared envelopes of one of the model's waveforms.
    Pair of(const OrvoWaveform& waveform);
    /// Forgets every copy: the model's waveforms changed.
    void clear() { shared_.clear(); }

private:
    std::unordered_map<const OrvoWaveform*, Pair> shared_;
};

} // namespace cadenzio
