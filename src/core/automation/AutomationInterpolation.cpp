/*
 * Maps the two ways of reading between points to and from text, with one table behind both
 * rawValue and the JSON codec.
 */
#include "core/automation/AutomationInterpolation.hpp"

#include "core/json/JsonCoding.hpp"

namespace cadenzio {
namespace {

// Each enum value needs its own row: adding one to the enum does not extend this table.
constexpr std::pair<AutomationInterpolation, std::string_view> kRawValues[] = {
    {AutomationInterpolation::linear, "linear"},
    {AutomationInterpolation::step, "step"},
};
constexpr JsonRawEnum<AutomationInterpolation> kRaw{kRawValues, "AutomationInterpolation"};

} // namespace

std::string_view AutomationInterpolation::rawValue() const { return kRaw.text(*this); }

JsonValue JsonCodec<AutomationInterpolation>::encode(AutomationInterpolation interpolation) {
    return kRaw.encode(interpolation);
}

AutomationInterpolation JsonCodec<AutomationInterpolation>::decode(const JsonReader& reader) {
    return kRaw.decode(reader);
}

} // namespace cadenzio
