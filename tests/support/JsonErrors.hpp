// Test helpers that catch the typed errors of JSON reading and writing, so that a
// test can look at their kind, coding path and description.
#pragma once

#include "core/json/JsonCoding.hpp"
#include "core/json/JsonText.hpp"

#include <optional>
#include <string_view>

namespace cadenzio {

/// The error of reading `text` as a T, or none when it reads.
template <class T>
std::optional<JsonDecodingError> decodingError(std::string_view text) {
    try {
        decodeJson<T>(parseJsonText(text));
    } catch (const JsonDecodingError& error) {
        return error;
    }
    return std::nullopt;
}

/// The error of writing the value, or none when it is written.
template <class T>
std::optional<JsonEncodingError> encodingError(const T& value) {
    try {
        encodeJson(value);
    } catch (const JsonEncodingError& error) {
        return error;
    }
    return std::nullopt;
}

} // namespace cadenzio
