// Whether the transport is stopped, playing or paused.
#pragma once

#include "core/json/JsonFwd.hpp"

#include <cstdint>
#include <optional>
#include <string_view>

namespace cadenzio {

enum class TransportState : std::uint8_t {
    stopped, ///< nothing plays; the position is where the next play starts
    playing, ///< the transport runs
    paused,  ///< the position is held and play resumes from it
};

/// "stopped", "playing" or "paused".
std::string_view rawValue(TransportState state);
/// The state whose raw text is exactly `raw`; anything else gives no value.
std::optional<TransportState> transportStateFromRawValue(std::string_view raw);

template <>
struct JsonCodec<TransportState> {
    static JsonValue encode(TransportState state);
    static TransportState decode(const JsonReader& reader);
};

} // namespace cadenzio
