/*
 * Finds which button a key picks, returning its index in choices, or nothing when no button
 * answers to that key.
 */
#include "app/model/OrvoQuestion.hpp"

namespace cadenzio {
namespace {

// Only ASCII letters change, whatever the locale; bytes of multi-byte UTF-8 characters pass
// through and must match exactly.
char lowered(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameKey(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowered(a[i]) != lowered(b[i])) return false;
    return true;
}

} // namespace

std::optional<std::size_t> OrvoQuestion::choiceForReturn() const {
    // Return belongs to the first button alone: when that one cancels or has a shortcut, the next
    // button does not inherit the key.
    if (choices.empty() || choices.front().role == Choice::Role::cancel || choices.front().commandKey)
        return std::nullopt;
    return 0;
}

std::optional<std::size_t> OrvoQuestion::choiceForEscape() const {
    for (std::size_t i = 0; i < choices.size(); ++i)
        if (choices[i].role == Choice::Role::cancel && !choices[i].commandKey) return i;
    return std::nullopt;
}

std::optional<std::size_t> OrvoQuestion::choiceForControlKey(std::string_view key) const {
    for (std::size_t i = 0; i < choices.size(); ++i)
        if (choices[i].commandKey && sameKey(*choices[i].commandKey, key)) return i;
    return std::nullopt;
}

} // namespace cadenzio
