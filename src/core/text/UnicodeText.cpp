/*
 * Works on UTF-8 bytes and calls ICU for normalization, case mapping, character properties and
 * cluster boundaries. The functions that scan code points step with U8_NEXT, which moves the index
 * past one code point or ill-formed sequence and reports the latter as a negative value. Counting,
 * cutting and the visibility test share forEachCluster(), which uses one break iterator per
 * thread. The character tests expect a single cluster, as produced by that walk, and most of them
 * look at its first code point. Normalizing and case mapping non-ASCII text go through UTF-16
 * copies.
 */
#include "core/text/UnicodeText.hpp"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>

namespace cadenzio {

std::string nfc(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* normalizer = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) return std::string(text);
    const auto source = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    // Text that is already composed is returned from its own bytes, not from `source`, where
    // fromUTF8 has put U+FFFD in place of ill-formed sequences.
    if (normalizer->isNormalized(source, status) && U_SUCCESS(status)) return std::string(text);
    // ICU functions do nothing when handed a failed status, so an error from the check must be
    // cleared before normalizing.
    status = U_ZERO_ERROR;
    const icu::UnicodeString normalized = normalizer->normalize(source, status);
    if (U_FAILURE(status)) return std::string(text);
    std::string out;
    normalized.toUTF8String(out);
    return out;
}

bool isValidUtf8(std::string_view text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int64_t>(text.size());
    std::int64_t at = 0;
    while (at < length) {
        UChar32 c;
        U8_NEXT(bytes, at, length, c);
        if (c < 0) return false;
    }
    return true;
}

std::string replacingInvalidUtf8(std::string_view text) {
    // Well-formed text needs only this one pass and a copy.
    if (isValidUtf8(text)) return std::string(text);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int64_t>(text.size());
    std::string repaired;
    // A replacement takes three bytes and may stand for a single bad one, so the text can grow:
    // "a", 0xFF, "b" goes from 3 bytes to 5. The spare 8 bytes cover four such cases before the
    // string has to reallocate.
    repaired.reserve(text.size() + 8);
    std::int64_t at = 0;
    while (at < length) {
        const std::int64_t start = at;
        UChar32 c;
        U8_NEXT(bytes, at, length, c);
        if (c < 0)
            repaired.append("\xEF\xBF\xBD");
        else
            repaired.append(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(at - start)));
    }
    return repaired;
}

// `at` must lie below text.size(), because U8_NEXT reads a byte before it compares the index with
// the length.
std::size_t codePointEnd(std::string_view text, std::size_t at, std::int32_t* codePoint) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    auto next = static_cast<std::int64_t>(at);
    UChar32 c;
    U8_NEXT(bytes, next, static_cast<std::int64_t>(text.size()), c);
    if (codePoint) *codePoint = c;
    return static_cast<std::size_t>(next);
}

namespace {

bool isControlCharacter(UChar32 c) {
    // The bidirectional controls need their own test, since their category is format, not control.
    // Other format characters, such as the zero width joiner inside emoji, do not count.
    return c < 0 || u_charType(c) == U_CONTROL_CHAR || u_hasBinaryProperty(c, UCHAR_BIDI_CONTROL);
}

} // namespace

bool hasControlCharacters(std::string_view text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int64_t>(text.size());
    for (std::int64_t at = 0; at < length;) {
        UChar32 c;
        U8_NEXT(bytes, at, length, c);
        if (isControlCharacter(c)) return true;
    }
    return false;
}

std::string withoutControlCharacters(std::string_view text) {
    // Repairing first means no negative code point reaches the loop, so U+FFFD is kept where the
    // bad bytes would have been dropped as a control character.
    const std::string wellFormed = replacingInvalidUtf8(text);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(wellFormed.data());
    const auto length = static_cast<std::int64_t>(wellFormed.size());
    std::string kept;
    kept.reserve(wellFormed.size());
    for (std::int64_t at = 0; at < length;) {
        const std::int64_t start = at;
        UChar32 c;
        U8_NEXT(bytes, at, length, c);
        // A carriage return is not excepted, so "a\r\nb" becomes "a\nb".
        if (c == '\n' || c == '\t' || !isControlCharacter(c))
            kept.append(wellFormed, static_cast<std::size_t>(start), static_cast<std::size_t>(at - start));
    }
    return kept;
}

bool canonicallyEqual(std::string_view a, std::string_view b) {
    // Equal bytes need no normalization. Otherwise "é" as one code point (2 bytes) and as "e" with
    // U+0301 (3 bytes) meet in the same composed form.
    if (a == b) return true;
    return nfc(a) == nfc(b);
}

namespace {

/// This thread's character break iterator, made on first use; null when ICU cannot make one.
icu::BreakIterator* characterIterator() {
    // A break iterator holds its text and position, so threads cannot share one. Within a thread
    // it serves one walk at a time: a `visit` callback that started another walk over non-ASCII
    // text would rebind it under the outer loop. A failed creation is remembered as null and not
    // retried.
    thread_local const std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status)) made.reset();
        return made;
    }();
    return iterator.get();
}

bool isAscii(char c) { return static_cast<unsigned char>(c) < 0x80; }

/// The first code point of a non-empty text.
UChar32 firstCodePoint(std::string_view text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    std::int64_t at = 0;
    UChar32 c;
    U8_NEXT(bytes, at, static_cast<std::int64_t>(text.size()), c);
    return c;
}

/// Calls `visit(begin, end)` for every user-perceived character of the text. Two
/// ASCII characters in a row always have a boundary between them unless they are
/// "\r\n", so ICU is asked only where a non-ASCII byte follows.
template <class Visit>
void forEachCluster(std::string_view text, Visit&& visit) {
    const std::size_t size = text.size();
    UText utext = UTEXT_INITIALIZER;
    icu::BreakIterator* iterator = nullptr;
    bool iteratorTried = false;
    for (std::size_t at = 0; at < size;) {
        std::size_t next;
        // In "ae" followed by U+0301, "a" is cut here because "e" is ASCII, but "e" has a
        // non-ASCII byte after it and goes to ICU, since the accent belongs to it.
        if (isAscii(text[at]) && (at + 1 == size || isAscii(text[at + 1]))) {
            next = at + (text[at] == '\r' && at + 1 < size && text[at + 1] == '\n' ? 2 : 1);
        } else {
            // The text is opened and bound at the first place that needs ICU and at most once per
            // walk, so pure ASCII text never touches the iterator.
            if (!iteratorTried) {
                iteratorTried = true;
                UErrorCode status = U_ZERO_ERROR;
                if (size <= static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) {
                    utext_openUTF8(&utext, text.data(), static_cast<std::int64_t>(size), &status);
                    iterator = characterIterator();
                    if (iterator && U_SUCCESS(status)) iterator->setText(&utext, status);
                    if (U_FAILURE(status)) iterator = nullptr;
                }
            }
            // following() gives the first boundary after the offset: with "ae" and U+0301 (4
            // bytes), asking at 1 yields 4, so the accent stays with its letter.
            const int32_t boundary = iterator ? iterator->following(static_cast<int32_t>(at)) : -1;
            next = boundary > static_cast<int32_t>(at) ? static_cast<std::size_t>(boundary) : codePointEnd(text, at);
        }
        visit(at, next);
        at = next;
    }
    if (iteratorTried) utext_close(&utext);
}

enum class CaseMapping { lower, upper };

/// The text in lower or upper case by the mapping of no particular language, in
/// Normalization Form C; ASCII texts without asking ICU.
std::string caseMapped(std::string_view text, CaseMapping mapping) {
    const bool upper = mapping == CaseMapping::upper;
    // ASCII is already in Form C and maps byte for byte, so it can skip the conversion. An empty
    // text also passes this test and comes back empty.
    if (std::all_of(text.begin(), text.end(), isAscii)) {
        std::string mapped(text);
        for (char& c : mapped) {
            if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            if (!upper && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        }
        return mapped;
    }
    icu::UnicodeString source =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    if (upper)
        source.toUpper(icu::Locale::getRoot());
    else
        source.toLower(icu::Locale::getRoot());
    std::string mapped;
    source.toUTF8String(mapped);
    // Mapping can leave letters that now compose: "J" with U+030C has no single capital code
    // point, but its lower case "j" with U+030C composes to U+01F0.
    return nfc(mapped);
}

} // namespace

std::size_t graphemeCount(std::string_view text) {
    std::size_t count = 0;
    forEachCluster(text, [&](std::size_t, std::size_t) { ++count; });
    return count;
}

GraphemeClusters graphemeClusters(std::string_view text) {
    // The ends are stored in 32 bits, and the last one equals the size of the text.
    if (text.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("a text of 4 GiB or more is not cut into characters");
    // At most one character a byte: one allocation, never more than four bytes a byte.
    std::vector<std::uint32_t> ends;
    ends.reserve(text.size());
    forEachCluster(text, [&](std::size_t, std::size_t end) { ends.push_back(static_cast<std::uint32_t>(end)); });
    return GraphemeClusters(text, std::move(ends));
}

bool isBlankCharacter(std::string_view character) {
    // The tab is named here because its category is control, which the space separator test at the
    // end would miss.
    if (character == " " || character == "\t") return true;
    if (character.empty() || isAscii(character[0])) return false;
    // A space that carries a combining mark is more than one code point and therefore not blank.
    if (codePointEnd(character, 0) != character.size()) return false;
    return u_charType(firstCodePoint(character)) == U_SPACE_SEPARATOR;
}

bool isNumberCharacter(std::string_view character) {
    if (character.empty()) return false;
    if (isAscii(character[0])) return character[0] >= '0' && character[0] <= '9';
    // Wider than digits: a character such as "五" has a numeric type as well.
    return u_getIntPropertyValue(firstCodePoint(character), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

bool isLetterCharacter(std::string_view character) {
    if (character.empty()) return false;
    // Deciding on the first byte is enough even for a decomposed "é", which starts with a plain
    // "e".
    if (isAscii(character[0])) {
        const char c = character[0];
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    }
    return u_hasBinaryProperty(firstCodePoint(character), UCHAR_ALPHABETIC);
}

bool isWhiteSpaceCharacter(std::string_view character) {
    // This is one character but two code points, so the single code point test below would turn it
    // away.
    if (character == "\r\n") return true;
    if (character.empty() || codePointEnd(character, 0) != character.size()) return false;
    return u_isUWhiteSpace(firstCodePoint(character));
}

bool hasVisibleCharacters(std::string_view text) {
    bool visible = false;
    forEachCluster(text, [&](std::size_t begin, std::size_t end) {
        // Once a visible character is found the test is skipped, though the walk still runs to the
        // end. An empty text gives false.
        visible = visible || !isWhiteSpaceCharacter(text.substr(begin, end - begin));
    });
    return visible;
}

std::string lowercased(std::string_view text) { return caseMapped(text, CaseMapping::lower); }

std::string uppercased(std::string_view text) { return caseMapped(text, CaseMapping::upper); }

std::string caseAndDiacriticFolded(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* decomposition = icu::Normalizer2::getNFDInstance(status);
    if (U_FAILURE(status)) return std::string(text);
    const auto source = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    // Canonical caseless form: decomposed, folded, decomposed again (folding can
    // bring back letters that decompose, such as "İ" into "i" and a dot above).
    icu::UnicodeString folded = decomposition->normalize(source, status);
    folded.foldCase(U_FOLD_CASE_DEFAULT);
    folded = decomposition->normalize(folded, status);
    // One check covers both normalizations, because the second does nothing if the first has
    // already failed.
    if (U_FAILURE(status)) return std::string(text);
    icu::UnicodeString bare;
    for (int32_t at = 0; at < folded.length();) {
        const UChar32 c = folded.char32At(at);
        // "Ž" arrives here as "z" and U+030C, and only the "z" is kept. Spacing combining marks
        // have another category and stay.
        if (u_charType(c) != U_NON_SPACING_MARK) bare.append(c);
        // Code points above U+FFFF take two UTF-16 units, so the index moves by one or two.
        at += U16_LENGTH(c);
    }
    std::string out;
    bare.toUTF8String(out);
    return out;
}

} // namespace cadenzio
