/*
 * Checks the conversion of sheets with chords written above the words into lyrics with bracketed
 * chords inside the text, and of section titles into braces. Most cases compare whole strings
 * through `convert`. The recognition of a chord line, `chordTokens`, is also tested alone; it
 * gives nullopt for a line that is not one.
 */
#include "core/lyrics/ChordSheetConverter.hpp"

#include <gtest/gtest.h>

#include <string>

namespace cadenzio {
namespace {

using ChordSheetConverter::ChordToken;
using ChordSheetConverter::chordTokens;
using ChordSheetConverter::convert;

TEST(ChordSheetConverter, MergesChordLinesAndRewritesHeadings) {
    // A chord goes in before the character at its own column: G at column 8 lands before the "r"
    // of "Hello world". Lyrics that end earlier are padded with blanks, so "Hi" grows to four
    // columns before [Am].
    const struct {
        std::string input;
        std::string output;
    } cases[] = {
        {"C       G\nHello world", "[C]Hello wo[G]rld"},
        {"    Am\nHi", "Hi  [Am]"},
        {"| C | G |\nla la la", "la[C] la [G]la"},
        {"C  G  x2\none two", "[C]one[G] two"},
        {"C G\n\nnext", "[C] [G]\n\nnext"},
        {"Am\nChorus:", "[Am]\n{Chorus}"},
        {"Am\n{Chorus}", "[Am]\n{Chorus}"},
        {"Chorus:", "{Chorus}"},
        {"[Verse 1]", "{Verse 1}"},
        {"Sloka 2", "{Sloka 2}"},
        {"Chorus x 2", "{Chorus x 2}"},
        {"Chorus x2", "Chorus x2"},
        {"Guitar solo:", "{Guitar solo}"},
        {"{Bridge}", "{Bridge}"},
        {"[Am]", "[Am]"},
        {"Intro: Am G", "Intro: Am G"},
        {"C\n Hello", "[C] Hello"},
        {"G  D", "[G] [D]"},
        {"C\nG\nla", "[C]\n[G]la"},
        {"| | |", "| | |"},
        {"  Refrén:  ", "{Refrén}"},
        {"P\u0159edehra", "{P\u0159edehra}"},
        {"Pr\u030Cedehra 2", "{Pr\u030Cedehra 2}"}, // the same word with a combining caron
        {"[]", "{}"},
        {"Hm  Fis\nx", "Hm  Fis\nx"}, // "Fis" is no chord, so the line is lyrics
    };
    for (const auto& c : cases) EXPECT_EQ(convert(c.input), c.output) << c.input;
}

TEST(ChordSheetConverter, LineEndingsBecomeLineFeeds) {
    EXPECT_EQ(convert("Verse:\r\nC   G\r\nsing along\r\n"), "{Verse}\n[C]sing[G] along\n");
    // Only the pair of carriage return and line feed is a line break; a lone carriage return stays
    // in the text.
    EXPECT_EQ(convert("a\rb"), "a\rb");
}

TEST(ChordSheetConverter, ColumnsCountUserPerceivedCharacters) {
    // "Dvořák" with a decomposed ř is still six characters; a tab is one column.
    EXPECT_EQ(convert("    G\nDvor\u030C\u00E1k"), "Dvor\u030C[G]\u00E1k");
    // The tab fills column 0, so Am belongs to column 1, after the inverted question mark.
    EXPECT_EQ(convert("\tAm\n\u00BFQu\u00E9?"), "\u00BF[Am]Qu\u00E9?");
    // Three code points joined into one emoji take column 0 and the blank takes column 1, so C at
    // column 2 precedes "la".
    EXPECT_EQ(convert("  C\n\U0001F469\u200D\U0001F4BB la"), "\U0001F469\u200D\U0001F4BB [C]la");
}

TEST(ChordSheetConverter, ColonHeadingsAreLimitedToThirtyCharacters) {
    const std::string thirty = "Abcdefghijklm nopqrstuvwxyz 1:"; // 30 characters, three words
    const std::string thirtyOne = "Abcdefghijklm nopqrstuvwxyz 12:";
    EXPECT_EQ(convert(thirty), "{Abcdefghijklm nopqrstuvwxyz 1}");
    // Only 19 characters long, so it is the fourth word that keeps this line from being a heading.
    EXPECT_EQ(convert("One two three four:"), "One two three four:");
    EXPECT_EQ(convert(thirtyOne), thirtyOne);
    // A section word makes a heading whatever the length.
    EXPECT_EQ(convert("Chorus 1234567890123456789012345:"), "{Chorus 1234567890123456789012345}");
}

TEST(ChordSheetConverter, ChordTokensKeepWordsAndColumns) {
    // Bar lines, repeat signs and the repeat count yield no token but still occupy columns, which
    // is why D/F# is at 10.
    EXPECT_EQ(chordTokens("  Am   |: D/F#  :| x3"), (std::vector<ChordToken>{{"Am", 2}, {"D/F#", 10}}));
    // A single word that is no chord rejects the whole line.
    EXPECT_EQ(chordTokens("Hm\tFis"), std::nullopt);
    // Filler without any chord gives nullopt, not an empty list.
    EXPECT_EQ(chordTokens("| / ... -"), std::nullopt);
    EXPECT_EQ(chordTokens("   "), std::nullopt);
    EXPECT_EQ(chordTokens("G X\u0664"), (std::vector<ChordToken>{{"G", 0}})); // a repeat count in other digits
}

} // namespace
} // namespace cadenzio
