// The server's error message to a device: a refused handshake step (the
// connection then closes) or a command the device's role may not send.
#pragma once

#include "core/json/JsonFwd.hpp"

#include <string>

namespace cadenzio {

struct SyncErrorMessage {
    /// What went wrong, in English.
    std::string message;

    friend bool operator==(const SyncErrorMessage&, const SyncErrorMessage&) = default;
};

template <>
struct JsonCodec<SyncErrorMessage> {
    static JsonValue encode(const SyncErrorMessage& error);
    static SyncErrorMessage decode(const JsonReader& reader);
};

} // namespace cadenzio
