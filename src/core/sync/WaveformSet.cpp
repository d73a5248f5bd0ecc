#include "core/sync/WaveformSet.hpp"

#include "core/json/JsonCoding.hpp"

namespace cadenzio {

WaveformSet::WaveformSet(std::optional<Uuid> songID, const TrackValues& peaks, const TrackValues& rms)
    : songID(songID) {
    // The map is ordered by the identifiers' bytes, which is also the order of
    // their upper-case text: same length, hyphens in the same places, digits
    // before the letters A–F.
    tracks.reserve(peaks.size());
    for (const auto& [trackID, peakValues] : peaks) {
        const auto trackRMS = rms.find(trackID);
        tracks.emplace_back(trackID, peakValues,
                            trackRMS == rms.end() ? std::span<const float>()
                                                  : std::span<const float>(trackRMS->second));
    }
}

WaveformSet::TrackValues WaveformSet::decoded() const {
    TrackValues values;
    for (const TrackWaveform& track : tracks)
        if (!values.contains(track.trackID)) values.emplace(track.trackID, track.decodedPeaks());
    return values;
}

WaveformSet::TrackValues WaveformSet::decodedRMS() const {
    TrackValues values;
    for (const TrackWaveform& track : tracks)
        if (track.rms && !values.contains(track.trackID)) values.emplace(track.trackID, track.decodedRMS());
    return values;
}

JsonValue JsonCodec<WaveformSet>::encode(const WaveformSet& set) {
    return JsonObjectWriter().put("songID", set.songID).put("tracks", set.tracks).take();
}

WaveformSet JsonCodec<WaveformSet>::decode(const JsonReader& reader) {
    WaveformSet set;
    set.songID = reader.optional<Uuid>("songID");
    set.tracks = reader.required<std::vector<TrackWaveform>>("tracks");
    return set;
}

} // namespace cadenzio
