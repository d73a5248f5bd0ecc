/*
 * Translates message kinds to and from the text an envelope carries, with one table behind both
 * the text functions and the JSON codec.
 */
#include "core/sync/SyncMessageKind.hpp"

#include "core/json/JsonCoding.hpp"

namespace cadenzio {
namespace {

using enum SyncMessageKind;

// A new kind needs a row here besides its enum case. The texts are part of the protocol, so
// renaming one cuts off peers that still use the old text.
constexpr std::pair<SyncMessageKind, std::string_view> kCases[] = {
    {hello, "hello"},
    {challenge, "challenge"},
    {auth, "auth"},
    {authResult, "authResult"},
    {stateSnapshot, "stateSnapshot"},
    {stateDelta, "stateDelta"},
    {command, "command"},
    {edit, "edit"},
    {showManifest, "showManifest"},
    {showSnapshot, "showSnapshot"},
    {showPatch, "showPatch"},
    {meters, "meters"},
    {waveforms, "waveforms"},
    {stageInfo, "stageInfo"},
    {ping, "ping"},
    {pong, "pong"},
    {error, "error"},
};
constexpr JsonRawEnum<SyncMessageKind> kRaw{kCases, "SyncMessageKind"};

} // namespace

std::string_view rawValue(SyncMessageKind kind) { return kRaw.text(kind); }

std::optional<SyncMessageKind> syncMessageKindFromRawValue(std::string_view raw) { return kRaw.parse(raw); }

JsonValue JsonCodec<SyncMessageKind>::encode(SyncMessageKind kind) { return kRaw.encode(kind); }

// An unknown text fails the decode here, and with it the envelope around it, whereas
// syncMessageKindFromRawValue reports it as no value.
SyncMessageKind JsonCodec<SyncMessageKind>::decode(const JsonReader& reader) { return kRaw.decode(reader); }

} // namespace cadenzio
