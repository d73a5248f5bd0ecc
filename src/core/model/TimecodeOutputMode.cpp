/*
 * Converts the timecode output mode to and from its JSON text, with one table serving parsing,
 * printing and the codec.
 */
#include "core/model/TimecodeOutputMode.hpp"

#include "core/json/JsonCoding.hpp"

namespace cadenzio {
namespace {

// Every enumerator needs a row here, because both directions look it up in this table; renaming a
// text affects documents already saved.
constexpr std::pair<TimecodeOutputMode, std::string_view> kRawValues[] = {
    {TimecodeOutputMode::ltc, "ltc"},
    {TimecodeOutputMode::mtc, "mtc"},
    {TimecodeOutputMode::both, "both"},
};
constexpr JsonRawEnum<TimecodeOutputMode> kRaw{kRawValues, "TimecodeOutputMode"};

} // namespace

std::optional<TimecodeOutputMode> TimecodeOutputMode::fromRawValue(std::string_view raw) { return kRaw.parse(raw); }

std::string_view TimecodeOutputMode::rawValue() const { return kRaw.text(*this); }

JsonValue JsonCodec<TimecodeOutputMode>::encode(TimecodeOutputMode mode) { return kRaw.encode(mode); }

TimecodeOutputMode JsonCodec<TimecodeOutputMode>::decode(const JsonReader& reader) { return kRaw.decode(reader); }

} // namespace cadenzio
