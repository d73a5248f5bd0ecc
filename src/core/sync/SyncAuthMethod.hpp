// How a device proves itself in the sync handshake: with the PIN shown on the
// computer, or with the device secret issued at an earlier pairing.
#pragma once

#include "core/json/JsonFwd.hpp"

#include <cstdint>
#include <optional>
#include <string_view>

namespace cadenzio {

enum class SyncAuthMethod : std::uint8_t {
    pin,    ///< "pin"
    resume, ///< "resume"
};

std::string_view rawValue(SyncAuthMethod method);
/// Exactly "pin" or "resume", or no value.
std::optional<SyncAuthMethod> syncAuthMethodFromRawValue(std::string_view raw);

template <>
struct JsonCodec<SyncAuthMethod> {
    static JsonValue encode(SyncAuthMethod method);
    static SyncAuthMethod decode(const JsonReader& reader);
};

} // namespace cadenzio
