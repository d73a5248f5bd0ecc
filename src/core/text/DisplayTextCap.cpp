#include "core/text/DisplayTextCap.hpp"

#include "core/text/UnicodeText.hpp"

#include <unicode/uchar.h>

#include <cstdint>

namespace cadenzio {

namespace {

bool isCombiningMark(UChar32 codePoint) { return codePoint >= 0 && (U_GET_GC_MASK(codePoint) & U_GC_M_MASK) != 0; }

/// Appends the character with at most `limit` of the marks after its first code point.
void appendWithMarks(std::string& text, std::string_view character, std::size_t limit) {
    std::size_t marks = 0;
    for (std::size_t at = 0; at < character.size();) {
        UChar32 codePoint;
        const std::size_t next = codePointEnd(character, at, &codePoint);
        const bool leftOut = at > 0 && isCombiningMark(codePoint) && ++marks > limit;
        if (!leftOut) text.append(character.substr(at, next - at));
        at = next;
    }
}

/// True when the cap keeps the text whole for certain, which a look at its code
/// points tells: it has no more bytes than the cap keeps characters or bytes
/// (a character has a byte at least), and no more marks in all than the cap
/// keeps on one character.
bool surelyWithin(std::string_view text, const DisplayTextCap& cap) {
    if (text.size() > cap.bytes || text.size() > cap.characters) return false;
    std::size_t marks = 0;
    for (std::size_t at = 0; at < text.size();) {
        UChar32 codePoint;
        at = codePointEnd(text, at, &codePoint);
        if (isCombiningMark(codePoint) && ++marks > cap.marksPerCharacter) return false;
    }
    return true;
}

} // namespace

std::string cappedForDisplay(std::string_view text, const DisplayTextCap& cap) {
    // Most names: no characters to count.
    if (surelyWithin(text, cap)) return std::string(text);
    // The bytes that may be kept end on a code point; one code point more tells
    // whether the last character they hold ends there.
    std::size_t reach = 0;
    while (reach < text.size()) {
        const std::size_t next = codePointEnd(text, reach);
        if (next > cap.bytes) break;
        reach = next;
    }
    const std::size_t lookedAt = reach < text.size() ? codePointEnd(text, reach) : reach;
    const GraphemeClusters characters = graphemeClusters(text.substr(0, lookedAt));

    std::string shown;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < characters.size() && i < cap.characters; ++i) {
        std::string_view character = characters[i];
        if (kept + character.size() > reach) {
            if (i > 0) break;
            character = character.substr(0, reach);
        }
        appendWithMarks(shown, character, cap.marksPerCharacter);
        kept += character.size();
    }
    if (kept < text.size()) shown += "…";
    return shown;
}

std::string_view readForDisplay(std::string_view text, const DisplayTextCap& cap) {
    // A character is read beyond the bytes: a code point, at most four bytes.
    return text.substr(0, cap.bytes + 5);
}

} // namespace cadenzio
