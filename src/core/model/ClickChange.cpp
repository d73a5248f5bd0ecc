/*
 * Builds and codes a tempo change, with the constructor as the single gate for values coming from
 * callers and from JSON alike. Decoding hands it the raw numbers, so a stored tempo of 500 reads
 * as 300.
 */
#include "core/model/ClickChange.hpp"

#include "core/foundation/HashCombine.hpp"
#include "core/json/JsonCoding.hpp"
#include "core/model/ClickLimits.hpp"

namespace cadenzio {

ClickChange::ClickChange(double bpm, std::int64_t beatsPerBar, std::int64_t beatUnit, bool ramp)
    : bpm(ClickLimits::bpm(bpm)), beatsPerBar(ClickLimits::beatsPerBar(beatsPerBar)),
      beatUnit(ClickLimits::beatUnit(beatUnit)), ramp(ramp) {}

JsonValue JsonCodec<ClickChange>::encode(const ClickChange& change) {
    return JsonObjectWriter()
        .put("bpm", change.bpm)
        .put("beatsPerBar", change.beatsPerBar)
        .put("beatUnit", change.beatUnit)
        .putUnlessDefault("ramp", change.ramp, false)
        .take();
}

ClickChange JsonCodec<ClickChange>::decode(const JsonReader& reader) {
    const auto bpm = reader.required<double>("bpm");
    const auto beatsPerBar = reader.required<std::int64_t>("beatsPerBar");
    const auto beatUnit = reader.required<std::int64_t>("beatUnit");
    // A missing ramp reads as false, which matches the encoder leaving out a false one.
    return ClickChange(bpm, beatsPerBar, beatUnit, reader.valueOr("ramp", false));
}

} // namespace cadenzio

// Covers the same four fields that equality compares; hashing anything equality ignores would
// break lookups in hashed containers.
std::size_t std::hash<cadenzio::ClickChange>::operator()(const cadenzio::ClickChange& change) const noexcept {
    return cadenzio::hashValues(change.bpm, change.beatsPerBar, change.beatUnit, change.ramp);
}
