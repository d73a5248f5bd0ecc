/*
 * Translates the handshake method to and from text through one table that serves both the plain
 * text functions and the JSON codec, keeping the two in step.
 */
#include "core/sync/SyncAuthMethod.hpp"

#include "core/json/JsonCoding.hpp"

namespace cadenzio {
namespace {

// These texts travel between devices, so a changed one is no longer understood by a peer using the
// old text.
constexpr std::pair<SyncAuthMethod, std::string_view> kCases[] = {
    {SyncAuthMethod::pin, "pin"},
    {SyncAuthMethod::resume, "resume"},
};
constexpr JsonRawEnum<SyncAuthMethod> kRaw{kCases, "SyncAuthMethod"};

} // namespace

std::string_view rawValue(SyncAuthMethod method) { return kRaw.text(method); }

std::optional<SyncAuthMethod> syncAuthMethodFromRawValue(std::string_view raw) { return kRaw.parse(raw); }

JsonValue JsonCodec<SyncAuthMethod>::encode(SyncAuthMethod method) { return kRaw.encode(method); }

SyncAuthMethod JsonCodec<SyncAuthMethod>::decode(const JsonReader& reader) { return kRaw.decode(reader); }

} // namespace cadenzio
