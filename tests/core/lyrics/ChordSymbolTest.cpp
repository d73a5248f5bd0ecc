/*
 * Checks how chord symbols are parsed into root, quality and optional bass, written back as text,
 * transposed and recognised as Czech notation. Tables drive the parser directly, while the
 * transposition and notation tests obtain their symbols through `chord`, which expects valid text.
 * In Czech naming H is the note below C and B the one below H, so the same letter B stands for
 * different pitches depending on the flag.
 */
#include "core/lyrics/ChordSymbol.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace cadenzio {
namespace {

// A failed parse is reported but does not stop the test; the default symbol returned then lets the
// remaining cases run.
ChordSymbol chord(std::string_view text) {
    auto parsed = ChordSymbol::parse(text);
    EXPECT_TRUE(parsed) << text;
    return parsed.value_or(ChordSymbol{});
}

TEST(ChordSymbol, ParsesRootQualityAndBassAsWritten) {
    // The root takes at most one accidental, so the second # of "F##" becomes quality. Surrounding
    // blanks are dropped, and otherwise `text()` gives back the spelling that was read.
    const struct {
        const char* text;
        const char* root;
        const char* quality;
        std::optional<std::string> bass;
        const char* written;
    } cases[] = {
        {" \tG  ", "G", "", std::nullopt, "G"},
        {"Hm", "H", "m", std::nullopt, "Hm"},
        {"D/F#", "D", "", "F#", "D/F#"},
        {"Bb/Ab", "Bb", "", "Ab", "Bb/Ab"},
        {"F##", "F#", "#", std::nullopt, "F##"},
        {"Cb5", "Cb", "5", std::nullopt, "Cb5"},
        {"  Am7/G ", "A", "m7", "G", "Am7/G"},
        {"Cmaj7", "C", "maj7", std::nullopt, "Cmaj7"},
        {"Emi7", "E", "mi7", std::nullopt, "Emi7"},
        {"Amadd9", "A", "madd9", std::nullopt, "Amadd9"},
        {"Bm7b5", "B", "m7b5", std::nullopt, "Bm7b5"},
        {"E7(#9)", "E", "7(#9)", std::nullopt, "E7(#9)"},
        {"C6,9", "C", "6,9", std::nullopt, "C6,9"},
        {"B\u00B07", "B", "\u00B07", std::nullopt, "B\u00B07"},
        {"C\u00F8", "C", "\u00F8", std::nullopt, "C\u00F8"},
        {"Dsus4", "D", "sus4", std::nullopt, "Dsus4"},
        {"A\u0663", "A", "\u0663", std::nullopt, "A\u0663"}, // an Arabic-Indic digit is a number too
    };
    for (const auto& c : cases) {
        const auto parsed = ChordSymbol::parse(c.text);
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(*parsed, (ChordSymbol{c.root, c.quality, c.bass})) << c.text;
        EXPECT_EQ(parsed->text(), c.written) << c.text;
    }
}

TEST(ChordSymbol, TextThatBreaksARuleIsNoChord) {
    // What follows a slash must be a complete note name with a capital letter and nothing after
    // it: "C6/9" fails on the 9, while "C6,9" is accepted above, and "C/Ebm" fails on the m.
    const char* const cases[] = {
        "",         "   ",  "c",     "am", "h",   "C/",   "/E",   "C/e",
        "C/E/G",    "C6/9", "Cmoll", "Cx", "C m", "C /E", "C/ E", "C/Ebm",
        "C\u0301",  // C with a combining accent is another character than C
        "A#\u0301", // so is # with one: it is no accidental and no quality token
        "[Am]",
    };
    for (const char* text : cases) EXPECT_FALSE(ChordSymbol::parse(text)) << text;
}

TEST(ChordSymbol, TransposesWithSharpFlatAndCzechNames) {
    // Root and bass move together and the quality is kept. In Czech naming B is the flat note, so
    // 3 steps up lead to Db, while 1 step up gives H. Whole octaves, 0, 12 or −24 steps, leave the
    // spelling untouched: Cb stays Cb.
    const struct {
        const char* chord;
        std::int64_t steps;
        bool czech;
        const char* result;
    } cases[] = {
        {"F", 1, false, "F#"},       {"Bb", 1, false, "B"},    {"Eb", 3, false, "Gb"},    {"A#", 1, false, "B"},
        {"B", 1, false, "C"},        {"Db", -1, false, "C"},   {"C/E", 2, false, "D/F#"}, {"Am7", -2, false, "Gm7"},
        {"H", 1, true, "C"},         {"C", -1, true, "H"},     {"C", -2, true, "B"},      {"A", 1, true, "B"},
        {"B", 1, true, "H"},         {"B", 3, true, "Db"},     {"G/H", 1, true, "G#/C"},  {"B/D", 2, true, "C/E"},
        {"Cb", 0, false, "Cb"},      {"A#", 12, false, "A#"},  {"A#", -24, false, "A#"},  {"F", 13, false, "F#"},
        {"Bb/Ab", 2, false, "C/Bb"}, {"Hmi", 2, true, "C#mi"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(chord(c.chord).transposed(c.steps, c.czech).text(), c.result)
            << c.chord << " by " << c.steps << (c.czech ? " (Czech)" : "");
}

TEST(ChordSymbol, AnyStepCountTransposesWithoutOverflow) {
    // The extremes of the type: negating the lowest value or adding a note number to the highest
    // would overflow.
    constexpr auto lowest = std::numeric_limits<std::int64_t>::min();
    constexpr auto highest = std::numeric_limits<std::int64_t>::max();
    // -2^63 = 4 (mod 12) and 2^63 - 1 = 7 (mod 12).
    EXPECT_EQ(chord("C").transposed(lowest, false).text(), "E");
    // Seven steps up take C to G, and the bass from G past the octave to D.
    EXPECT_EQ(chord("C/G").transposed(highest, false).text(), "G/D");
    // The highest value less 7 is a multiple of 12, so even the flat spelling must survive.
    EXPECT_EQ(chord("Bb").transposed(highest - 7, false), chord("Bb"));
}

// An H as root or as bass of any one chord is enough. Bb does not count as a sign against or for
// it, and an empty list is not Czech.
TEST(ChordSymbol, CzechNotationIsSeenOnlyThroughH) {
    EXPECT_TRUE(ChordSymbol::isCzechNotation(std::vector{chord("C"), chord("G/H")}));
    EXPECT_TRUE(ChordSymbol::isCzechNotation(std::vector{chord("Hmi")}));
    EXPECT_FALSE(ChordSymbol::isCzechNotation(std::vector{chord("C"), chord("Bb"), chord("F")}));
    EXPECT_FALSE(ChordSymbol::isCzechNotation({}));
}

} // namespace
} // namespace cadenzio
