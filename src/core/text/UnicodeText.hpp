// Unicode services on UTF-8 texts: canonical equivalence (two texts that differ
// only in how accented letters are composed count as the same text), user-perceived
// characters (extended grapheme clusters), the character classes that text
// parsers test them against, and the folding that makes searches blind to case
// and accents.
#pragma once

#include "core/text/GraphemeClusters.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cadenzio {

/// The text in Normalization Form C. Invalid UTF-8 comes back unchanged.
std::string nfc(std::string_view text);

/// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or
/// code points above U+10FFFF).
bool isValidUtf8(std::string_view text);

/// The end of the code point that starts at byte `at` of the text (an ill-formed
/// sequence counts as one); `codePoint`, when given, gets it (negative when ill-formed).
std::size_t codePointEnd(std::string_view text, std::size_t at, std::int32_t* codePoint = nullptr);

/// The text with each ill-formed UTF-8 sequence (each maximal ill-formed subpart,
/// as Unicode recommends) replaced by U+FFFD; well-formed text comes back unchanged.
std::string replacingInvalidUtf8(std::string_view text);

/// True when the text has a character that is invisible yet changes how it reads: a
/// control character (C0, DEL or C1) or a bidirectional formatting character
/// (U+202E RIGHT-TO-LEFT OVERRIDE and its kind). Ill-formed UTF-8 counts as one.
bool hasControlCharacters(std::string_view text);

/// The text without the characters `hasControlCharacters` finds, except line feeds
/// and tabs; ill-formed sequences become U+FFFD.
std::string withoutControlCharacters(std::string_view text);

/// True when both texts are the same after canonical normalization.
bool canonicallyEqual(std::string_view a, std::string_view b);

/// The number of user-perceived characters (extended grapheme clusters): "é"
/// counts one whether it is one code point or a letter and a combining accent.
std::size_t graphemeCount(std::string_view text);

/// The user-perceived characters of the text, in order, read as views into it;
/// "\r\n" is one character. Ill-formed UTF-8 never fails; the pieces always cover
/// the text byte for byte. Linear in the length of the text, four bytes a
/// character; safe from any thread. Throws std::length_error for a text of 4 GiB
/// or more.
GraphemeClusters graphemeClusters(std::string_view text);

/// The text that a run of consecutive characters of one text covers.
inline std::string_view joinedCharacters(CharacterSpan characters) { return characters.text(); }

/// A blank: a character made of one tab or one space separator (U+0020, U+00A0,
/// U+2000…U+200A, U+3000, …); line breaks are not blanks.
bool isBlankCharacter(std::string_view character);

/// True when the character's first code point has a Unicode numeric type: the
/// decimal digits of every script, and other numbers such as "½" or "Ⅻ".
bool isNumberCharacter(std::string_view character);

/// True when the character's first code point is alphabetic.
bool isLetterCharacter(std::string_view character);

/// True when the character is white space in Unicode's sense: a blank or a line
/// break ("\n", "\r\n", U+2028, …).
bool isWhiteSpaceCharacter(std::string_view character);

/// True when the text has a character that is not white space.
bool hasVisibleCharacters(std::string_view text);

/// The text in lower case by the full Unicode mapping of no particular language,
/// in Normalization Form C, so that lower-cased texts compare by canonical equivalence.
std::string lowercased(std::string_view text);

/// The text in upper case by the full Unicode mapping of no particular language
/// ("ß" gives "SS"), in Normalization Form C.
std::string uppercased(std::string_view text);

/// The text with capital and small letters, and letters with and without
/// diacritics, made the same, independent of any locale: canonically decomposed,
/// case folded and stripped of nonspacing marks ("Přehrávání" gives "prehravani").
/// Two texts that differ only in case and accents fold to the same bytes.
std::string caseAndDiacriticFolded(std::string_view text);

} // namespace cadenzio
