// Which message a sync envelope carries. The JSON text is the case name, matched
// exactly (letter case included).
#pragma once

#include "core/json/JsonFwd.hpp"

#include <cstdint>
#include <optional>
#include <string_view>

namespace cadenzio {

enum class SyncMessageKind : std::uint8_t {
    hello,         ///< SyncHello, device → server, first on every connection
    challenge,     ///< SyncChallenge, server → device
    auth,          ///< SyncAuth, device → server
    authResult,    ///< SyncAuthResult, server → device
    stateSnapshot, ///< TransportSnapshot, right after acceptance
    stateDelta,    ///< TransportSnapshot (the whole of it) whenever it changes
    command,       ///< TransportCommand, device → server
    edit,          ///< ShowEdit, device → server
    showManifest,  ///< empty: the device asks for the whole show again
    showSnapshot,  ///< ShowSnapshot
    showPatch,     ///< ShowPatch
    meters,        ///< MeterFrame
    waveforms,     ///< WaveformSet
    stageInfo,     ///< StageInfo
    ping,          ///< empty, device → server
    pong,          ///< empty, the answer to every ping
    error,         ///< SyncErrorMessage, server → device
};

/// The case name as it travels.
std::string_view rawValue(SyncMessageKind kind);
/// Exactly one of the case names, or no value.
std::optional<SyncMessageKind> syncMessageKindFromRawValue(std::string_view raw);

template <>
struct JsonCodec<SyncMessageKind> {
    static JsonValue encode(SyncMessageKind kind);
    static SyncMessageKind decode(const JsonReader& reader);
};

} // namespace cadenzio
