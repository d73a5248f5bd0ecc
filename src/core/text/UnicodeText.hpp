// Unicode services on UTF-8 texts: canonical equivalence (two texts that differ
// only in how accented letters are composed count as the same text), user-perceived
// characters, and the folding that makes searches blind to case and accents.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace cadenzio {

/// The text in Normalization Form C. Invalid UTF-8 comes back unchanged.
std::string nfc(std::string_view text);

/// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or
/// code points above U+10FFFF).
bool isValidUtf8(std::string_view text);

/// True when both texts are the same after canonical normalization.
bool canonicallyEqual(std::string_view a, std::string_view b);

/// The number of user-perceived characters (extended grapheme clusters): "é"
/// counts one whether it is one code point or a letter and a combining accent.
std::size_t graphemeCount(std::string_view text);

/// The user-perceived characters (extended grapheme clusters) of the text in
/// order, as views into it: "e" followed by a combining accent is one character.
/// Ill-formed UTF-8 never fails; the pieces always cover the text byte for byte.
std::vector<std::string_view> graphemeClusters(std::string_view text);

/// The text with capital and small letters, and letters with and without
/// diacritics, made the same, independent of any locale: canonically decomposed,
/// case folded and stripped of nonspacing marks ("Přehrávání" gives "prehravani").
/// Two texts that differ only in case and accents fold to the same bytes.
std::string caseAndDiacriticFolded(std::string_view text);

} // namespace cadenzio
