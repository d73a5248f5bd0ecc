/*
 * Converts a chord sheet in two passes. The first cuts the text into lines and tries to read each
 * as chords; the second walks the lines in order and needs those results, because what happens to
 * a chord line depends on the line after it. A chord line is merged into a following lyric line,
 * or else written alone in brackets, while a line without chords goes through the heading rules.
 * Columns are counted in user-perceived characters, not bytes, so accented lyrics keep their
 * chords in place.
 */
#include "core/lyrics/ChordSheetConverter.hpp"

#include "core/lyrics/ChordSymbol.hpp"
#include "core/lyrics/LyricsCharacters.hpp"

#include <algorithm>
#include <array>

namespace cadenzio::ChordSheetConverter {
namespace {

using namespace LyricsCharacters;

/// Characters of bar lines and repeat signs ("|", "||", "|:", ":|", "/", "-", "...").
constexpr std::array<std::string_view, 6> kSeparatorCharacters = {"|", "-", "/", "\\", ".", ":"};

/// First words of a section heading, lower case, in English and Czech.
constexpr std::array<std::string_view, 23> kSectionWords = {
    "verse",     "chorus",  "bridge",       "intro",   "outro",   "solo",  "interlude", "pre-chorus",
    "prechorus", "refrain", "instrumental", "refrén",  "refren",  "sloka", "mezihra",   "předehra",
    "predehra",  "dohra",   "sólo",         "přechod", "prechod", "závěr", "zaver",
};

/// The longest heading that the trailing-colon rule accepts, in characters.
constexpr std::size_t kMaxColonHeadingLength = 30;

bool isSeparatorCharacter(std::string_view character) {
    return std::find(kSeparatorCharacters.begin(), kSeparatorCharacters.end(), character) != kSeparatorCharacters.end();
}

/// A bar line or repeat sign, or a repeat count such as "x2" or "X4".
bool isSeparator(Characters word) {
    // all_of accepts an empty range, so the empty word is ruled out first.
    if (!word.empty() && std::all_of(word.begin(), word.end(), isSeparatorCharacter)) return true;
    return word.size() > 1 && (word[0] == "x" || word[0] == "X") && allNumbers(word.subspan(1));
}

bool isSectionWord(std::string_view lowerWord) {
    return std::find(kSectionWords.begin(), kSectionWords.end(), lowerWord) != kSectionWords.end();
}

Characters withoutColonsAtEnds(Characters characters) {
    std::size_t begin = 0, end = characters.size();
    while (begin < end && characters[begin] == ":") ++begin;
    while (end > begin && characters[end - 1] == ":") --end;
    return characters.subspan(begin, end - begin);
}

// The length of at least 2 keeps front() and back() valid and lets inner() subtract 2 without
// wrapping around.
bool isEnclosedIn(Characters characters, std::string_view open, std::string_view close) {
    return characters.size() >= 2 && characters.front() == open && characters.back() == close;
}

Characters inner(Characters characters) { return characters.subspan(1, characters.size() - 2); }

/// Whether a trimmed line is a section heading.
bool isHeading(Characters line) {
    if (isEnclosedIn(line, "{", "}")) return true;
    // A bracketed chord such as "[Am]" is no heading, and more than one "[" means several brackets
    // on the line, not one title around it.
    if (isEnclosedIn(line, "[", "]") && !ChordSymbol::parseCharacters(inner(line)) && countOf(line, "[") == 1)
        return true;

    // Accepts "Verse 2:" or "Chorus x 2": a known word in any case, then at most two words that
    // are numbers or a lone "x". "Verse of love" fails at "of".
    const std::vector<Characters> words = wordsBetweenSpaces(withoutColonsAtEnds(line));
    if (!words.empty() && words.size() <= 3 && isSectionWord(lowercased(joinedCharacters(words[0]))) &&
        std::all_of(words.begin() + 1, words.end(), [](Characters word) {
            return allNumbers(word) || (word.size() == 1 && (word[0] == "x" || word[0] == "X"));
        }))
        return true;

    return endsWith(line, ":") && wordsBetweenSpaces(line).size() <= 3 && line.size() <= kMaxColonHeadingLength;
}

/// A heading line rewritten in braces; any other line exactly as written.
std::string convertHeading(std::string_view written, Characters characters) {
    const Characters line = trimmed(characters);
    // The written text is returned here, not the trimmed line, so that indentation survives.
    if (line.empty() || !isHeading(line) || isEnclosedIn(line, "{", "}")) return std::string(written);
    // Brackets come off before colons, so "[Verse 1:]" gives "{Verse 1}".
    const Characters title = trimmed(withoutColonsAtEnds(isEnclosedIn(line, "[", "]") ? inner(line) : line));
    return "{" + textOf(title) + "}";
}

// Cuts the line at blanks and gives up at the first word that is neither chord nor separator, so
// one lyric word makes the whole line a lyric. "Am  | G" gives Am at column 0 and G at column 6;
// the bar is skipped. A line of separators alone has no chord and gives none.
std::optional<std::vector<ChordToken>> chordTokensOf(Characters line) {
    if (trimmed(line).empty()) return std::nullopt;
    std::vector<ChordToken> tokens;
    std::size_t start = 0;
    // Runs one step past the last character so that a word touching the end of the line is also
    // taken.
    for (std::size_t at = 0; at <= line.size(); ++at) {
        if (at < line.size() && !isBlankCharacter(line[at])) continue;
        if (at > start) {
            const Characters word = line.subspan(start, at - start);
            if (ChordSymbol::parseCharacters(word))
                tokens.push_back({textOf(word), static_cast<std::int64_t>(start)});
            else if (!isSeparator(word))
                return std::nullopt;
        }
        start = at + 1;
    }
    if (tokens.empty()) return std::nullopt;
    return tokens;
}

/// The lyric line with each chord inserted as "[chord]" before the character at its
/// column, padded with spaces where a chord stands beyond the end of the line.
std::string merge(const std::vector<ChordToken>& chords, Characters lyric) {
    std::string out;
    std::size_t at = 0;                      // characters of the lyric line written so far, padding included
    for (const ChordToken& token : chords) { // in line order: ascending, distinct columns
        const auto column = static_cast<std::size_t>(token.column);
        // Chords at columns 0 and 6 over "Hello world" give "[Am]Hello [G]world". Over "Hello", a
        // chord at column 8 first writes the five letters, then three spaces. The brackets are not
        // counted in `at`, which stays a column of the lyric line.
        if (at < lyric.size()) {
            const std::size_t upTo = std::min(column, lyric.size());
            out += joinedCharacters(lyric.subspan(at, upTo - at));
            at = upTo;
        }
        if (at < column) {
            out.append(column - at, ' ');
            at = column;
        }
        out += "[" + token.chord + "]";
    }
    if (at < lyric.size()) out += joinedCharacters(lyric.subspan(at));
    return out;
}

std::string chordsAlone(const std::vector<ChordToken>& chords) {
    std::string out;
    for (const ChordToken& token : chords) {
        if (!out.empty()) out += ' ';
        out += "[" + token.chord + "]";
    }
    return out;
}

// One input line with its reading as chords; `text` is a view into the normalized text, which must
// outlive it.
struct SheetLine {
    std::string_view text;
    GraphemeClusters characters;
    std::optional<std::vector<ChordToken>> chords;
};

} // namespace

// The tokens hold their own copies of the chord names, so they outlive the characters cut here.
std::optional<std::vector<ChordToken>> chordTokens(std::string_view line) {
    return chordTokensOf(graphemeClusters(line));
}

std::string convert(std::string_view text) {
    const std::string normalized = withLineFeeds(text);
    std::vector<SheetLine> sheet;
    for (const std::string_view line : lines(normalized)) {
        SheetLine& added = sheet.emplace_back(SheetLine{line, graphemeClusters(line), std::nullopt});
        added.chords = chordTokensOf(added.characters);
    }

    std::string out;
    for (std::size_t at = 0; at < sheet.size(); ++at) {
        // The break goes before each output line but the first, so a merged pair takes up one line
        // and no extra break ends the text.
        if (at > 0) out += '\n';
        const SheetLine& line = sheet[at];
        if (!line.chords) {
            out += convertHeading(line.text, line.characters);
            continue;
        }
        if (at + 1 < sheet.size()) {
            const SheetLine& next = sheet[at + 1];
            const Characters nextTrimmed = trimmed(next.characters);
            // A chord line above a blank line, another chord line or a heading has no lyric to
            // join and is written alone. The test for a heading uses the trimmed line, but the
            // merge takes the untrimmed one, since its leading spaces count as columns.
            if (!nextTrimmed.empty() && !next.chords && !isHeading(nextTrimmed)) {
                out += merge(*line.chords, next.characters);
                // Skips the lyric line, which the merge has already written.
                ++at;
                continue;
            }
        }
        out += chordsAlone(*line.chords);
    }
    return out;
}

} // namespace cadenzio::ChordSheetConverter
