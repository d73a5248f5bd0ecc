// Character-level helpers shared by the lyrics parser and the chord-sheet
// converter: line cutting, trimming of blanks and word cutting over texts already
// cut into user-perceived characters.
#pragma once

#include "core/text/UnicodeText.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace cadenzio::LyricsCharacters {

using Characters = CharacterSpan;

/// The text with every "\r\n" pair made one "\n" (a lone "\r" stays).
std::string withLineFeeds(std::string_view text);

/// The text cut at every "\n", empty lines kept: n line feeds give n + 1 lines.
std::vector<std::string_view> lines(std::string_view text);

/// The characters without the blanks at both ends.
Characters trimmed(Characters characters);

bool beginsWith(Characters characters, std::string_view character);
bool endsWith(Characters characters, std::string_view character);
std::size_t countOf(Characters characters, std::string_view character);

/// The runs of characters between space characters (U+0020); several spaces in a
/// row make one gap, so no run is empty.
std::vector<Characters> wordsBetweenSpaces(Characters characters);

/// True when every character is a number character (and there is at least one).
bool allNumbers(Characters characters);

inline std::string textOf(Characters characters) { return std::string(joinedCharacters(characters)); }

} // namespace cadenzio::LyricsCharacters
