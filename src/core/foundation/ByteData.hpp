// A byte string inside a coded value (a device secret, a proof, a nonce); JSON
// writes it as one standard Base64 text.
#pragma once

#include "core/json/JsonFwd.hpp"

#include <cstdint>
#include <vector>

namespace cadenzio {

struct ByteData {
    std::vector<std::uint8_t> bytes;

    friend bool operator==(const ByteData&, const ByteData&) = default;
};

template <>
struct JsonCodec<ByteData> {
    static JsonValue encode(const ByteData& data);
    /// Fails as corrupted data when the text is not strict Base64.
    static ByteData decode(const JsonReader& reader);
};

} // namespace cadenzio
