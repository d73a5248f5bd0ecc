// A quick look at the structure of a JSON text without parsing it: its brackets
// that lie outside strings, in text order.
#pragma once

#include <cstddef>
#include <string_view>

namespace cadenzio {

/// Calls `visit(at, opens)` for every "[" or "{" (opens true) and "]" or "}"
/// (opens false) from byte `from` on that lies outside a string, until `visit`
/// returns false. Escaped characters inside strings are passed over; malformed
/// text is walked all the same.
template <class Visit>
void walkJsonBrackets(std::string_view text, std::size_t from, Visit&& visit) {
    bool inString = false;
    for (std::size_t at = from; at < text.size(); ++at) {
        const char c = text[at];
        if (inString) {
            if (c == '\\')
                ++at;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{' || c == ']' || c == '}') {
            if (!visit(at, c == '[' || c == '{')) return;
        }
    }
}

} // namespace cadenzio
