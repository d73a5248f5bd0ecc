/*
 * Splits a version text at its dots into numbers and orders versions by them. The text is kept as
 * given, so two versions can be equal and still print differently.
 */
#include "app/updates/UpdateVersion.hpp"

#include <algorithm>
#include <charconv>

namespace cadenzio {
namespace {

constexpr std::size_t maxNumbers = 8;
// Nine digits reach at most 999,999,999, which fits 32 bits, so from_chars cannot overflow and its
// result needs no check.
constexpr std::size_t maxDigits = 9;

} // namespace

std::optional<UpdateVersion> UpdateVersion::parse(std::string_view text) {
    std::vector<std::uint32_t> numbers;
    std::size_t start = 0;
    while (true) {
        // With no dot left, the end of the text ends the last number. "1." leaves start at 2, the
        // text's size, so the next piece is empty and the text is refused.
        const std::size_t dot = std::min(text.find('.', start), text.size());
        const std::string_view digits = text.substr(start, dot - start);
        if (digits.empty() || digits.size() > maxDigits || numbers.size() == maxNumbers) return std::nullopt;
        if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            return std::nullopt;
        }
        std::uint32_t number = 0;
        std::from_chars(digits.data(), digits.data() + digits.size(), number);
        numbers.push_back(number);
        if (dot == text.size()) break;
        start = dot + 1;
    }
    return UpdateVersion(std::string(text), std::move(numbers));
}

std::strong_ordering UpdateVersion::operator<=>(const UpdateVersion& other) const {
    const std::size_t count = std::max(numbers_.size(), other.numbers_.size());
    for (std::size_t index = 0; index < count; ++index) {
        const std::uint32_t mine = index < numbers_.size() ? numbers_[index] : 0;
        const std::uint32_t theirs = index < other.numbers_.size() ? other.numbers_[index] : 0;
        if (mine != theirs) return mine <=> theirs;
    }
    return std::strong_ordering::equal;
}

} // namespace cadenzio
