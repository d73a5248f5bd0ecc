/*
 * Packs a track's peak and RMS envelopes into one byte per point, unpacks them again and maps the
 * packed form to and from JSON. Floats are packed once, in the constructor; from then on the
 * struct holds bytes, which the codec passes on without unpacking them.
 */
#include "core/sync/TrackWaveform.hpp"

#include "core/json/JsonCoding.hpp"

#include <algorithm>
#include <cmath>

namespace cadenzio {
namespace {

// All arithmetic in 32-bit floats, halves rounded away from zero: 0.5 packs to 128.
std::uint8_t packedPoint(float value) {
    // The negated test also catches NaN, which fails every comparison; casting NaN or a negative
    // float to a byte would be undefined.
    if (!(value >= 0.0f)) return 0;
    return static_cast<std::uint8_t>(std::round(std::min(value, 1.0f) * 255.0f));
}

ByteData packed(std::span<const float> values) {
    ByteData data;
    data.bytes.resize(values.size());
    std::transform(values.begin(), values.end(), data.bytes.begin(), packedPoint);
    return data;
}

std::vector<float> unpacked(const ByteData& data) {
    std::vector<float> values(data.bytes.size());
    // Packing is lossy: 0.5 is stored as 128 and comes back as about 0.50196, which packs to 128
    // again.
    std::transform(data.bytes.begin(), data.bytes.end(), values.begin(),
                   [](std::uint8_t point) { return static_cast<float>(point) / 255.0f; });
    return values;
}

} // namespace

TrackWaveform::TrackWaveform(Uuid trackID, std::span<const float> peakValues, std::span<const float> rmsValues)
    : trackID(trackID), peaks(packed(peakValues)) {
    if (!rmsValues.empty()) rms = packed(rmsValues);
}

std::vector<float> TrackWaveform::decodedPeaks() const { return unpacked(peaks); }

std::vector<float> TrackWaveform::decodedRMS() const { return rms ? unpacked(*rms) : std::vector<float>{}; }

JsonValue JsonCodec<TrackWaveform>::encode(const TrackWaveform& waveform) {
    return JsonObjectWriter()
        .put("trackID", waveform.trackID)
        .put("peaks", waveform.peaks)
        .put("rms", waveform.rms)
        .take();
}

TrackWaveform JsonCodec<TrackWaveform>::decode(const JsonReader& reader) {
    TrackWaveform waveform;
    waveform.trackID = reader.required<Uuid>("trackID");
    waveform.peaks = reader.required<ByteData>("peaks");
    // Only the RMS envelope is optional; without it decodedRMS gives an empty list.
    waveform.rms = reader.optional<ByteData>("rms");
    return waveform;
}

} // namespace cadenzio
