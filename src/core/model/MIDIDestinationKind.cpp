/*
 * Links each kind to its text through one table, which rawValue and the JSON coding share.
 */
#include "core/model/MIDIDestinationKind.hpp"

#include "core/json/JsonCoding.hpp"

namespace cadenzio {
namespace {

// The kind unknown is an ordinary entry, written and read by its own text; nothing in this table
// makes it stand in for texts that are not listed.
constexpr std::pair<MIDIDestinationKind, std::string_view> kRawValues[] = {
    {MIDIDestinationKind::hardwareOut, "hardwareOut"},
    {MIDIDestinationKind::virtualCable, "virtualCable"},
    {MIDIDestinationKind::applicationInput, "applicationInput"},
    {MIDIDestinationKind::unknown, "unknown"},
};
constexpr JsonRawEnum<MIDIDestinationKind> kRaw{kRawValues, "MIDIDestinationKind"};

} // namespace

std::string_view MIDIDestinationKind::rawValue() const { return kRaw.text(*this); }

JsonValue JsonCodec<MIDIDestinationKind>::encode(MIDIDestinationKind kind) { return kRaw.encode(kind); }

MIDIDestinationKind JsonCodec<MIDIDestinationKind>::decode(const JsonReader& reader) { return kRaw.decode(reader); }

} // namespace cadenzio
