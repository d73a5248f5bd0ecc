/*
 * Links each timecode rate to two separate texts: the raw value used for JSON and parsing, and the
 * label shown in the picker. The raw values come from one shared table, the labels from a switch,
 * so rewording a label leaves stored documents readable.
 */
#include "core/model/TimecodeFrameRate.hpp"

#include "core/json/JsonCoding.hpp"

namespace cadenzio {
namespace {

// Kept by hand in the order of the enum; a new rate also needs a raw value and a label.
constexpr TimecodeFrameRate kAllCases[] = {TimecodeFrameRate::fps24, TimecodeFrameRate::fps25,
                                           TimecodeFrameRate::fps2997DF, TimecodeFrameRate::fps30};

constexpr std::pair<TimecodeFrameRate, std::string_view> kRawValues[] = {
    {TimecodeFrameRate::fps24, "24"},
    {TimecodeFrameRate::fps25, "25"},
    {TimecodeFrameRate::fps2997DF, "29.97df"},
    {TimecodeFrameRate::fps30, "30"},
};
constexpr JsonRawEnum<TimecodeFrameRate> kRaw{kRawValues, "TimecodeFrameRate"};

} // namespace

std::span<const TimecodeFrameRate> TimecodeFrameRate::allCases() { return kAllCases; }

std::optional<TimecodeFrameRate> TimecodeFrameRate::fromRawValue(std::string_view raw) { return kRaw.parse(raw); }

std::string_view TimecodeFrameRate::rawValue() const { return kRaw.text(*this); }

std::string_view TimecodeFrameRate::pickerLabel() const {
    switch (value_) {
    case fps24: return "24 fps";
    case fps25: return "25 fps";
    case fps2997DF: return "29.97 drop";
    case fps30: return "30 fps";
    }
    // Reached only if the value is none of the enumerators; each case above returns.
    return {};
}

JsonValue JsonCodec<TimecodeFrameRate>::encode(TimecodeFrameRate rate) { return kRaw.encode(rate); }

TimecodeFrameRate JsonCodec<TimecodeFrameRate>::decode(const JsonReader& reader) { return kRaw.decode(reader); }

} // namespace cadenzio
