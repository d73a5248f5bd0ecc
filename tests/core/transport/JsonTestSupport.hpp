// Helpers of the transport tests: JSON text in and out through the coding layer,
// and the kind and description of a failed read.
#pragma once

#include "core/json/JsonCoding.hpp"
#include "core/json/JsonText.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace cadenzio::testing {

template <class T>
std::string jsonText(const T& value) {
    return writeJsonText(encodeJson(value));
}

template <class T>
T fromJsonText(std::string_view text) {
    return decodeJson<T>(parseJsonText(text));
}

/// The error a read fails with; no value when it succeeds.
template <class T>
std::optional<JsonDecodingError> decodingError(std::string_view text) {
    try {
        fromJsonText<T>(text);
    } catch (const JsonDecodingError& error) {
        return error;
    }
    return std::nullopt;
}

} // namespace cadenzio::testing
