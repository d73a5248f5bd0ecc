// Light declarations of the JSON coding layer, for headers of value types. Each
// coded type specialises JsonCodec<T> with `encode` and `decode`; the definitions
// live in the type's .cpp file, which includes JsonCoding.hpp.
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace cadenzio {

/// A JSON value whose objects keep their keys in insertion order.
using JsonValue = nlohmann::ordered_json;

class JsonReader;

template <class T, class Enable = void>
struct JsonCodec;

} // namespace cadenzio
