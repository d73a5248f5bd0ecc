/*
 * Hashes a port name to a 32-bit ID and converts IDs to and from decimal text. Whatever text
 * writes, parse reads back as the same number. Parse accepts a little more, such as a leading plus
 * sign, but rejects leftover characters.
 */
#include "audio/midi/MIDIUniqueID.hpp"

#include <bit>
#include <charconv>
#include <cstdint>
#include <limits>

namespace cadenzio::MIDIUniqueID {

std::int32_t forPortName(std::string_view portName) {
    std::uint32_t hash = 2166136261u;
    for (const char c : portName) {
        // Without the cast, a byte from 0x80 up would be sign-extended where char is signed and
        // change the hash.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return std::bit_cast<std::int32_t>(hash);
}

std::string text(std::int32_t uniqueID) {
    // The longest text, "-2147483648", has 11 characters.
    char digits[12];
    const auto result = std::to_chars(digits, digits + sizeof digits, uniqueID);
    return std::string(digits, result.ptr);
}

std::optional<std::int32_t> parse(std::optional<std::string_view> text) {
    if (!text || text->empty()) return std::nullopt;
    std::string_view digits = *text;
    const bool negative = digits.front() == '-';
    if (digits.front() == '+' || negative) digits.remove_prefix(1);
    // from_chars takes a minus sign itself, so "--5" would otherwise be read as 5.
    if (digits.empty() || digits.front() == '-' || digits.front() == '+') return std::nullopt;
    // 64 bits wide, because the magnitude of -2147483648 does not fit in 32 signed bits.
    std::int64_t magnitude = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

} // namespace cadenzio::MIDIUniqueID
