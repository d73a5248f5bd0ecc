/*
 * Checks what a lyrics reader shows at a given moment: which line it has scrolled to, which lyric
 * line is current, which lines are past, and how chords are labelled and grouped into words.
 * States are made from real lyric text through the parser, so a change in parsing can fail these
 * tests too. The chorded line tests parse one line and look at how its segments are cut into
 * units.
 */
#include "core/lyrics/LyricsReaderState.hpp"
#include "core/lyrics/LyricsChordedLine.hpp"
#include "core/lyrics/LyricsParser.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace cadenzio {
namespace {

// Passes no markers and takes times from the text, so the anchors written in it alone decide the
// pace.
LyricsReaderState reader(std::string_view text, double elapsed, double duration, bool autoScroll = true) {
    return LyricsReaderState::make(text, elapsed, duration, autoScroll, {}, LyricsTimeSource::text);
}

// Lines 0-5: heading, lyric, blank, heading, chords, lyric. Anchors put line 2 at 20 s
// and line 5 at 50 s; the song lasts 60 s.
constexpr std::string_view kSong = "{Verse}\none\n@0:20\n{Chorus}\n[Am] [F]\n@0:50 two";

TEST(LyricsReaderState, CurrentLineIsTheNextLyricLineFromTheScrollIndex) {
    const struct {
        double elapsed;
        std::int64_t scrollIndex;
        std::optional<std::int64_t> current;
    } cases[] = {
        {0, 0, 1},
        {12, 1, 1},
        {20, 2, 5},
        {40, 4, 5},
        {55, 5, 5},
        {80, 5, 5},
        {std::numeric_limits<double>::quiet_NaN(), 0, 1},
        {std::numeric_limits<double>::infinity(), 5, 5},
    };
    for (const auto& c : cases) {
        const auto state = reader(kSong, c.elapsed, 60);
        EXPECT_EQ(state.scrollIndex, c.scrollIndex) << c.elapsed;
        EXPECT_EQ(state.currentLineID, c.current) << c.elapsed;
    }
    // With no lyric line to find, the current line is empty rather than some heading.
    EXPECT_EQ(reader("{Only}\n[Am]", 0, 60).currentLineID, std::nullopt);
    EXPECT_EQ(reader("", 0, 60).lines.size(), 0u);
}

TEST(LyricsReaderState, MarksCurrentAndPastLinesOnlyWhileFollowing) {
    const auto following = reader(kSong, 40, 60);
    std::vector<std::pair<bool, bool>> marks;
    for (const auto& line : following.lines) marks.emplace_back(following.isCurrent(line), following.isPast(line));
    EXPECT_EQ(marks, (std::vector<std::pair<bool, bool>>{
                         {false, true}, {false, true}, {false, true}, {false, true}, {false, false}, {true, false}}));

    const auto still = reader(kSong, 40, 60, false);
    for (const auto& line : still.lines) {
        EXPECT_FALSE(still.isCurrent(line)) << line.id;
        EXPECT_FALSE(still.isPast(line)) << line.id;
    }
}

TEST(LyricsReaderState, ChordLabelsFollowTransposeAndTheSongsNoteNames) {
    // The H7 is what turns the second song to Czech names, in which H is the English B and B is
    // the English Bb.
    const auto international = reader("[A]la [Bb]la [Fis]", 0, 10);
    const auto czech = reader("[A]la [H7]la", 0, 10);
    EXPECT_FALSE(international.czechNames);
    EXPECT_TRUE(czech.czechNames);
    // Steps wrap at 12, so 12 and -12 change nothing. Fis is no chord in international names and
    // comes back untouched. The smallest 64-bit number leaves 4 modulo 12, which takes A to C# and
    // shows that negating it, which would overflow, must be avoided.
    const struct {
        const LyricsReaderState* state;
        const char* chord;
        std::int64_t transpose;
        const char* label;
    } cases[] = {
        {&international, "A", 2, "B"},     {&czech, "A", 2, "H"},
        {&international, "A", 12, "A"},    {&international, "A#", -12, "A#"},
        {&international, "Bb", 1, "B"},    {&czech, "B", 1, "H"},
        {&international, "Fis", 3, "Fis"}, {&international, "A", std::numeric_limits<std::int64_t>::min(), "C#"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.state->chordLabel(c.chord, c.transpose), c.label) << c.chord;
}

// Looks at the first parsed line; at(0) throws if the text yields none.
std::vector<std::vector<LyricsUnit>> wordsOf(std::string_view line) {
    return LyricsChordedLine::words(LyricsParser::parse(line, {}, LyricsTimeSource::text).at(0));
}

TEST(LyricsChordedLine, CutsUnitsAtSpacesAndKeepsWordsWhole) {
    using Words = std::vector<std::vector<LyricsUnit>>;
    // A unit is cut at a chord or after a run of spaces, and its flag tells whether it ends in a
    // space. The units up to such a cut form one word that must not be broken across rows. A chord
    // at the very end has empty text and stays with the word before it.
    EXPECT_EQ(wordsOf("A[Am]maz[C]ing grace"),
              (Words{{{std::nullopt, "A", false}, {"Am", "maz", false}, {"C", "ing ", true}},
                     {{std::nullopt, "grace", false}}}));
    EXPECT_EQ(wordsOf("la la[G]"),
              (Words{{{std::nullopt, "la ", true}}, {{std::nullopt, "la", false}, {"G", "", false}}}));
    EXPECT_EQ(wordsOf("[D]  two  words[E]"), (Words{{{"D", "  ", true}},
                                                    {{std::nullopt, "two  ", true}},
                                                    {{std::nullopt, "words", false}, {"E", "", false}}}));
    // A no-break space does not cut, so both words remain one unit.
    EXPECT_EQ(wordsOf("[C]\u0159\u00EDkej\u00A0mi"), (Words{{{"C", "\u0159\u00EDkej\u00A0mi", false}}}));
}

} // namespace
} // namespace cadenzio
