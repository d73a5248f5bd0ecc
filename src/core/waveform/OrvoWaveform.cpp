/*
 * Writes a waveform's two level lists to JSON and reads them back, with both keys required.
 */
#include "core/waveform/OrvoWaveform.hpp"

#include "core/json/JsonCoding.hpp"

namespace cadenzio {

JsonValue JsonCodec<OrvoWaveform>::encode(const OrvoWaveform& waveform) {
    return JsonObjectWriter().put("peaks", waveform.peaks).put("rms", waveform.rms).take();
}

OrvoWaveform JsonCodec<OrvoWaveform>::decode(const JsonReader& reader) {
    // The values are matched by position, so their order must follow the member order in the
    // struct.
    return OrvoWaveform{reader.required<std::vector<float>>("peaks"), reader.required<std::vector<float>>("rms")};
}

} // namespace cadenzio
