// The one-line summary of a crash record (ProblemReportSupport::crashSummary).
#include "core/reports/ProblemReportSupport.hpp"

#include "core/json/JsonBrackets.hpp"
#include "core/json/JsonText.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace cadenzio::ProblemReportSupport {
namespace {

constexpr std::string_view fallback = "Crash";

std::optional<JsonValue> parsedObject(std::string_view text) {
    try {
        JsonValue value = parseJsonText(text);
        if (value.is_object()) return value;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

/// Where the object that opens the text ends (just past its closing brace), found in
/// one pass by following strings and brackets; none when the text does not open with
/// an object or the object never closes. For a text that opens with a valid object
/// this is where the object ends, so no other prefix can be that object.
std::optional<std::size_t> firstObjectEnd(std::string_view text) {
    std::size_t at = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    at = text.find_first_not_of(" \t\n\r", at);
    if (at == std::string_view::npos || text[at] != '{') return std::nullopt;
    std::optional<std::size_t> end;
    std::size_t depth = 0;
    walkJsonBrackets(text, at, [&](std::size_t position, bool opens) {
        depth = opens ? depth + 1 : depth - 1;
        if (depth == 0) end = position + 1;
        return depth > 0;
    });
    return end;
}

/// The body object of a record: the whole text, or else the shortest prefix that
/// ends with a brace at the start of a line and is an object, so that text after
/// the object does not hide it. Only the prefix that closes the opening object can
/// be one, so at most two parses run, whatever the text.
std::optional<JsonValue> jsonBody(std::string_view text) {
    if (auto whole = parsedObject(text)) return whole;
    const std::optional<std::size_t> end = firstObjectEnd(text);
    if (!end || *end < 2 || text[*end - 2] != '\n') return std::nullopt;
    return parsedObject(text.substr(0, *end));
}

/// The text after the first non-empty line, which is the record's header; none when
/// there is no such line or nothing follows it. A line ends at a line feed that is
/// not part of a CR LF pair.
std::optional<std::string_view> afterHeader(std::string_view text) {
    const auto isSeparator = [&](std::size_t at) { return text[at] == '\n' && (at == 0 || text[at - 1] != '\r'); };
    std::size_t start = 0;
    while (start < text.size() && isSeparator(start)) ++start;
    for (std::size_t at = start; at < text.size(); ++at) {
        if (!isSeparator(at)) continue;
        const std::string_view rest = text.substr(at + 1);
        if (rest.empty()) return std::nullopt;
        return rest;
    }
    return std::nullopt;
}

const JsonValue* member(const JsonValue& object, const char* name, bool (JsonValue::*isType)() const noexcept) {
    const auto found = object.find(name);
    if (found == object.end() || !((*found).*isType)()) return nullptr;
    return &*found;
}

/// The array member whose elements are all objects; none otherwise.
const JsonValue* arrayOfObjects(const JsonValue& object, const char* name) {
    const JsonValue* array = member(object, name, &JsonValue::is_array);
    if (array == nullptr) return nullptr;
    const bool allObjects = std::all_of(array->begin(), array->end(), [](const JsonValue& e) { return e.is_object(); });
    return allObjects ? array : nullptr;
}

std::string stringMember(const JsonValue& object, const char* name) {
    const JsonValue* value = member(object, name, &JsonValue::is_string);
    return value == nullptr ? std::string() : value->get<std::string>();
}

/// The first symbol of the crashed thread's frames.
std::optional<std::string> faultingSymbol(const JsonValue& body) {
    const JsonValue* index = member(body, "faultingThread", &JsonValue::is_number_integer);
    const JsonValue* threads = arrayOfObjects(body, "threads");
    if (index == nullptr || threads == nullptr) return std::nullopt;
    const auto thread = index->get<std::int64_t>();
    if (thread < 0 || thread >= static_cast<std::int64_t>(threads->size())) return std::nullopt;
    const JsonValue* frames = arrayOfObjects((*threads)[static_cast<std::size_t>(thread)], "frames");
    if (frames == nullptr) return std::nullopt;
    for (const JsonValue& frame : *frames)
        if (const JsonValue* symbol = member(frame, "symbol", &JsonValue::is_string)) return symbol->get<std::string>();
    return std::nullopt;
}

} // namespace

std::string crashSummary(std::string_view ips) {
    const std::optional<std::string_view> bodyText = afterHeader(ips);
    if (!bodyText) return std::string(fallback);
    const std::optional<JsonValue> body = jsonBody(*bodyText);
    if (!body) return std::string(fallback);

    std::string summary;
    if (const JsonValue* exception = member(*body, "exception", &JsonValue::is_object)) {
        summary = stringMember(*exception, "type");
        if (const JsonValue* signal = member(*exception, "signal", &JsonValue::is_string))
            summary += " (" + signal->get<std::string>() + ")";
    }
    if (const auto symbol = faultingSymbol(*body)) summary += (summary.empty() ? "" : " · ") + *symbol;
    if (summary.empty())
        if (const JsonValue* termination = member(*body, "termination", &JsonValue::is_object))
            summary = stringMember(*termination, "indicator");
    return summary.empty() ? std::string(fallback) : summary;
}

} // namespace cadenzio::ProblemReportSupport
