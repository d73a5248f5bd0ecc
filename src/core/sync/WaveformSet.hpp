// The overview waveforms of one song's tracks as sent to remote devices. A set
// built here lists its tracks in ascending order of their identifiers' text; a
// set read from JSON keeps the order (and any repeats) it arrived with.
#pragma once

#include "core/foundation/Uuid.hpp"
#include "core/json/JsonFwd.hpp"
#include "core/sync/TrackWaveform.hpp"

#include <map>
#include <optional>
#include <vector>

namespace cadenzio {

struct WaveformSet {
    /// Envelope values by track.
    using TrackValues = std::map<Uuid, std::vector<float>>;

    std::optional<Uuid> songID;
    std::vector<TrackWaveform> tracks;

    WaveformSet() = default;
    /// One entry per track of `peaks`, with its RMS envelope when `rms` has one;
    /// tracks only in `rms` are left out.
    WaveformSet(std::optional<Uuid> songID, const TrackValues& peaks, const TrackValues& rms);

    /// Peak values by track; for a repeated track the first entry counts.
    TrackValues decoded() const;
    /// RMS values of the tracks that have them; for a repeated track the first entry counts.
    TrackValues decodedRMS() const;

    friend bool operator==(const WaveformSet&, const WaveformSet&) = default;
};

template <>
struct JsonCodec<WaveformSet> {
    static JsonValue encode(const WaveformSet& set);
    static WaveformSet decode(const JsonReader& reader);
};

} // namespace cadenzio
