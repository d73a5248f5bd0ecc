// The overview waveform of one track as sent to remote devices: peak and RMS
// envelopes packed one byte per point, byte k standing for k/255.
#pragma once

#include "core/foundation/ByteData.hpp"
#include "core/foundation/Uuid.hpp"
#include "core/json/JsonFwd.hpp"

#include <optional>
#include <span>
#include <vector>

namespace cadenzio {

struct TrackWaveform {
    Uuid trackID;
    ByteData peaks;
    std::optional<ByteData> rms;

    TrackWaveform() = default;
    /// Packs both envelopes, each value clamped to 0…1 (negative and NaN give 0);
    /// an empty RMS list leaves `rms` absent.
    TrackWaveform(Uuid trackID, std::span<const float> peakValues, std::span<const float> rmsValues);

    std::vector<float> decodedPeaks() const;
    /// Empty when `rms` is absent.
    std::vector<float> decodedRMS() const;

    friend bool operator==(const TrackWaveform&, const TrackWaveform&) = default;
};

template <>
struct JsonCodec<TrackWaveform> {
    static JsonValue encode(const TrackWaveform& waveform);
    static TrackWaveform decode(const JsonReader& reader);
};

} // namespace cadenzio
