#include "audio/midi/MIDIUniqueID.hpp"

#include <bit>
#include <charconv>

namespace cadenzio::MIDIUniqueID {

std::int32_t forPortName(std::string_view portName) {
    std::uint32_t hash = 2166136261u;
    for (const char c : portName) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return std::bit_cast<std::int32_t>(hash);
}

std::string text(std::int32_t uniqueID) {
    char digits[12];
    const auto result = std::to_chars(digits, digits + sizeof digits, uniqueID);
    return std::string(digits, result.ptr);
}

} // namespace cadenzio::MIDIUniqueID
