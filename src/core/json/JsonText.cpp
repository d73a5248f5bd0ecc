/*
 * Turns JSON trees into text and text into trees. Writing is one recursive walk that appends to a
 * single string and sorts members and breaks lines only in the pretty style. Reading first scans
 * the brackets for depth, then lets the parser send its events to the tree builder, either
 * directly or through the array cap filter, and takes the finished tree from the builder.
 * Exceptions of the JSON library leave as JsonDecodingError.
 */
#include "core/json/JsonText.hpp"

#include "core/json/JsonArrayCapFilter.hpp"
#include "core/json/JsonBrackets.hpp"
#include "core/json/JsonCoding.hpp"
#include "core/json/JsonTreeBuilder.hpp"
#include "core/text/UnicodeText.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <utility>
#include <vector>

namespace cadenzio {
namespace {

// Below this bound a double holds every whole number exactly, so the digits written for one are
// its true value and the conversion to int64 loses nothing.
constexpr double kTwoPow53 = 9007199254740992.0;

void writeNumber(std::string& out, double value) {
    char buffer[64];
    const double magnitude = std::fabs(value);
    std::to_chars_result result{};
    if (value == 0 && std::signbit(value)) {
        // "-0" reads as the integer 0: the point keeps the sign.
        out += "-0.0";
        return;
    }
    // Whole numbers lose their point, so 3.0 is written as "3"; 0.5 takes the fixed branch, and
    // 0.00001 the scientific one as "1e-05".
    if (value == std::trunc(value) && magnitude < kTwoPow53) {
        result = std::to_chars(std::begin(buffer), std::end(buffer), static_cast<std::int64_t>(value));
    } else if (magnitude >= 1e-4 && magnitude < kTwoPow53) {
        // Without a precision the shortest digits that read back are written. The lower bound
        // keeps leading zeros few, so the text stays far below the size of the buffer.
        result = std::to_chars(std::begin(buffer), std::end(buffer), value, std::chars_format::fixed);
    } else {
        result = std::to_chars(std::begin(buffer), std::end(buffer), value, std::chars_format::scientific);
    }
    out.append(buffer, result.ptr);
}

// The cast matters where char is signed: bytes of multi-byte UTF-8 characters would be negative
// there and pass for control characters.
bool needsEscape(char c) { return c == '"' || c == '\\' || c == '/' || static_cast<unsigned char>(c) < 0x20; }

void writeWellFormedString(std::string& out, const std::string& text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('"');
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (!needsEscape(c)) continue;
        // Text that needs no escape is copied in runs, and runStart marks the first byte not yet
        // written. In a"b the quote at index 1 first flushes the a, then the next run starts at 2.
        out.append(text, runStart, i - runStart);
        runStart = i + 1;
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '/': out += "\\/"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            out += "\\u00";
            // Only bytes below 0x20 get here, so two digits after the fixed 00 are enough: 0x1f
            // adds 1 and f.
            out.push_back(kHex[(c >> 4) & 0x0F]);
            out.push_back(kHex[c & 0x0F]);
        }
    }
    out.append(text, runStart, text.size() - runStart);
    out.push_back('"');
}

/// The reader refuses text that is not UTF-8: each ill-formed sequence is
/// written as U+FFFD, so that what is written always reads back.
void writeString(std::string& out, const std::string& text) {
    if (isValidUtf8(text))
        writeWellFormedString(out, text);
    else
        writeWellFormedString(out, replacingInvalidUtf8(text));
}

/// Key order of sorted output: letter case ignored, runs of digits compared by
/// value, ties broken by the plain byte order.
bool sortedKeyLess(const std::string& a, const std::string& b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[j]);
        // Digit runs are compared as whole numbers, which puts "track2" before "track10"; byte by
        // byte it would be the other way round.
        if (std::isdigit(ca) && std::isdigit(cb)) {
            std::size_t ei = i, ej = j;
            while (ei < a.size() && a[ei] == '0') ++ei;
            while (ej < b.size() && b[ej] == '0') ++ej;
            std::size_t di = ei, dj = ej;
            while (di < a.size() && std::isdigit(static_cast<unsigned char>(a[di]))) ++di;
            while (dj < b.size() && std::isdigit(static_cast<unsigned char>(b[dj]))) ++dj;
            // With leading zeros skipped, the run with more digits is the larger number. Nothing
            // is converted to an integer, so runs of whatever length cannot overflow.
            if (di - ei != dj - ej) return di - ei < dj - ej;
            const int cmp = a.compare(ei, di - ei, b, ej, dj - ej);
            if (cmp != 0) return cmp < 0;
            i = di;
            j = dj;
            continue;
        }
        const int la = std::tolower(ca), lb = std::tolower(cb);
        if (la != lb) return la < lb;
        ++i;
        ++j;
    }
    // At least one key is used up here; the one with less left comes first, so "a" sorts before
    // "ab".
    if (a.size() - i != b.size() - j) return a.size() - i < b.size() - j;
    // Keys such as "A1" and "a1", or "01" and "1", are equal up to here. Byte order settles them,
    // so that different keys never compare as equal and the output does not depend on their order
    // in the object.
    return a < b;
}

void writeValue(std::string& out, const JsonValue& value, JsonStyle style, int depth) {
    const bool pretty = style == JsonStyle::prettySorted;
    auto newline = [&](int level) {
        if (!pretty) return;
        out.push_back('\n');
        // Two spaces per level; children are indented one level deeper than the value, the closing
        // bracket at the value's own level.
        out.append(static_cast<std::size_t>(level) * 2, ' ');
    };
    switch (value.type()) {
    case JsonValue::value_t::null: out += "null"; break;
    case JsonValue::value_t::boolean: out += value.get<bool>() ? "true" : "false"; break;
    case JsonValue::value_t::number_integer: out += std::to_string(value.get<std::int64_t>()); break;
    case JsonValue::value_t::number_unsigned: out += std::to_string(value.get<std::uint64_t>()); break;
    case JsonValue::value_t::number_float: writeNumber(out, value.get<double>()); break;
    case JsonValue::value_t::string: writeString(out, value.get_ref<const std::string&>()); break;
    case JsonValue::value_t::array: {
        if (value.empty()) {
            out += "[]";
            break;
        }
        out.push_back('[');
        bool first = true;
        for (const auto& item : value) {
            if (!first) out.push_back(',');
            first = false;
            newline(depth + 1);
            writeValue(out, item, style, depth + 1);
        }
        newline(depth);
        out.push_back(']');
        break;
    }
    case JsonValue::value_t::object: {
        if (value.empty()) {
            out += "{}";
            break;
        }
        // Each member is written from where it stands, never looked up by its key.
        std::vector<std::pair<const std::string*, const JsonValue*>> members;
        // The pointers lead into the value, which is not changed during the walk, so sorting
        // rearranges pointers and leaves the object in its own order.
        for (auto it = value.begin(); it != value.end(); ++it) members.emplace_back(&it.key(), &it.value());
        if (pretty)
            std::sort(members.begin(), members.end(),
                      [](const auto& a, const auto& b) { return sortedKeyLess(*a.first, *b.first); });
        out.push_back('{');
        bool first = true;
        for (const auto& [key, member] : members) {
            if (!first) out.push_back(',');
            first = false;
            newline(depth + 1);
            writeString(out, *key);
            out += pretty ? " : " : ":";
            writeValue(out, *member, style, depth + 1);
        }
        newline(depth);
        out.push_back('}');
        break;
    }
    // Binary and discarded values have no JSON text. The path is empty, as the walk does not keep
    // track of keys.
    default: throw JsonEncodingError({}, "Unable to encode this value in JSON.");
    }
}

/// True when no array or object of the text lies deeper than the limit. Brackets
/// inside strings do not count; malformed text is left to the parser.
bool nestsWithinLimit(std::string_view text) {
    int depth = 0;
    // Returning false at the first bracket that is too deep stops the walk with depth still above
    // the limit, which the comparison after it then sees. With a limit of 2, "[[[" stops at the
    // third bracket with depth 3.
    walkJsonBrackets(text, 0, [&](std::size_t, bool opens) { return (depth += opens ? 1 : -1) <= maxJsonNesting; });
    return depth <= maxJsonNesting;
}

/// Parses the text into a value through `events`, a handler of the parser's
/// events that feeds `builder`.
template <class Events>
JsonValue parseThrough(std::string_view text, JsonTreeBuilder& builder, Events& events) {
    // The depth is checked before the parser runs, so no tree is built for text that is too deep,
    // and the recursion of writeValue() over a parsed tree is bounded by the same limit.
    if (!nestsWithinLimit(text))
        throw JsonDecodingError(JsonErrorKind::dataCorrupted, {},
                                "The given data was not valid JSON. It is nested deeper than " +
                                    std::to_string(maxJsonNesting) + " levels.");
    try {
        JsonValue::sax_parse(text.begin(), text.end(), &events);
        return builder.take();
    } catch (const nlohmann::json::exception& error) {
        throw JsonDecodingError(JsonErrorKind::dataCorrupted, {},
                                std::string("The given data was not valid JSON. ") + error.what());
    }
}

} // namespace

std::string writeJsonText(const JsonValue& value, JsonStyle style) {
    std::string out;
    writeValue(out, value, style, 0);
    return out;
}

JsonValue parseJsonText(std::string_view text) {
    JsonTreeBuilder builder;
    // The builder takes the parser's events itself, so it is passed in both roles.
    return parseThrough(text, builder, builder);
}

JsonValue parseJsonText(std::string_view text, const JsonArrayCap& cap) {
    JsonTreeBuilder builder;
    // The filter keeps references to the builder and the cap, so both must last until the parse is
    // done. The tree is still taken from the builder, since the filter holds only its counters.
    JsonArrayCapFilter filter(builder, cap);
    return parseThrough(text, builder, filter);
}

} // namespace cadenzio
