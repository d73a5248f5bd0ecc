// Unicode services on UTF-8 texts: canonical equivalence (two texts that differ
// only in how accented letters are composed count as the same text) and the
// count of user-perceived characters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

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

} // namespace cadenzio
