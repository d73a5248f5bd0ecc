/*
 * Checks the Unicode helpers: splitting text into the characters a reader perceives, classifying
 * them, changing case, folding accents, and finding or repairing unwanted bytes. Splitting keeps
 * every byte, even of ill-formed text, whereas the repairing functions put U+FFFD in place of bad
 * bytes. Many inputs are spelled as byte escapes, so that composed and decomposed forms stay
 * distinct in the source.
 */
#include "core/text/UnicodeText.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cadenzio {
namespace {

TEST(UnicodeText, GraphemeCountCountsUserPerceivedCharacters) {
    const struct {
        const char* text;
        std::size_t count;
    } cases[] = {
        {"", 0},
        {"Dvořák", 6},
        {"e\xCC\x81", 1},                                    // e + combining acute accent
        {"\xF0\x9F\x87\xA8\xF0\x9F\x87\xBF", 1},             // flag: two regional indicators
        {"\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB", 1}, // woman, zero-width joiner, laptop
        {"\r\n", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(graphemeCount(c.text), c.count) << c.text;
}

// CR and LF join only as an adjacent pair in that order, so CR CR LF LF gives three clusters.
// Regional indicators pair from the left, and a third one stands alone.
TEST(UnicodeText, GraphemeClustersCutBetweenUserPerceivedCharacters) {
    using Views = std::vector<std::string_view>;
    // The text is a std::string because one case contains a NUL, which a C string would end at.
    const struct {
        std::string text;
        Views clusters;
    } cases[] = {
        {"", {}},
        {"ab\r\nc", {"a", "b", "\r\n", "c"}},
        {"\r\r\n\n", {"\r", "\r\n", "\n"}},
        {"De\xCC\x81j\xC3\xA0", {"D", "e\xCC\x81", "j", "\xC3\xA0"}},
        {"[\xCC\x81]", {"[\xCC\x81", "]"}}, // a combining mark joins the ASCII character before it
        {"a\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB"
         "b",
         {"a", "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB", "b"}},
        {"\xF0\x9F\x87\xA8\xF0\x9F\x87\xBF\xF0\x9F\x87\xA8",
         {"\xF0\x9F\x87\xA8\xF0\x9F\x87\xBF", "\xF0\x9F\x87\xA8"}}, // regional indicators pair up
        {"x\xFFy\xC3", {"x", "\xFF", "y", "\xC3"}},                 // ill-formed bytes stand alone
        {std::string("a\0b", 3), {"a", std::string_view("\0", 1), "b"}},
    };
    for (const auto& c : cases) {
        const GraphemeClusters clusters = graphemeClusters(c.text);
        EXPECT_EQ(std::vector<std::string_view>(clusters.begin(), clusters.end()), c.clusters) << c.text;
        // Counting and cutting must agree, since callers may use one to index into the other.
        EXPECT_EQ(graphemeCount(c.text), c.clusters.size()) << c.text;
    }
}

// Line breaks are not blanks, and a space with a combining mark is not one either. Classes can
// overlap: the Roman numeral twelve is both a number and a letter. An empty string belongs to
// none.
TEST(UnicodeText, CharacterClasses) {
    const struct {
        const char* character;
        bool blank, number, letter;
    } cases[] = {
        {" ", true, false, false},           {"\t", true, false, false},
        {"\xC2\xA0", true, false, false},    {"\xE2\x80\x83", true, false, false},
        {"\n", false, false, false},         {"\r", false, false, false},
        {" \xCC\x81", false, false, false},  {"7", false, true, false},
        {"\xD9\xA3", false, true, false},    {"\xC2\xBD", false, true, false},
        {"\xE2\x85\xAB", false, true, true}, {"\xC5\x99", false, false, true},
        {"e\xCC\x81", false, false, true},   {"#", false, false, false},
        {"", false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isBlankCharacter(c.character), c.blank) << c.character;
        EXPECT_EQ(isNumberCharacter(c.character), c.number) << c.character;
        EXPECT_EQ(isLetterCharacter(c.character), c.letter) << c.character;
    }
}

TEST(UnicodeText, LowercasedIsComposedAndFollowsNoLanguage) {
    EXPECT_EQ(lowercased("CHORUS 2"), "chorus 2");
    EXPECT_EQ(lowercased("REFRE\xCC\x81N"), "refr\xC3\xA9n");
    EXPECT_EQ(lowercased("\xC5\x98\xC3\x8D"), "\xC5\x99\xC3\xAD");
    EXPECT_EQ(lowercased("I"), "i");
}

// Uppercasing can lengthen a text: ß becomes SS.
TEST(UnicodeText, UppercasedIsComposedAndFollowsNoLanguage) {
    EXPECT_EQ(uppercased("chorus 2"), "CHORUS 2");
    EXPECT_EQ(uppercased("refre\xCC\x81n"), "REFR\xC3\x89N");
    EXPECT_EQ(uppercased("\xC5\x99\xC3\xAD\xC5\xA1"), "\xC5\x98\xC3\x8D\xC5\xA0");
    EXPECT_EQ(uppercased("i stra\xC3\x9F"
                         "e"),
              "I STRASSE");
}

// Unlike the blank class, white space includes line breaks, and CR LF counts as one character.
TEST(UnicodeText, WhiteSpaceIsBlanksAndLineBreaks) {
    for (const char* white : {" ", "\t", "\n", "\r", "\r\n", "\xC2\xA0", "\xE2\x80\xA8", "\xE3\x80\x80"})
        EXPECT_TRUE(isWhiteSpaceCharacter(white)) << white;
    // The function judges a single character, so two spaces fail. The zero-width space is not
    // white space, and a space with a mark on it is something visible.
    for (const char* other : {"a", "", "\xE2\x80\x8B", " \xCC\x81", "  "})
        EXPECT_FALSE(isWhiteSpaceCharacter(other)) << other;
    EXPECT_FALSE(hasVisibleCharacters(""));
    EXPECT_FALSE(hasVisibleCharacters(" \t\r\n\xC2\xA0\n"));
    EXPECT_TRUE(hasVisibleCharacters("\n\n  la\n"));
}

// Joining the clusters must give back the input, so that offsets computed from them stay valid for
// any bytes.
TEST(UnicodeText, GraphemeClustersCoverIllFormedTextByteForByte) {
    const std::string text = "a\xFF{\xC3}\xE2\x82"
                             "b\xED\xA0\x80";
    std::string joined;
    for (const std::string_view cluster : graphemeClusters(text)) {
        // An empty cluster would not show in the joined text, so it is checked separately.
        EXPECT_FALSE(cluster.empty());
        joined += cluster;
    }
    EXPECT_EQ(joined, text);
}

TEST(UnicodeText, RunsOfCharactersCutFurtherReadTheirOwnPieces) {
    const std::string text = "De\xCC\x81j\xC3\xA0 vu";
    const GraphemeClusters clusters = graphemeClusters(text);
    // D, é, j, à, the space, v and u. The ASSERT stops the test here, because the spans below
    // would otherwise reach past the end.
    ASSERT_EQ(clusters.size(), 7u);
    // Positions and lengths count characters, not bytes: these three characters take six bytes.
    const CharacterSpan middle = clusters.all().subspan(1, 3);
    EXPECT_EQ(middle.text(), "e\xCC\x81j\xC3\xA0");
    EXPECT_EQ(middle.front(), "e\xCC\x81");
    EXPECT_EQ(middle.back(), "\xC3\xA0");
    // The offset counts from the start of this span, not from the start of the whole text.
    EXPECT_EQ(middle.subspan(1).text(), "j\xC3\xA0");
    EXPECT_EQ(middle.begin()[2], "\xC3\xA0");
    EXPECT_EQ(middle.end() - middle.begin(), 3);
    // Starting exactly at the end is allowed and gives an empty span.
    EXPECT_EQ(clusters.all().subspan(7).text(), "");
    EXPECT_TRUE(clusters.all().subspan(4, 0).empty());
    const CharacterSpan end = clusters.all().subspan(4);
    EXPECT_EQ(std::vector<std::string_view>(end.begin(), end.end()), (std::vector<std::string_view>{" ", "v", "u"}));
}

// The two functions do not mirror each other: tab and line feed are reported as controls but kept,
// while CR, escape, C1 controls and direction marks are removed. An ill-formed byte is reported
// too, and is replaced instead of removed.
TEST(UnicodeText, ControlCharactersAreFoundAndLeftOut) {
    const struct {
        std::string text;
        bool has;
        std::string without;
    } cases[] = {
        {"0.48 \xE2\x80\x9CLucerna\xE2\x80\x9D", false, "0.48 \xE2\x80\x9CLucerna\xE2\x80\x9D"},
        {"a\tb\nc", true, "a\tb\nc"},
        {"a\rb\x1B\x7F"
         "c",
         true, "abc"},
        {"0.48\xC2\x85", true, "0.48"}, // U+0085, a C1 control
        {"\xE2\x80\xAE"
         "84.0",
         true, "84.0"}, // U+202E RIGHT-TO-LEFT OVERRIDE
        {"a\xE2\x81\xA6"
         "b\xE2\x81\xA9\xE2\x80\x8F\xD8\x9C",
         true, "ab"}, // isolates, RLM, ALM
        {"x\xFFy", true, "x\xEF\xBF\xBDy"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hasControlCharacters(c.text), c.has) << c.text;
        EXPECT_EQ(withoutControlCharacters(c.text), c.without) << c.text;
    }
}

// A sequence cut short counts as one error, so E2 82 gives one U+FFFD. Bytes that could not begin
// any valid sequence count one by one, so the surrogate ED A0 80 gives three.
TEST(UnicodeText, EachMaximalIllFormedSubpartBecomesOneReplacementCharacter) {
    const struct {
        const char* text;
        const char* repaired;
    } cases[] = {
        {"Pr\xC3\xADsn\xC4\x9B \xF0\x9F\x8E\xB5", "Pr\xC3\xADsn\xC4\x9B \xF0\x9F\x8E\xB5"}, // well-formed
        {"Caf\xC3", "Caf\uFFFD"},                                   // a lone lead byte at the end
        {"\xC3(", "\uFFFD("},                                       // a lead byte before ASCII
        {"\xE2\x82", "\uFFFD"},                                     // a truncated three-byte sequence
        {"\xF0\x9F\x8E!", "\uFFFD!"},                               // a truncated four-byte sequence
        {"\x80\xBF", "\uFFFD\uFFFD"},                               // lone continuation bytes
        {"\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},                     // an encoded surrogate
        {"\xC0\xAF", "\uFFFD\uFFFD"},                               // an overlong "/"
        {"\xE0\x80\x80", "\uFFFD\uFFFD\uFFFD"},                     // an overlong NUL
        {"\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},           // above U+10FFFF
        {"\xF8\x88\x80\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"}, // a five-byte form
        {"\xFF\xFE", "\uFFFD\uFFFD"},
        // Unicode's own example of the practice.
        {"a\xF1\x80\x80\xE1\x80\xC2"
         "b\x80"
         "c\x80\xBF"
         "d",
         "a\uFFFD\uFFFD\uFFFDb\uFFFDc\uFFFD\uFFFDd"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(replacingInvalidUtf8(c.text), c.repaired) << c.text;
        EXPECT_TRUE(isValidUtf8(replacingInvalidUtf8(c.text))) << c.text;
        // A text is valid exactly when repairing leaves it unchanged. The string_view makes this
        // compare contents, as two char pointers would compare addresses.
        EXPECT_EQ(isValidUtf8(c.text), std::string_view(c.text) == c.repaired) << c.text;
    }
}

TEST(UnicodeText, CaseAndDiacriticFoldingMakesCaseAndAccentsTheSame) {
    const struct {
        const char* text;
        const char* folded;
    } cases[] = {
        {"", ""},
        {"Přehrávání", "prehravani"},
        {"PROLÍNÁNÍ", "prolinani"},
        {"Pr\xCC\x8Ci\xCC\x81", "pri"}, // decomposed ř and í
        {"Ůžasné ŽLUŤOUČKÉ", "uzasne zlutoucke"},
        {"\xC4\xB0stanbul", "istanbul"}, // capital I with dot above
        {"Straße", "strasse"},
        {"{gearshape} **Space** `x`", "{gearshape} **space** `x`"},
        {"a\tb", "a\tb"},
    };
    for (const auto& c : cases) EXPECT_EQ(caseAndDiacriticFolded(c.text), c.folded) << c.text;
}

} // namespace
} // namespace cadenzio
