/*
 * Turns the raw text bytes of tags into UTF-8 strings and tidies the results. The ID3 functions
 * split a field at its terminators and decode each piece by the encoding byte, through the same
 * Latin-1, UTF-16 and UTF-8 decoders that other callers can use directly. Malformed text never
 * raises an error: bad UTF-8 is reread as Latin-1, and a lone UTF-16 surrogate becomes U+FFFD.
 * Joining, genre lookup and the undoing of ID3 unsynchronisation are separate steps that callers
 * apply as needed.
 */
#include "core/tags/TagText.hpp"

#include "core/tags/AudioTagReader.hpp"
#include "core/tags/TagTables.hpp"

#include <algorithm>
#include <optional>

namespace cadenzio {
namespace {

// Does not check its input, so callers must not pass surrogates or values above U+10FFFF. For
// example, U+00E9 takes the two-byte branch and gives C3 A9.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(TagByteView bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::uint8_t lead = bytes[i];
        std::size_t length = 0;
        // Only the second byte has a range that depends on the lead. E0 80 80 fails because E0
        // needs at least A0 there, which rules out overlong forms; ED allows at most 9F, which
        // rules out surrogates.
        std::uint8_t low = 0x80, high = 0xBF;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        if (bytes.size() - i < length) return false;
        if (bytes[i + 1] < low || bytes[i + 1] > high) return false;
        for (std::size_t k = 2; k < length; ++k) {
            if (bytes[i + k] < 0x80 || bytes[i + k] > 0xBF) return false;
        }
        i += length;
    }
    return true;
}

std::size_t unitOf(std::uint8_t encoding) { return encoding == 1 || encoding == 2 ? 2 : 1; }

// The position of the first terminator at or after `from`, at a unit boundary.
std::optional<std::size_t> findTerminator(TagByteView bytes, std::size_t unit, std::size_t from) {
    // Stepping by whole units keeps two zero bytes of neighbouring UTF-16 characters from passing
    // as a terminator: in big-endian 01 00 00 41 the zeros belong to U+0100 and "A".
    for (std::size_t i = from; i + unit <= bytes.size(); i += unit) {
        if (bytes[i] == 0 && (unit == 1 || bytes[i + 1] == 0)) return i;
    }
    return std::nullopt;
}

// Encoding 1 falls back to little-endian when the text has no byte order mark. Values above 3 are
// treated like 3, as UTF-8.
std::string decodeId3(std::uint8_t encoding, TagByteView bytes) {
    switch (encoding) {
    case 0: return TagText::latin1(bytes);
    case 1: return TagText::utf16(bytes, false);
    case 2: return TagText::utf16(bytes, true);
    default: return TagText::utf8(bytes);
    }
}

// Counts the bytes that do not continue a character, so "é" counts as one.
std::size_t characterCount(std::string_view utf8) {
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

} // namespace

std::string TagText::latin1(TagByteView bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (const std::uint8_t b : bytes) appendUtf8(out, b);
    return out;
}

// A byte order mark overrides the bigEndian argument and is not part of the result.
std::string TagText::utf16(TagByteView bytes, bool bigEndian) {
    if (bytes.size() >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) {
        bigEndian = true;
        bytes = bytes.subspan(2);
    } else if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        bigEndian = false;
        bytes = bytes.subspan(2);
    }
    // The division drops an odd last byte.
    const std::size_t units = bytes.size() / 2;
    const auto unitAt = [&](std::size_t k) -> char32_t {
        const std::uint8_t a = bytes[2 * k], b = bytes[2 * k + 1];
        return bigEndian ? char32_t(a << 8 | b) : char32_t(b << 8 | a);
    };
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t k = 0; k < units; ++k) {
        const char32_t u = unitAt(k);
        if (u >= 0xD800 && u <= 0xDBFF && k + 1 < units) {
            const char32_t next = unitAt(k + 1);
            if (next >= 0xDC00 && next <= 0xDFFF) {
                // The pair D83C DFB5 gives 10000 + (3C << 10) + 3B5 = 1F3B5, all in hex.
                appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (next - 0xDC00));
                ++k;
                continue;
            }
        }
        // A high surrogate without its partner consumes one unit only, so the unit after it is
        // still decoded by itself.
        appendUtf8(out, u >= 0xD800 && u <= 0xDFFF ? char32_t{0xFFFD} : u);
    }
    return out;
}

std::string TagText::utf8(TagByteView bytes) {
    // One bad byte makes the whole text Latin-1, not just the part around it.
    if (!isValidUtf8(bytes)) return latin1(bytes);
    return std::string(bytes.begin(), bytes.end());
}

std::string TagText::utf8UpToNul(TagByteView bytes) {
    const auto nul = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
    return utf8(bytes.first(static_cast<std::size_t>(nul - bytes.begin())));
}

// Each terminator closes one text, even an empty one, and text after the last terminator counts
// too: "A", 0, "B" gives two texts, and "A", 0 gives one.
std::vector<std::string> TagText::id3Strings(std::uint8_t encoding, TagByteView bytes) {
    const std::size_t unit = unitOf(encoding);
    std::vector<std::string> texts;
    std::size_t start = 0;
    while (const auto end = findTerminator(bytes, unit, start)) {
        texts.push_back(decodeId3(encoding, bytes.subspan(start, *end - start)));
        start = *end + unit;
    }
    if (start < bytes.size()) {
        TagByteView rest = bytes.subspan(start);
        // Keeps whole two-byte units only.
        if (unit == 2) rest = rest.first(rest.size() & ~std::size_t{1});
        texts.push_back(decodeId3(encoding, rest));
    }
    return texts;
}

TagText::Description TagText::id3Description(std::uint8_t encoding, TagByteView bytes) {
    const std::size_t unit = unitOf(encoding);
    const auto end = findTerminator(bytes, unit, 0);
    // Without a terminator everything is description and the value is empty.
    if (!end) return {decodeId3(encoding, bytes), {}};
    return {decodeId3(encoding, bytes.first(*end)), bytes.subspan(*end + unit)};
}

// Texts that are empty after trimming are left out, so no separator stands without a value on both
// sides.
std::string TagText::joined(const std::vector<std::string>& texts) {
    std::string out;
    for (const std::string& text : texts) {
        const std::string part = AudioTagReader::trimmed(text);
        if (part.empty()) continue;
        if (!out.empty()) out += " / ";
        out += part;
    }
    return out;
}

// "(17)" and "17" give "Rock", "(17)Hard Rock" gives "Hard Rock", and "80" or "(80)" comes back
// unchanged because the table ends at 79.
std::string TagText::genreName(std::string_view text) {
    std::string_view number = text;
    if (characterCount(text) > 2 && text.front() == '(') {
        const std::size_t close = text.find(')');
        if (close == std::string_view::npos) return std::string(text);
        const std::string rest = AudioTagReader::trimmed(text.substr(close + 1));
        if (!rest.empty()) return rest;
        number = text.substr(1, close - 1);
    }
    // The limit of three digits also keeps the sum below from overflowing.
    const bool digits = !number.empty() && number.size() <= 3 &&
                        std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (digits) {
        int value = 0;
        for (const char c : number) value = value * 10 + (c - '0');
        if (value <= 79) return std::string(TagTables::genres()[static_cast<std::size_t>(value)]);
    }
    return std::string(text);
}

TagBytes TagText::removeUnsync(TagByteView bytes) {
    TagBytes out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Looks at the input, not the output, so only one zero goes after each FF: FF 00 00
        // becomes FF 00.
        if (bytes[i] == 0 && i > 0 && bytes[i - 1] == 0xFF) continue;
        out.push_back(bytes[i]);
    }
    return out;
}

} // namespace cadenzio
