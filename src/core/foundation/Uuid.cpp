/*
 * Creates, reads, writes and hashes 128-bit identifiers. Reading packs 32 hexadecimal digits into
 * 16 bytes; writing fills a fixed array, which the string form then copies.
 */
#include "core/foundation/Uuid.hpp"

#include "core/foundation/RandomBytes.hpp"
#include "core/foundation/SipHash.hpp"

namespace cadenzio {
namespace {

constexpr bool isHyphenPosition(std::size_t i) { return i == 8 || i == 13 || i == 18 || i == 23; }

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

Uuid Uuid::random() {
    Bytes bytes;
    fillWithRandomBytes(bytes);
    // The high half becomes the version, 4: 0x9C turns into 0x4C.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
    // The top two bits become binary 10, the standard variant: 0xFF turns into 0xBF.
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
    return Uuid(bytes);
}

std::optional<Uuid> Uuid::fromString(std::string_view text) {
    if (text.size() != 36) return std::nullopt;
    Bytes bytes{};
    // Counts digits only, not hyphens, so it runs from 0 to 31 and half of it is the byte index.
    std::size_t nibble = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isHyphenPosition(i)) {
            if (text[i] != '-') return std::nullopt;
            continue;
        }
        const int value = hexValue(text[i]);
        if (value < 0) return std::nullopt;
        // The first digit of a pair fills the high half: "E6" gives 0xE0, then 0xE6.
        bytes[nibble / 2] = static_cast<std::uint8_t>(bytes[nibble / 2] | (nibble % 2 == 0 ? value << 4 : value));
        ++nibble;
    }
    return Uuid(bytes);
}

std::array<char, 36> Uuid::characters() const {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::array<char, 36> text{};
    std::size_t at = 0;
    for (std::size_t i = 0; i < bytes_.size(); ++i) {
        // Hyphens before these bytes land at text positions 8, 13, 18 and 23, where fromString
        // expects them.
        if (i == 4 || i == 6 || i == 8 || i == 10) text[at++] = '-';
        text[at++] = kDigits[bytes_[i] >> 4];
        text[at++] = kDigits[bytes_[i] & 0x0F];
    }
    return text;
}

std::string Uuid::string() const {
    const auto text = characters();
    return std::string(text.data(), text.size());
}

} // namespace cadenzio

std::size_t std::hash<cadenzio::Uuid>::operator()(const cadenzio::Uuid& id) const noexcept {
    // The key changes with each run, so these values must not be stored or compared between
    // processes.
    return cadenzio::sipHash24(cadenzio::SipHashKey::ofThisProcess(), id.bytes());
}
