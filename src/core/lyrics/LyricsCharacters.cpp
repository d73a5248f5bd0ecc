/*
 * Implements the cutting and testing of text that the lyrics code builds on. The functions that
 * cut lines, trim or find words return views, so the text or characters they are given must
 * outlive the results.
 */
#include "core/lyrics/LyricsCharacters.hpp"

#include <algorithm>

namespace cadenzio::LyricsCharacters {

std::string withLineFeeds(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        // Drops the "\r"; the next pass copies the "\n".
        if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') continue;
        out += text[at];
    }
    return out;
}

std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> cut;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n', start)) {
        cut.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    // The rest after the last "\n" is a line even when empty, so "a\n" gives "a" and "".
    cut.push_back(text.substr(start));
    return cut;
}

// With blanks alone, the first loop reaches the end and the result is empty.
Characters trimmed(Characters characters) {
    std::size_t begin = 0, end = characters.size();
    while (begin < end && isBlankCharacter(characters[begin])) ++begin;
    while (end > begin && isBlankCharacter(characters[end - 1])) --end;
    return characters.subspan(begin, end - begin);
}

bool beginsWith(Characters characters, std::string_view character) {
    return !characters.empty() && characters.front() == character;
}

bool endsWith(Characters characters, std::string_view character) {
    return !characters.empty() && characters.back() == character;
}

std::size_t countOf(Characters characters, std::string_view character) {
    return static_cast<std::size_t>(std::count(characters.begin(), characters.end(), character));
}

std::vector<Characters> wordsBetweenSpaces(Characters characters) {
    std::vector<Characters> words;
    std::size_t start = 0;
    // The extra step at the end closes a last word that no space follows. Tabs do not separate
    // words here.
    for (std::size_t at = 0; at <= characters.size(); ++at) {
        if (at < characters.size() && characters[at] != " ") continue;
        if (at > start) words.push_back(characters.subspan(start, at - start));
        start = at + 1;
    }
    return words;
}

bool allNumbers(Characters characters) {
    // all_of is true for an empty range, hence the separate check.
    return !characters.empty() && std::all_of(characters.begin(), characters.end(), isNumberCharacter);
}

} // namespace cadenzio::LyricsCharacters
