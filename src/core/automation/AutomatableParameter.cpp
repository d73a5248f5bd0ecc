/*
 * Lists the parameters and ties each one to its text. rawValue and the JSON codec go through the
 * same table, so both use the same names.
 */
#include "core/automation/AutomatableParameter.hpp"

#include "core/json/JsonCoding.hpp"

namespace cadenzio {
namespace {

constexpr AutomatableParameter kAllCases[] = {AutomatableParameter::volume, AutomatableParameter::pan,
                                              AutomatableParameter::mute};

// A new parameter needs a row here and an entry in kAllCases, as neither is derived from the enum.
constexpr std::pair<AutomatableParameter, std::string_view> kRawValues[] = {
    {AutomatableParameter::volume, "volume"},
    {AutomatableParameter::pan, "pan"},
    {AutomatableParameter::mute, "mute"},
};
constexpr JsonRawEnum<AutomatableParameter> kRaw{kRawValues, "AutomatableParameter"};

} // namespace

// The span views a constant static array, so it stays valid for the whole run.
std::span<const AutomatableParameter> AutomatableParameter::allCases() { return kAllCases; }

std::string_view AutomatableParameter::rawValue() const { return kRaw.text(*this); }

JsonValue JsonCodec<AutomatableParameter>::encode(AutomatableParameter parameter) { return kRaw.encode(parameter); }

AutomatableParameter JsonCodec<AutomatableParameter>::decode(const JsonReader& reader) { return kRaw.decode(reader); }

} // namespace cadenzio
