/*
 * Checks the parts of tag reading that work on values in memory: collecting key/value pairs, the
 * lookup tables, tag labels, the one-line summary of a song's tags, and the decoding of raw tag
 * text. Table-driven collector tests go through expectCollected, which takes a member pointer so
 * that the same loop serves both add and addNamed. Expected results are whole tag lists, so order
 * counts as much as content. The label test changes the current language and has to put English
 * back for the tests that run after it.
 */
#include "core/tags/AudioTagReader.hpp"
#include "core/tags/TagFixtures.hpp"
#include "core/tags/TagTables.hpp"
#include "core/tags/TagText.hpp"

#include "core/localization/Localization.hpp"

#include <gtest/gtest.h>

#include <set>
#include <span>

namespace cadenzio {
namespace {

using tagfixtures::bytes;
using tagfixtures::tags;
using Collector = AudioTagReader::Collector;

// The pairs are fed in the order written, which decides how values are joined. There must be at
// least one pair, because a failure message reads the first.
struct Case {
    std::vector<std::pair<std::string, std::string>> adds;
    tagfixtures::Tags expected;
};

// Gives each case's pairs to a fresh collector through `add` and checks the result.
void expectCollected(std::span<const Case> cases, void (Collector::*add)(std::string_view, std::string_view)) {
    for (const Case& c : cases) {
        Collector collector;
        // Calls through the member pointer, so the caller picks whether keys are taken exactly
        // (add) or looked up as field names (addNamed).
        for (const auto& [key, value] : c.adds) (collector.*add)(key, value);
        EXPECT_EQ(collector.sorted(), c.expected) << c.adds.front().first << "=" << c.adds.front().second;
    }
}

// Values of one key are joined with " / ", and a value the joined text already covers is skipped:
// after A and B the text is "A / B", so the second A and B change nothing. A lone "Bob" does not
// cover "Bo", though, and gives "Bob / Bo".
TEST(TagCollector, MergesRepeatedValuesOnce) {
    // The title case shows the trimming: blanks, line breaks and NULs go from both ends of a
    // value, a value made of nothing else is dropped, and so is a pair with an empty key. Lengths
    // are given explicitly because a plain literal would end at its first NUL.
    const Case cases[] = {
        {{{"artist", "A"}, {"artist", "B"}, {"artist", "A"}, {"artist", "B"}}, tags({{"artist", "A / B"}})},
        {{{"genre", "Rock / Pop"}, {"genre", "Rock"}}, tags({{"genre", "Rock / Pop"}})},
        // A plain substring test: "A / Bob" already covers "Bo".
        {{{"artist", "A / Bob"}, {"artist", "Bo"}}, tags({{"artist", "A / Bob"}})},
        {{{"artist", "Bob"}, {"artist", "Bo"}}, tags({{"artist", "Bob / Bo"}})},
        {{{"title", std::string("  \t\r\n X \0", 9)},
          {"title", " \t\r\n"},
          {"title", std::string("\0\0", 2)},
          {"", "value"}},
         tags({{"title", "X"}})},
        // Keys compare exactly.
        {{{"Artist", "A"}, {"artist", "B"}}, tags({{"artist", "B"}, {"Artist", "A"}})},
    };
    expectCollected(cases, &Collector::add);
}

// A name that the table knows is matched whatever its case, with a space or an underscore between
// words, so "album artist" and "ALBUM_ARTIST" both feed albumArtist. An unknown name is trimmed
// but keeps its spelling, as MyField does. The ReplayGain, iTunSMPB and MusicBrainz fields leave
// no tag at all.
TEST(TagCollector, NamedFieldsMapToKeysOrKeepTheirSpelling) {
    Collector collector;
    collector.addNamed("album artist", "One");
    collector.addNamed("ALBUM_ARTIST", "Two");
    collector.addNamed(" MyField ", "mine");
    collector.addNamed("replaygain_track_gain", "-3 dB");
    collector.addNamed("iTunSMPB", "00000000");
    collector.addNamed("musicbrainz artist id", "x");
    // Trimming leaves no name here, so the value is dropped with it.
    collector.addNamed("  ", "nameless");
    collector.addNamed("Initial Key", "Am");
    EXPECT_EQ(collector.sorted(), tags({{"albumArtist", "One / Two"}, {"key", "Am"}, {"MyField", "mine"}}));
}

// A total may come before or after its number and is joined on as "3/12". A number that already
// carries a total is left alone, a total without a number yields no tag, and the first of two
// totals wins: TotalDiscs 2, then DISCTOTAL 3, gives "1/2".
TEST(TagCollector, FoldsTotalsIntoTrackAndDisc) {
    const Case cases[] = {
        {{{"tracktotal", "12"}, {"track", "3"}}, tags({{"track", "3/12"}})},
        {{{"track", "3/12"}, {"TRACKTOTAL", "12"}}, tags({{"track", "3/12"}})},
        {{{"DISCTOTAL", "2"}}, {}},
        {{{"disc", "1"}, {"TotalDiscs", "2"}, {"DISCTOTAL", "3"}, {"track", "4"}, {"TOTALTRACKS", "9"}},
         tags({{"track", "4/9"}, {"disc", "1/2"}})},
    };
    expectCollected(cases, &Collector::addNamed);
}

// The comment is added first and still comes third, after title and artist, so arrival does not
// decide the order of known keys. Keys outside the known order follow them.
TEST(TagCollector, KnownKeysComeFirstInDisplayOrder) {
    Collector collector;
    collector.add("comment", "c");
    collector.add("TOPE", "o");
    collector.add("title", "t");
    collector.add("ZZZ", "z");
    collector.add("artist", "a");
    EXPECT_EQ(collector.sorted(),
              tags({{"title", "t"}, {"artist", "a"}, {"comment", "c"}, {"TOPE", "o"}, {"ZZZ", "z"}}));
}

TEST(TagCollector, AKeyTakesABoundedNumberOfValues) {
    Collector collector;
    // No value is contained in an earlier one (v10 comes after v1), so none is skipped as a repeat
    // and the bound alone can stop the growth.
    for (int i = 0; i < 3 * Collector::maxValuesPerKey; ++i) collector.add("artist", "v" + std::to_string(i));
    const std::string value = collector.sorted().at(0).value;
    // Counting starts at 0, so the last value kept is the one numbered maxValuesPerKey - 1. Later
    // values are dropped and do not push out earlier ones.
    EXPECT_TRUE(value.ends_with(" / v" + std::to_string(Collector::maxValuesPerKey - 1))) << value;
}

// The sizes are exact: adding or removing a table entry means changing its number here too.
TEST(TagTables, HoldTheirEntries) {
    EXPECT_EQ(TagTables::id3Frames().size(), 49u);
    EXPECT_EQ(TagTables::namedFields().size(), 40u);
    EXPECT_EQ(TagTables::infoChunks().size(), 13u);
    EXPECT_EQ(TagTables::aiffChunks().size(), 4u);
    EXPECT_EQ(TagTables::mp4Atoms().size(), 15u);
    EXPECT_EQ(TagTables::id3Skipped().size(), 24u);
    // The set drops duplicates, so this counts distinct keys, and a key listed twice would not
    // raise it.
    EXPECT_EQ(std::set<std::string_view>(TagTables::knownOrder().begin(), TagTables::knownOrder().end()).size(), 26u);
    // Genres are found by position, so an entry lost or inserted would shift all those after it.
    // Samples from the start, the middle and the end would show that. The spellings are part of
    // what is checked.
    EXPECT_EQ(TagTables::genres()[0], "Blues");
    EXPECT_EQ(TagTables::genres()[40], "AlternRock");
    EXPECT_EQ(TagTables::genres()[67], "Psychadelic");
    EXPECT_EQ(TagTables::genres()[79], "Hard Rock");
    // Every key a table maps onto is a canonical key (the lyrics atom's empty key aside).
    for (const auto* table : {&TagTables::id3Frames(), &TagTables::namedFields(), &TagTables::infoChunks(),
                              &TagTables::aiffChunks(), &TagTables::mp4Atoms()}) {
        for (const auto& [name, key] : *table) {
            // Prints the entry's name, since the key alone would not tell which row of which table
            // lacks a label.
            EXPECT_TRUE(key.empty() || !TagTables::englishLabel(key).empty()) << name;
        }
    }
}

// A known key is shown by its translated label, while an unknown one such as TOPE is shown as it
// stands in either language.
TEST(SongTag, LabelIsTranslatedForKnownKeysOnly) {
    Loc::setLanguageForTesting(AppLanguage::english);
    EXPECT_EQ((SongTag{"encodedBy", "x"}.label()), "Encoded by");
    EXPECT_EQ((SongTag{"key", "x"}.label()), "Musical key");
    EXPECT_EQ((SongTag{"TOPE", "x"}.label()), "TOPE");
    Loc::setLanguageForTesting(AppLanguage::czech);
    EXPECT_EQ((SongTag{"TOPE", "x"}.label()), "TOPE");
    // Takes the expected text from the translation itself, so rewording the Czech label does not
    // break this test.
    EXPECT_EQ((SongTag{"encodedBy", "x"}.label()), Loc::translate("Encoded by", AppLanguage::czech));
    // The language outlives this test. The EXPECT checks above do not return on failure, so this
    // line is still reached after one of them fails.
    Loc::setLanguageForTesting(AppLanguage::english);
}

// A filled artist wins over albumArtist even when it comes later in the list, and an empty artist
// is passed over. A title equal to the song title is left out only when there is no artist to show
// with it. That comparison ignores case, surrounding white space and whether accents are composed.
TEST(TagLine, ShowsArtistAndTitleUnlessItRepeatsTheSongTitle) {
    struct Case {
        tagfixtures::Tags tags;
        std::string songTitle;
        std::string expected;
    };
    const Case cases[] = {
        {tags({{"artist", "Nova"}, {"title", "Blue Hour"}}), "blue hour ", "Nova \u2013 Blue Hour"},
        {tags({{"title", "Blue Hour"}}), "blue hour ", ""},
        {tags({{"albumArtist", "Various"}}), "blue hour", "Various"},
        {tags({{"artist", ""}, {"albumArtist", "Various"}, {"artist", "Nova"}}), "x", "Nova"},
        {{}, "blue hour", ""},
        {tags({{"title", "\u00C9T\u00C9"}}), "\nE\u0301t\u00E9\t", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(AudioTagReader::tagLine(c.tags, c.songTitle), c.expected) << c.songTitle;
}

TEST(TagLine, IsMadeOfAndComparedAsTheTextsCappedForDisplay) {
    // Tags and titles of 100,000 letters, and an artist of one letter with 10 KB
    // of marks out of canonical order (alternating U+0301 and U+0316): the line
    // holds what the display keeps of them, and compares that with the title.
    const std::string letters(100'000, 'x');
    std::string marks = "a";
    // Each turn adds two marks of two bytes, so 2,560 turns make 10,240 bytes after the letter.
    for (int i = 0; i < 2'560; ++i) marks += "\xCC\x81\xCC\x96";
    const std::string shownLetters = std::string(256, 'x') + "…";
    // Four pairs are the eight marks kept on one letter, in the order they were written and not
    // reordered canonically. The ellipsis stands for the text that was cut.
    const std::string shownMarks = "a\xCC\x81\xCC\x96\xCC\x81\xCC\x96\xCC\x81\xCC\x96\xCC\x81\xCC\x96…";
    struct Case {
        const char* name;
        tagfixtures::Tags tags;
        std::string songTitle;
        std::string expected;
    };
    // The titles that differ in their last letter give an empty line: both are cut to the same 256
    // letters before they are compared, so they count as equal.
    const Case cases[] = {
        {"a long artist", tagfixtures::Tags{{"artist", letters}, {"title", "Blue Hour"}}, "Song",
         shownLetters + " – Blue Hour"},
        {"an artist of marks", tagfixtures::Tags{{"artist", marks}}, "Song", shownMarks},
        {"a long title", tagfixtures::Tags{{"title", letters}}, "Song", shownLetters},
        {"the long title of the song", tagfixtures::Tags{{"title", letters}}, letters, ""},
        {"titles that differ beyond what is shown", tagfixtures::Tags{{"title", letters + "y"}}, letters, ""},
        {"a long song title", tagfixtures::Tags{{"title", "Blue Hour"}}, letters, "Blue Hour"},
    };
    for (const Case& c : cases) EXPECT_EQ(AudioTagReader::tagLine(c.tags, c.songTitle), c.expected) << c.name;
}

TEST(TagText, DecodesTheTagEncodings) {
    EXPECT_EQ(TagText::latin1(bytes("caf\xE9")), "caf\u00E9");
    EXPECT_EQ(TagText::utf8(bytes("caf\xC3\xA9")), "caf\u00E9");
    EXPECT_EQ(TagText::utf8(bytes("caf\xE9")), "caf\u00E9");               // not UTF-8: ISO 8859-1
    EXPECT_EQ(TagText::utf8(bytes("\xED\xA0\x80")), "\u00ED\u00A0\u0080"); // an encoded surrogate is not UTF-8
    // The flag gives the byte order for text without a byte order mark, with false meaning
    // little-endian, and a mark overrides it. Here FE FF makes the text big-endian despite the
    // flag, and the pair D83D DE00 becomes one character.
    EXPECT_EQ(TagText::utf16(bytes(std::string("\xFE\xFF\0A\xD8\x3D\xDE\x00", 8)), false), "A\U0001F600");
    // The literal is split because A is a hex digit and would otherwise be read as part of the
    // escape before it.
    EXPECT_EQ(TagText::utf16(bytes(std::string("\xFF\xFE"
                                               "A\0",
                                               4)),
                             true),
              "A");
    EXPECT_EQ(TagText::utf16(bytes(std::string("A\0\x00\xD8"
                                               "B\0C",
                                               7)),
                             false),
              "A\uFFFDB"); // lone surrogate, odd byte
    // Strings are split at NULs, and an empty one in the middle is kept.
    EXPECT_EQ(TagText::id3Strings(0, bytes(std::string("A\0\0B", 4))), (std::vector<std::string>{"A", "", "B"}));
    // Each UTF-16 string may have its own mark: A is read little-endian, then B big-endian. The
    // odd last byte is ignored.
    EXPECT_EQ(TagText::id3Strings(1, bytes(std::string("\xFF\xFE"
                                                       "A\0\0\0\xFE\xFF\0B\0",
                                                       11))),
              (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(TagText::id3Strings(3, {}), std::vector<std::string>{});
    // Just one 00 is removed after each FF, so the second 00 in FF 00 00 is data and stays.
    EXPECT_EQ(TagText::removeUnsync(bytes(std::string("\xFF\0\0\xFF\0\xE0", 6))),
              bytes(std::string("\xFF\0\xFF\xE0", 4)));
}

// Text after the parentheses wins over the number, leading zeros are allowed, and 79 is the
// highest number shown to resolve. Whatever does not resolve comes back unchanged, down to the
// trailing space in "(x) ".
TEST(TagText, ResolvesId3Genres) {
    const std::pair<const char*, const char*> cases[] = {
        {"(17)", "Rock"}, {"17", "Rock"},      {"(17)Indie", "Indie"}, {"(255)", "(255)"},
        {"80", "80"},     {"79", "Hard Rock"}, {"(17", "(17"},         {"()", "()"},
        {"Rock", "Rock"}, {"017", "Rock"},     {"(1234)", "(1234)"},   {"(x) ", "(x) "},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(TagText::genreName(input), expected) << input;
}

} // namespace
} // namespace cadenzio
