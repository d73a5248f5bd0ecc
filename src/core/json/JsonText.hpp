// JSON text in and out. The writer produces the compact form used on the wire and
// in most files, or the pretty-printed form with sorted keys used by show folders.
#pragma once

#include "core/json/JsonArrayCap.hpp"
#include "core/json/JsonFwd.hpp"

#include <string>
#include <string_view>

namespace cadenzio {

enum class JsonStyle {
    compact,      ///< no blanks: {"a":1,"b":[1,2]}
    prettySorted, ///< two-blank indentation, `"key" : value`, keys sorted
};

/// Writes a value as UTF-8 text. Integral numbers are written without a fraction.
/// A text (value or key) that is not UTF-8 is written with each ill-formed
/// sequence replaced by U+FFFD, as `parseJsonText` accepts nothing else.
std::string writeJsonText(const JsonValue& value, JsonStyle style = JsonStyle::compact);

/// The deepest nesting of arrays and objects that text may have: far beyond any
/// document, settings file or message, and shallow enough that nothing that walks
/// a value recursively can run out of stack or write quadratic indentation.
inline constexpr int maxJsonNesting = 128;

/// Parses UTF-8 JSON text; throws JsonDecodingError (dataCorrupted) on malformed
/// text and on text nested deeper than `maxJsonNesting`.
JsonValue parseJsonText(std::string_view text);
/// `parseJsonText`, with the elements of one array past its cap passed over as
/// they are read: the text must still be well-formed JSON throughout.
JsonValue parseJsonText(std::string_view text, const JsonArrayCap& cap);

} // namespace cadenzio
