/*
 * Feeds short lyric texts to the parser and compares the result exactly. The steps for anchors,
 * heading titles and chord segments are first tested alone on single lines; later tests run parse
 * on whole texts, where those results combine with line numbering, section counting and marker
 * times. Cases sit in tables, and the failing input is streamed into the message, because a line
 * number alone would not tell which row failed. The tests share no mutable state and can run in
 * any order.
 */
#include "core/lyrics/LyricsParser.hpp"
#include "support/CollidingStringKeys.hpp"

#include <gtest/gtest.h>

#include <string>

namespace cadenzio {
namespace {

using Kind = LyricsLine::Kind;
using LyricsParser::parse;

// Selects where times come from: with kText the anchors written in the lyrics set them, with
// kMarkers the song markers passed to parse do.
constexpr auto kText = LyricsTimeSource::text;
constexpr auto kMarkers = LyricsTimeSource::markers;

// Builds a marker from the parts that matter here. The id is random, so two markers made from the
// same arguments should not be expected to compare equal.
SongMarker marker(std::string name, double seconds, bool clickChange = false) {
    return SongMarker(Uuid::random(), std::move(name), "", 0, seconds,
                      clickChange ? std::optional(ClickChange(120, 4, 4, false)) : std::nullopt);
}

/// A line as the tests state it: id, kind, text and anchor.
struct Shape {
    std::int64_t id;
    Kind kind;
    std::string text;
    std::optional<double> anchor;

    // Compares the anchors as exact doubles, so an expected time has to be the very value the
    // parser computes, such as 60.0 for @1:00.
    friend bool operator==(const Shape&, const Shape&) = default;
    // GoogleTest finds this operator through the argument's type and uses it to print a
    // mismatching Shape readably instead of as raw bytes.
    friend std::ostream& operator<<(std::ostream& out, const Shape& s) {
        return out << "{" << s.id << ", " << static_cast<int>(s.kind) << ", \"" << s.text << "\", "
                   << (s.anchor ? std::to_string(*s.anchor) : "none") << "}";
    }
};

// Keeps the order of the lines but leaves out their segments, so a test that cares about chords
// has to compare segments itself.
std::vector<Shape> shapes(const std::vector<LyricsLine>& lines) {
    std::vector<Shape> out;
    for (const auto& line : lines) out.push_back({line.id, line.kind, line.text, line.anchorSeconds});
    return out;
}

TEST(LyricsParser, ReadsTimeAnchors) {
    // A dot parts the fields just as a colon does: @1.5 is 1 * 60 + 5 = 65 s, not one and a half
    // seconds, and @1:02:03 is 3600 + 120 + 3 = 3723 s. Seconds may exceed 59, doubled colons
    // count as one, and reading stops at the first character that cannot belong to a time, which
    // leaves "e5" as the rest of @1e5.
    const struct {
        std::string line;
        double seconds;
        std::string rest;
    } valid[] = {
        {"@90", 90, ""},
        {"@1:30 Hello", 90, "Hello"},
        {"@ 1:30Hello", 90, "Hello"},
        {"@1.30", 90, ""},
        {"@1.5", 65, ""},
        {"@1:02:03", 3723, ""},
        {"@0:90", 90, ""},
        {"@1::30", 90, ""},
        {"@.5", 5, ""},
        {"@2:00\tand on ", 120, "and on"},
        {"@1e5", 1, "e5"},
        {"@\u0661:\u0660\u0665 x", 0, "x"}, // number characters that are no ASCII digits read as 0
    };
    for (const auto& c : valid) {
        const auto anchor = LyricsParser::parseAnchor(c.line);
        // Has to be an ASSERT, since the next line dereferences the optional.
        ASSERT_TRUE(anchor) << c.line;
        EXPECT_EQ(*anchor, (LyricsParser::Anchor{c.seconds, c.rest})) << c.line;
    }
    // 400 digits exceed the largest double, about 1.8e308, so the number would become infinite;
    // such an anchor is refused whether or not more fields follow.
    const std::string huge = "@" + std::string(400, '9');
    const std::string invalid[] = {"@", "@x", "@:30", "@1:", "@1:2:3:4", "@\t1:00", "90", huge, huge + ":00"};
    for (const auto& line : invalid) EXPECT_FALSE(LyricsParser::parseAnchor(line)) << line;
}

TEST(LyricsParser, RecognisesHeadingTitles) {
    // Braces accept whatever they enclose, even nothing, while parentheses are also common around
    // sung words and are judged more strictly: five words still make a title, six do not, and
    // neither does a bare number. A doubled space inside does not count as another word and stays
    // in the title. Hash signs need text after them.
    const struct {
        std::string line;
        std::optional<std::string> title;
    } cases[] = {
        {"{Chorus}", "Chorus"},
        {"{ Verse 1 }", "Verse 1"},
        {"{}", ""},
        {"(Chorus)", "Chorus"},
        {"(x2)", "x2"},
        {"(3)", std::nullopt},
        {"(oh oh oh oh oh oh)", std::nullopt},
        {"(oh  oh oh oh oh)", "oh  oh oh oh oh"},
        {"((Echo))", std::nullopt},
        {"()", std::nullopt},
        {"(Refr\u00E9n)", "Refr\u00E9n"},
        {"(\u0418\u0433\u0440\u0430)", "\u0418\u0433\u0440\u0430"},
        {"## Bridge", "Bridge"},
        {"#", std::nullopt},
        {"### ", std::nullopt},
        {"[Intro]", std::nullopt}, // a bracket heading is decided with the line's chords
    };
    for (const auto& c : cases) EXPECT_EQ(LyricsParser::headingTitle(c.line), c.title) << c.line;
}

TEST(LyricsParser, SplitsLinesAtBracketedChords) {
    using Segments = std::vector<LyricsSegment>;
    // A chord belongs to the text that follows it, and text before the first chord gets a segment
    // without one. Two chords joined by a slash, with or without spaces, merge into one when the
    // second is a plain note: [C]/[E] becomes C/E. With C/G in front, or Em behind, the slash
    // remains as text. A bracket whose content is no chord stays in the text, and of nested
    // brackets the inner pair is tried.
    const struct {
        std::string line;
        Segments segments;
    } cases[] = {
        {"Hello [Am]world", {{std::nullopt, "Hello "}, {"Am", "world"}}},
        {"[G]Amazing [D/F#]grace", {{"G", "Amazing "}, {"D/F#", "grace"}}},
        {"[Am]", {{"Am", ""}}},
        {"[Chorus] la", {{std::nullopt, "[Chorus] la"}}},
        {"a [b", {{std::nullopt, "a [b"}}},
        {"[ Am7 ]x", {{"Am7", "x"}}},
        {"[C]/[E]lo", {{"C/E", "lo"}}},
        {"[C] / [E]lo", {{"C/E", "lo"}}},
        {"[C/G]/[E]lo", {{"C/G", "/"}, {"E", "lo"}}},
        {"[C]/[Em]", {{"C", "/"}, {"Em", ""}}},
        {"[[Am]x", {{std::nullopt, "["}, {"Am", "x"}}},
        {"[x[Am]]", {{std::nullopt, "[x"}, {"Am", "]"}}},
        {"", {}},
        {"[D]\u0159\u00EDk[A]\u00E1m", {{"D", "\u0159\u00EDk"}, {"A", "\u00E1m"}}},
    };
    for (const auto& c : cases) EXPECT_EQ(LyricsParser::splitIntoSegments(c.line), c.segments) << c.line;
}

TEST(LyricsParser, TellsLineKindsApart) {
    // A line of chords and spaces alone is a chord line whose text is the spaces left over, so two
    // gaps of two spaces give four. A lone bracket that holds no chord is a heading, but once a
    // chord follows it, as in "[Intro] [Am]", the line is ordinary text.
    const struct {
        std::string line;
        Kind kind;
        std::string text;
    } cases[] = {
        {"  Hello  ", Kind::text, "  Hello  "},
        {"[Am]", Kind::chords, ""},
        {"[Am]  [F]  [C]", Kind::chords, "    "},
        {"[Am] [C]", Kind::chords, " "},
        {"[Intro]", Kind::section, "Intro"},
        {"[Intro] [Am]", Kind::text, "[Intro] "},
        {"[]", Kind::section, ""},
        {"[ ]", Kind::section, ""},
        {"{}", Kind::section, ""},
        {"## Bridge", Kind::section, "Bridge"},
        {"(Verse 2)", Kind::section, "Verse 2"},
        {"(oh oh oh oh oh oh)", Kind::text, "(oh oh oh oh oh oh)"},
        {"[G]Amazing [D/F#]grace", Kind::text, "Amazing grace"},
        {"@abc Hello", Kind::text, "@abc Hello"},
    };
    for (const auto& c : cases) {
        const auto lines = parse(c.line, {}, kText);
        // Stops the test before lines[0] is read from an empty result.
        ASSERT_EQ(lines.size(), 1u) << c.line;
        EXPECT_EQ(lines[0].kind, c.kind) << c.line;
        EXPECT_EQ(lines[0].text, c.text) << c.line;
    }
    const auto chords = parse("  Hello  ", {}, kText);
    EXPECT_EQ(chords[0].segments, (std::vector<LyricsSegment>{{std::nullopt, "  Hello  "}}));
    EXPECT_FALSE(chords[0].hasChords());
    // The segment carries the title without its brackets, so a view that draws segments shows the
    // same words as one that draws text.
    const auto heading = parse("[Intro]", {}, kText);
    EXPECT_EQ(heading[0].segments, (std::vector<LyricsSegment>{{std::nullopt, "Intro"}}));
}

TEST(LyricsParser, KeepsLineNumbersAndDropsOnlyTrailingUntimedBlanks) {
    // Blanks at the end vanish, which leaves nothing of a text made of whitespace alone. Blanks
    // before or between other lines stay, since ids count the lines of the source: in the third
    // check "Hello" must keep id 2.
    EXPECT_TRUE(parse("", {}, kText).empty());
    EXPECT_TRUE(parse(" \n\t\n\n", {}, kText).empty());
    EXPECT_EQ(shapes(parse("\n\nHello\n\n", {}, kText)),
              (std::vector<Shape>{{0, Kind::blank, "", {}}, {1, Kind::blank, "", {}}, {2, Kind::text, "Hello", {}}}));
    // An anchor on an otherwise empty line saves it from being trimmed, because its time would be
    // lost with it.
    EXPECT_EQ(shapes(parse("la\n@1:00\n", {}, kText)),
              (std::vector<Shape>{{0, Kind::text, "la", {}}, {1, Kind::blank, "", 60.0}}));

    // Mixes the cases in one text: an anchor before a lyric, one before a heading, one that cannot
    // be read and so stays as text, and a Windows line end after the chords that must not leak
    // into their text.
    const std::string text = "{Intro}\n@0:12 [G]One [C]line\n\n@bad time\n@1:00 {Chorus}\n[Am] [F]\r\nlast";
    const std::vector<Shape> expected = {
        {0, Kind::section, "Intro", {}},  {1, Kind::text, "One line", 12.0},  {2, Kind::blank, "", {}},
        {3, Kind::text, "@bad time", {}}, {4, Kind::section, "Chorus", 60.0}, {5, Kind::chords, " ", {}},
        {6, Kind::text, "last", {}},
    };
    EXPECT_EQ(shapes(parse(text, {}, kText)), expected);

    std::string withLineFeeds = text;
    // The text must contain a carriage return, because erase throws std::out_of_range when find
    // returns npos. Whole lines are compared afterwards, so the segments have to match too.
    withLineFeeds.erase(withLineFeeds.find('\r'), 1);
    EXPECT_EQ(parse(withLineFeeds, {}, kText), parse(text, {}, kText));

    // With marker times the written anchors are dropped but their rest is kept.
    std::vector<Shape> untimed = expected;
    for (auto& shape : untimed) shape.anchor.reset();
    EXPECT_EQ(shapes(parse(text, {}, kMarkers)), untimed);
}

TEST(LyricsParser, AnchorTooLargeToBeATimeStaysText) {
    const std::string line = "@" + std::string(320, '9') + " la";
    const auto lines = parse(line, {}, kText);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].kind, Kind::text);
    EXPECT_EQ(lines[0].text, line);
    EXPECT_FALSE(lines[0].anchorSeconds);
    // Reported lines count from 1 while ids start at 0, so the line with id 0 appears here as 1.
    EXPECT_EQ(LyricsParser::summary(line, {}, kText).invalidTimeLines, std::vector<std::int64_t>{1});
}

TEST(LyricsParser, NumbersRepeatedSections) {
    // Counting ignores case, so Chorus, CHORUS and chorus are one section that appears three
    // times, yet each heading keeps its own spelling. Titles that occur once get no number, which
    // is why "Verse 1" and "Verse 2" stay as written. Empty titles count together and become " 1"
    // and " 2".
    const auto lines = parse("{Chorus}\nla\n{Verse 1}\n{CHORUS}\n(chorus)\n## Bridge\n{Verse 2}\n{}\n[]", {}, kText);
    std::vector<std::string> titles;
    for (const auto& line : lines)
        if (line.kind == Kind::section) titles.push_back(line.text);
    EXPECT_EQ(titles, (std::vector<std::string>{"Chorus 1", "Verse 1", "CHORUS 2", "chorus 3", "Bridge", "Verse 2",
                                                " 1", " 2"}));
    EXPECT_EQ(lines[0].segments, (std::vector<LyricsSegment>{{std::nullopt, "Chorus 1"}}));
    // Titles that differ only in how their accents are composed are the same section.
    const auto refrains = parse("{Refr\u00E9n}\n{REFRE\u0301N}", {}, kText);
    EXPECT_EQ(refrains[0].text, "Refr\u00E9n 1");
    EXPECT_EQ(refrains[1].text, "REFRE\u0301N 2");
}

TEST(LyricsParser, NumbersRepeatedHeadingsThatHashAlike) {
    // A file chooses its headings: these all hash alike in the standard library's
    // string hash. Counted in a hash table, numbering them took quadratic time on
    // the window's thread; the parser's benchmark times it.
    const std::vector<std::string> titles = testing::keysOfOneStringHash(50'000);
    std::string text;
    std::vector<std::string> expected;
    // All titles appear once before the first one repeats, so the counts of 50,000 different
    // titles have to be held at the same time, and the expected list is all the " 1" titles
    // followed by all the " 2" titles.
    for (const char* number : {" 1", " 2"}) {
        for (const std::string& title : titles) {
            text += "{" + title + "}\n";
            expected.push_back(title + number);
        }
    }
    std::vector<std::string> numbered;
    for (const LyricsLine& line : parse(text, {}, kText)) numbered.push_back(line.text);
    ASSERT_EQ(numbered.size(), expected.size());
    EXPECT_TRUE(numbered == expected);
}

TEST(LyricsParser, MarkersTimeTheFirstLyricLineOfTheirSection) {
    const std::string text = "{Chorus}\n\nfirst chorus\n{Verse}\n{Chorus}\n\nsecond chorus\n{Outro}";
    const std::vector<SongMarker> markers = {marker("Chorus 2", 120), marker("Chorus 1", 60), marker("Verse", 90, true),
                                             marker("outro!", 150)};
    const auto lines = parse(text, markers, kMarkers);
    const std::vector<Shape> expected = {
        {0, Kind::section, "Chorus 1", {}},      {1, Kind::blank, "", {}},
        {2, Kind::text, "first chorus", 60.0},   {3, Kind::section, "Verse", {}},
        {4, Kind::section, "Chorus 2", {}},      {5, Kind::blank, "", {}},
        {6, Kind::text, "second chorus", 120.0}, {7, Kind::section, "Outro", 150.0},
    };
    EXPECT_EQ(shapes(lines), expected);
    // The same text with written times ignores the markers.
    for (const auto& line : parse(text, markers, kText)) EXPECT_FALSE(line.anchorSeconds) << line.id;
}

TEST(LyricsParser, EarliestMarkerOfAKeyWinsAndTimesAreNotOverwritten) {
    const std::string text = "{Chorus}\n{Intro}\nla\nlast";
    // Both chorus markers reduce to the same key and the earlier, 30 s, is used. The Chorus
    // heading looks past the Intro heading to "la", which takes 30 s; Intro then leads to the same
    // line, finds it timed and leaves it, so its 10 s is not used.
    const std::vector<SongMarker> markers = {marker("Chorus!", 90), marker("chorus", 30), marker("INTRO", 10),
                                             marker("", 5), marker("...", 6)};
    EXPECT_EQ(shapes(parse(text, markers, kMarkers)), (std::vector<Shape>{{0, Kind::section, "Chorus", {}},
                                                                          {1, Kind::section, "Intro", {}},
                                                                          {2, Kind::text, "la", 30.0},
                                                                          {3, Kind::text, "last", {}}}));

    // The field is overwritten after construction so that the parser meets a NaN whatever the
    // constructor makes of one.
    SongMarker notANumber = marker("Intro", 0);
    notANumber.timeSeconds = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(parse(text, {notANumber}, kMarkers)[2].anchorSeconds);
}

TEST(LyricsParser, SummarisesWhatItFound) {
    const std::string text = "{Verse}\n@0:10 [C]la [G]la\n@x\n@1:00\n[Am]\n@1:2:3:4 no";
    EXPECT_EQ(LyricsParser::summary(text, {}, kText), (LyricsParser::Summary{1, {10, 60}, 3, {3, 6}}));
    EXPECT_EQ(LyricsParser::summary(text, {marker("Verse", 4)}, kMarkers), (LyricsParser::Summary{1, {4}, 3, {}}));
    EXPECT_EQ(LyricsParser::summary("", {}, kText), LyricsParser::Summary{});
}

} // namespace
} // namespace cadenzio
