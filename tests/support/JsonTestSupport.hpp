// Shorthands for tests of coded value types: read a value from JSON text, write
// it back as compact text, and catch the typed error of a failing read.
#pragma once

#include "core/foundation/Uuid.hpp"
#include "core/json/JsonCoding.hpp"
#include "core/json/JsonText.hpp"
#include "core/text/Format.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cadenzio::testing {

/// A fixed identifier whose last group is `n` in decimal, such as 00000000-0000-0000-0000-000000000007.
inline Uuid testId(int n) { return *Uuid::fromString(format("00000000-0000-0000-0000-%012d", {n})); }

template <class T>
T readJson(std::string_view text) {
    return decodeJson<T>(parseJsonText(text));
}

template <class T>
std::string writeJson(const T& value) {
    return writeJsonText(encodeJson(value));
}

/// The error of reading `text` as a T, or none when it reads.
template <class T>
std::optional<JsonDecodingError> decodingError(std::string_view text) {
    try {
        readJson<T>(text);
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

/// The error of reading `text` as a T; none (and a test failure) when the read succeeds.
template <class T>
std::optional<JsonDecodingError> readError(std::string_view text) {
    auto error = decodingError<T>(text);
    if (!error) ADD_FAILURE() << "reading succeeded: " << text;
    return error;
}

/// The JSON object `objectText` with the member `key` set to `valueText`, or
/// removed when `valueText` is empty.
inline std::string withMember(std::string_view objectText, std::string_view key, std::string_view valueText) {
    JsonValue json = parseJsonText(objectText);
    if (valueText.empty())
        json.erase(std::string(key));
    else
        json[std::string(key)] = parseJsonText(valueText);
    return writeJsonText(json);
}

/// One bad input, the kind of error it gives and the coding path of the failing value.
struct BadJsonCase {
    std::string text;
    JsonErrorKind kind;
    std::string_view codingPath;
};

template <class T>
void expectReadErrors(const std::vector<BadJsonCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto error = readError<T>(c.text);
        if (!error) continue;
        EXPECT_EQ(error->kind(), c.kind) << error->what();
        EXPECT_EQ(error->codingPath(), c.codingPath) << error->what();
    }
}

} // namespace cadenzio::testing
