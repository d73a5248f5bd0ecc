/*
 * Normalizes, times and codes the settings of a click track. Decoding reads the stored values and
 * passes them through the same constructor that callers use, so both routes end in the same
 * ranges. The beat and bar lengths are computed from the fields on each call, so they follow a
 * field that is assigned later.
 */
#include "core/model/ClickSettings.hpp"

#include "core/foundation/Clamping.hpp"
#include "core/json/JsonCoding.hpp"
#include "core/model/ClickLimits.hpp"
#include "core/text/Format.hpp"

namespace cadenzio {

// Inside the initializers the bare names mean the parameters, not the fields. A subdivision other
// than 2 or 4 falls back to 1, so 3 becomes 1 rather than the nearest allowed value.
ClickSettings::ClickSettings(double bpm, int beatsPerBar, int beatUnit, ClickSound sound, double accentLevel,
                             double beatLevel, int subdivision, double subdivisionLevel, double firstBeatSeconds,
                             bool fromFileStart, std::optional<Uuid> referenceTrackID)
    : bpm(ClickLimits::bpm(bpm)), beatsPerBar(static_cast<int>(ClickLimits::beatsPerBar(beatsPerBar))),
      beatUnit(ClickLimits::beatUnit(beatUnit)), sound(sound), accentLevel(clampedTo(accentLevel, 0, 1)),
      beatLevel(clampedTo(beatLevel, 0, 1)), subdivision(subdivision == 2 || subdivision == 4 ? subdivision : 1),
      subdivisionLevel(clampedTo(subdivisionLevel, 0, 1)), firstBeatSeconds(atLeast(firstBeatSeconds, 0)),
      fromFileStart(fromFileStart), referenceTrackID(referenceTrackID) {}

// The tempo counts quarter notes, so the second factor scales to the beat unit: at 120 with unit 8
// a beat lasts 0.5 * 0.5 = 0.25 s, and a 6/8 bar 1.5 s. The cast keeps the division from being
// done in integers, where 4 / 8 would be 0.
double ClickSettings::beatSeconds() const { return (60 / bpm) * (4 / static_cast<double>(beatUnit)); }

double ClickSettings::barSeconds() const { return beatSeconds() * beatsPerBar; }

std::string ClickSettings::timeSignatureText() const { return format("%d/%d", {beatsPerBar, beatUnit}); }

JsonValue JsonCodec<ClickSettings>::encode(const ClickSettings& settings) {
    return JsonObjectWriter()
        .put("bpm", settings.bpm)
        .put("beatsPerBar", settings.beatsPerBar)
        .put("beatUnit", settings.beatUnit)
        .put("sound", settings.sound)
        .put("accentLevel", settings.accentLevel)
        .put("beatLevel", settings.beatLevel)
        .put("subdivision", settings.subdivision)
        .put("subdivisionLevel", settings.subdivisionLevel)
        .put("firstBeatSeconds", settings.firstBeatSeconds)
        .put("fromFileStart", settings.fromFileStart)
        .put("referenceTrackID", settings.referenceTrackID)
        .take();
}

ClickSettings JsonCodec<ClickSettings>::decode(const JsonReader& reader) {
    // Whole numbers of any size are accepted and normalized like the rest.
    const auto wholeNumber = [&reader](std::string_view key) {
        // Narrowing has to saturate before the constructor clamps: a plain cast would typically
        // wrap 4294967300 to 4, which looks like a valid beat count, while the saturated value
        // ends at 16.
        return saturatedInt(reader.required<std::int64_t>(key));
    };
    const double bpm = reader.required<double>("bpm");
    const int beatsPerBar = wholeNumber("beatsPerBar");
    const int beatUnit = wholeNumber("beatUnit");
    const ClickSound sound = reader.required<ClickSound>("sound");
    const double accentLevel = reader.required<double>("accentLevel");
    const double beatLevel = reader.required<double>("beatLevel");
    const int subdivision = wholeNumber("subdivision");
    const double subdivisionLevel = reader.required<double>("subdivisionLevel");
    const double firstBeatSeconds = reader.required<double>("firstBeatSeconds");
    // Only these last two keys may be absent: a missing fromFileStart reads as false.
    return ClickSettings(bpm, beatsPerBar, beatUnit, sound, accentLevel, beatLevel, subdivision, subdivisionLevel,
                         firstBeatSeconds, reader.valueOr("fromFileStart", false),
                         reader.optional<Uuid>("referenceTrackID"));
}

} // namespace cadenzio
