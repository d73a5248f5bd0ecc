// Random texts built from the pieces the lyrics syntax reacts to (brackets, braces,
// anchors, chords, blanks, line breaks, combining and multi-code-point characters,
// ill-formed UTF-8) fed to the parser, the scroll position, the reader state and the
// chord-sheet converter. Under the sanitizers a crash or undefined behaviour fails
// the test; the checks below hold for every text.
#include "core/lyrics/ChordSheetConverter.hpp"
#include "core/lyrics/ChordSymbol.hpp"
#include "core/lyrics/LyricsParser.hpp"
#include "core/lyrics/LyricsReaderState.hpp"
#include "core/lyrics/LyricsScroll.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

namespace cadenzio {
namespace {

// The 400 nines exceed the range of both a 64-bit integer and a double. 0xFF never occurs in
// UTF-8, and 0xC3 is a lead byte that needs a continuation. The zero byte is built by count
// because a plain literal would end there. Blank and line feed are listed twice to be drawn more
// often.
const std::string kPieces[] = {
    "[",
    "]",
    "{",
    "}",
    "(",
    ")",
    "#",
    "@",
    ":",
    ".",
    "/",
    "|",
    "x",
    "X",
    "2",
    "12",
    "90",
    " ",
    " ",
    "  ",
    "\t",
    "\n",
    "\n",
    "\r\n",
    "\r",
    "A",
    "Bb",
    "H",
    "C#",
    "m",
    "maj7",
    "sus4",
    "\u00B0",
    "\u00F8",
    "e\u0301",
    "\u0159",
    "\U0001F469\u200D\U0001F4BB",
    "\u0663",
    "\u00BD",
    "\xFF",
    "\xC3",
    std::string(1, '\0'),
    "Chorus",
    "verse",
    "refr\u00E9n",
    "-",
    "\u00A0",
    "\u2003",
    "la",
    "@1:05 ",
    "[Am]",
    "[C]/[E]",
    "{Chorus}",
    "(x2)",
    "## ",
    std::string(400, '9'),
};

// Draws 0 to maxPieces pieces, so the empty text occurs too. They are joined without separators,
// which lets neighbours form new syntax, such as "[", "A", "m" and "]".
std::string randomText(std::mt19937& random, std::size_t maxPieces) {
    std::uniform_int_distribution<std::size_t> count(0, maxPieces);
    std::uniform_int_distribution<std::size_t> piece(0, std::size(kPieces) - 1);
    std::string text;
    for (std::size_t n = count(random); n > 0; --n) text += kPieces[piece(random)];
    return text;
}

// Checks what must hold for any parsed text: ids start at 0 or above and strictly rise. `text`
// serves only to show the input on failure. An ASSERT in here leaves this helper, not the calling
// test.
void checkLines(const std::vector<LyricsLine>& lines, const std::string& text) {
    std::int64_t previous = -1;
    for (const LyricsLine& line : lines) {
        EXPECT_GT(line.id, previous) << text;
        previous = line.id;
        // An anchor is either absent or a usable time; digits too many for a double must not come
        // through as infinity.
        EXPECT_TRUE(!line.anchorSeconds || (std::isfinite(*line.anchorSeconds) && *line.anchorSeconds >= 0)) << text;
        switch (line.kind) {
        case LyricsLine::Kind::blank: EXPECT_TRUE(line.text.empty() && line.segments.empty()) << text; break;
        case LyricsLine::Kind::section:
            ASSERT_EQ(line.segments.size(), 1u) << text;
            EXPECT_EQ(line.segments[0], (LyricsSegment{std::nullopt, line.text})) << text;
            break;
        // A chord line needs at least one chord and then falls through, because its segments must
        // also join up to the line's text.
        case LyricsLine::Kind::chords: EXPECT_TRUE(line.hasChords()) << text; [[fallthrough]];
        case LyricsLine::Kind::text: {
            std::string joined;
            for (const auto& segment : line.segments) {
                joined += segment.text;
                if (segment.chord) {
                    // The stored chord must parse and already be in its written form, without
                    // surrounding blanks, so writing it again changes nothing.
                    const auto chord = ChordSymbol::parse(*segment.chord);
                    ASSERT_TRUE(chord) << text;
                    EXPECT_EQ(chord->text(), *segment.chord) << text;
                }
            }
            EXPECT_EQ(joined, line.text) << text;
            break;
        }
        }
    }
    // Blank lines at the end are dropped, except where the last one carries an anchor.
    EXPECT_TRUE(lines.empty() || lines.back().kind != LyricsLine::Kind::blank || lines.back().anchorSeconds) << text;
}

TEST(LyricsFuzz, RandomTextsParseConvertAndScrollSafely) {
    // The fixed seed repeats the same texts on each run with one standard library. The
    // distributions may differ between libraries, so failures print the text itself.
    std::mt19937 random(20240611);
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    const double times[] = {0, 12.5, -3, 1e300, kInfinity, -kInfinity, std::numeric_limits<double>::quiet_NaN()};
    // The titles resemble heading words among the pieces but differ in case or by a number, which
    // gives marker lookup near matches as well as misses.
    const std::vector<SongMarker> markers = {
        SongMarker(Uuid::random(), "Chorus 1", "", 0, 30, std::nullopt),
        SongMarker(Uuid::random(), "verse", "", 1, 10, std::nullopt),
        SongMarker(Uuid::random(), "Refr\u00E9n", "", 2, 50, std::nullopt),
    };
    for (int round = 0; round < 800; ++round) {
        const std::string text = randomText(random, 120);
        for (const LyricsTimeSource source : LyricsTimeSource::allCases()) {
            const auto lines = LyricsParser::parse(text, markers, source);
            checkLines(lines, text);

            // The summary has to count the same headings as a full parse of the same input.
            const auto summary = LyricsParser::summary(text, markers, source);
            EXPECT_EQ(summary.headings,
                      std::count_if(lines.begin(), lines.end(),
                                    [](const LyricsLine& l) { return l.kind == LyricsLine::Kind::section; }))
                << text;
            // Invalid times may be reported only when the text itself is the source of time.
            EXPECT_TRUE(source == LyricsTimeSource::text || summary.invalidTimeLines.empty()) << text;

            // All 49 pairs are tried, including negative, infinite and NaN values for either
            // argument. The position must still be finite and lie between 0 and the id of the last
            // line, or be 0 without lines.
            for (const double elapsed : times)
                for (const double duration : times) {
                    const double position = LyricsScroll::position(lines, elapsed, duration);
                    ASSERT_TRUE(std::isfinite(position)) << text;
                    EXPECT_LE(position, lines.empty() ? 0.0 : static_cast<double>(lines.back().id)) << text;
                    EXPECT_GE(position, 0) << text;
                }
            // The round number cycles through the seven times, so each is used as the elapsed time
            // in turn.
            const auto state =
                LyricsReaderState::make(text, times[round % std::size(times)], 240, true, markers, source);
            // Without a current line this compares the scroll index with itself and passes;
            // otherwise the current line must not lie before it.
            EXPECT_GE(state.currentLineID.value_or(state.scrollIndex), state.scrollIndex) << text;
        }

        const std::string converted = ChordSheetConverter::convert(text);
        const auto lineCount = [](const std::string& s) { return std::count(s.begin(), s.end(), '\n') + 1; };
        // Merging a chord line into its lyrics removes a line, and nothing may add one. Only line
        // feeds are counted, so lone carriage returns do not matter.
        EXPECT_LE(lineCount(converted), lineCount(text)) << text;
    }
}

} // namespace
} // namespace cadenzio
