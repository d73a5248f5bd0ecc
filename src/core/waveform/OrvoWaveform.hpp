// The overview of a song's whole file as drawn in its playlist lane: per bucket
// (one slice of the file) the peak level and the RMS level over all channels.
#pragma once

#include "core/json/JsonFwd.hpp"

#include <vector>

namespace cadenzio {

struct OrvoWaveform {
    /// The number of buckets the media scan asks for.
    static constexpr int points = 2000;

    /// Per bucket, the largest absolute sample over all channels, capped at 1.
    std::vector<float> peaks;
    /// Per bucket, the root mean square over all samples of all channels, capped at 1.
    std::vector<float> rms;

    bool isEmpty() const { return peaks.empty(); }

    bool operator==(const OrvoWaveform&) const = default;
};

template <>
struct JsonCodec<OrvoWaveform> {
    static JsonValue encode(const OrvoWaveform& waveform);
    static OrvoWaveform decode(const JsonReader& reader);
};

} // namespace cadenzio
