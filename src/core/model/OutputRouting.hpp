// Where a track or an output group plays to: an optional output device and the
// zero-based first output channel (a stereo signal also uses the next one).
#pragma once

#include "core/json/JsonFwd.hpp"

#include <optional>
#include <string>

namespace cadenzio {

struct OutputRouting {
    std::optional<std::string> deviceUID;
    int outputChannelStart = 0;

    bool operator==(const OutputRouting&) const = default;
};

template <>
struct JsonCodec<OutputRouting> {
    static JsonValue encode(const OutputRouting& routing);
    static OutputRouting decode(const JsonReader& reader);
};

} // namespace cadenzio
