// The whole show at one revision, as the master sends it to a device that joins
// or asks for it again. Unlike a patch it carries every field of every song.
#pragma once

#include "core/json/JsonFwd.hpp"
#include "core/model/ShowDocument.hpp"

#include <cstdint>

namespace cadenzio {

struct ShowSnapshot {
    std::int64_t revision = 0;
    ShowDocument document;
};

template <>
struct JsonCodec<ShowSnapshot> {
    static JsonValue encode(const ShowSnapshot& snapshot);
    static ShowSnapshot decode(const JsonReader& reader);
};

} // namespace cadenzio
