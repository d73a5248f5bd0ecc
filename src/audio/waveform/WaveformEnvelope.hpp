// The peak and RMS envelopes of one clip: one value in 0…1 per point, both of the
// same length.
#pragma once

#include <vector>

namespace cadenzio {

struct WaveformEnvelope {
    std::vector<float> peaks;
    std::vector<float> rms;

    bool operator==(const WaveformEnvelope&) const = default;
};

} // namespace cadenzio
