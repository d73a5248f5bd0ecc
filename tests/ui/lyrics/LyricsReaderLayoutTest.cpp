#include "ui/lyrics/LyricsReaderLayout.hpp"
#include "ui/support/FixedTextMetrics.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace cadenzio {
namespace {

// Lines 0-4: heading, chorded lyric, blank, chords only, plain lyric. Without
// anchors the lines spread over the song's 40 s, 10 s apiece.
constexpr std::string_view kSong = "{Verse}\nA[Am]maz[C]ing grace\n\n[D] [G]\nplain words";

// At 20 pt with characters half the size wide: side padding 16, top padding 10,
// rows 3.6 apart, chords above lyrics at 14 pt.
LyricsReaderContent content(std::string_view text, double elapsed = 0) {
    LyricsReaderContent content;
    content.text = std::string(text);
    content.elapsedSeconds = elapsed;
    content.durationSeconds = 40;
    content.fontSize = 20;
    return content;
}

LyricsReaderLayout layOut(const LyricsReaderContent& content, double width = 400,
                          DesignTokens tokens = DesignTokens(AppTheme::dark)) {
    test::FixedTextMetrics metrics;
    return LyricsReaderLayout::make(content, width, tokens, metrics);
}

std::vector<DrawText> texts(const LyricsReaderLayout::Row& row) {
    std::vector<DrawText> found;
    for (const DrawItem& item : row.items)
        if (const auto* text = std::get_if<DrawText>(&item)) found.push_back(*text);
    return found;
}

std::vector<DrawFill> fills(const LyricsReaderLayout::Row& row) {
    std::vector<DrawFill> found;
    for (const DrawItem& item : row.items)
        if (const auto* fill = std::get_if<DrawFill>(&item)) found.push_back(*fill);
    return found;
}

DrawText textNamed(const LyricsReaderLayout::Row& row, std::string_view name) {
    for (const DrawText& text : texts(row))
        if (text.text == name) return text;
    ADD_FAILURE() << "no text " << name << " in row " << row.lineID;
    return {};
}

TEST(LyricsReaderLayout, StacksOneRowPerLineWithTheCurrentLineHighlighted) {
    const DesignTokens tokens(AppTheme::dark);
    const LyricsReaderLayout layout = layOut(content(kSong), 400, tokens);
    ASSERT_EQ(layout.rows().size(), 5u);
    const auto& rows = layout.rows();

    // Heading: 12.4 pt heavy capitals, 4 pt below the row's top.
    EXPECT_EQ(rows[0].top, 10);
    EXPECT_DOUBLE_EQ(rows[0].height, 16.4);
    const DrawText heading = textNamed(rows[0], "VERSE");
    EXPECT_EQ(heading.origin.x, 16);
    EXPECT_DOUBLE_EQ(heading.origin.y, 10 + 4 + 0.8 * 12.4);
    EXPECT_EQ(heading.font, (DrawFont{12.4, DrawFont::Weight::heavy, DrawFont::Design::rounded}));
    EXPECT_EQ(heading.color, tokens.accent());

    // The current line: a chord row of 14 pt above 20 pt lyrics, padded 2 and 8.
    EXPECT_DOUBLE_EQ(rows[1].top, 30);
    EXPECT_DOUBLE_EQ(rows[1].height, 38);
    const auto highlight = fills(rows[1]);
    ASSERT_EQ(highlight.size(), 2u);
    EXPECT_EQ(highlight[0], (DrawFill{{16, 30, 146, 38}, tokens.accent().withOpacity(0.22), 8}));
    EXPECT_EQ(highlight[1], (DrawFill{{16, 33, 4, 32}, tokens.accent(), 2}));
    EXPECT_EQ(textNamed(rows[1], "maz").font.weight, DrawFont::Weight::bold);
    EXPECT_EQ(textNamed(rows[1], "maz").color, tokens.textPrimary());
    EXPECT_EQ(layOut(content(kSong), 400, DesignTokens(AppTheme::light)).rows()[1].items.front(),
              (DrawItem{DrawFill{{16, 30, 146, 38}, DesignTokens(AppTheme::light).accent().withOpacity(0.16), 8}}));

    // Blank 12 pt; chords only at 17 pt, 10 pt apart; the plain line semibold.
    EXPECT_DOUBLE_EQ(rows[2].top, 71.6);
    EXPECT_DOUBLE_EQ(rows[2].height, 12);
    EXPECT_DOUBLE_EQ(rows[3].top, 87.2);
    EXPECT_DOUBLE_EQ(textNamed(rows[3], "G").origin.x, 16 + 8.5 + 10);
    EXPECT_DOUBLE_EQ(textNamed(rows[3], "G").origin.y, 87.2 + 2 + 0.8 * 17);
    EXPECT_EQ(textNamed(rows[3], "G").color, tokens.meterYellow());
    EXPECT_DOUBLE_EQ(rows[3].height, 21);
    EXPECT_EQ(textNamed(rows[4], "plain words").font.weight, DrawFont::Weight::semibold);
    EXPECT_TRUE(fills(rows[4]).empty());

    // Below the last row: spacing, then six font sizes of space.
    EXPECT_DOUBLE_EQ(layout.contentHeight(), rows[4].top + rows[4].height + 3.6 + 120);
}

TEST(LyricsReaderLayout, ChordsStandAboveTheirSyllablesAndWordsWrapWhole) {
    // Units: "A" (10 wide), "maz" under "Am " (30), "ing " under "C " (40), then "grace" (50).
    const struct {
        double width;
        double graceX;
        double graceRowTop; // of the second flow row, from the row's content top
    } cases[] = {
        {400, 24 + 80, 0},
        {140, 24, 35}, // 92 pt for the words: "grace" goes to the next row, "Amazing " stays whole
        {100, 24, 35}, // narrower than the first word: it stands alone, unbroken
    };
    for (const auto& c : cases) {
        const LyricsReaderLayout::Row row = layOut(content(kSong), c.width).rows()[1];
        const double top = row.top + 2;
        const DrawText a = textNamed(row, "A");
        const DrawText am = textNamed(row, "Am");
        const DrawText maz = textNamed(row, "maz");
        const DrawText c7 = textNamed(row, "C");
        const DrawText ing = textNamed(row, "ing ");
        const DrawText grace = textNamed(row, "grace");
        EXPECT_EQ(a.origin, (DrawPoint{24, top + 14 + 16})) << c.width;
        EXPECT_EQ(am.origin, (DrawPoint{34, top + 11.2})) << c.width;
        EXPECT_EQ(maz.origin, (DrawPoint{34, top + 14 + 16})) << c.width;
        EXPECT_EQ(c7.origin.x, 64) << c.width;
        EXPECT_EQ(ing.origin, (DrawPoint{64, maz.origin.y})) << c.width;
        EXPECT_EQ(grace.origin, (DrawPoint{c.graceX, top + c.graceRowTop + 14 + 16})) << c.width;
        EXPECT_EQ(am.font, (DrawFont{14, DrawFont::Weight::bold, DrawFont::Design::rounded}));
    }

    // A chord at the end of a line stands over a space after the text.
    const LyricsReaderLayout::Row tail = layOut(content("la la[G]")).rows()[0];
    const auto tailTexts = texts(tail);
    ASSERT_EQ(tailTexts.size(), 3u);
    EXPECT_EQ(textNamed(tail, "G").origin.x, textNamed(tail, "la").origin.x + 20);
    EXPECT_DOUBLE_EQ(tail.height, 38);
}

TEST(LyricsReaderLayout, LinesPassedAreDimmedWhateverTheirKind) {
    const DesignTokens tokens(AppTheme::light);
    // 30 s of 40: the scroll index is 3, the chords row; the current line is the next lyric line.
    const LyricsReaderLayout layout = layOut(content(kSong, 30), 400, tokens);
    EXPECT_EQ(layout.state().scrollIndex, 3);
    EXPECT_EQ(layout.state().currentLineID, 4);
    const auto& rows = layout.rows();
    EXPECT_EQ(textNamed(rows[0], "VERSE").color, tokens.accent().withOpacity(0.5));
    EXPECT_EQ(textNamed(rows[1], "maz").color, fadedBy(tokens.textSecondary(), 0.55));
    EXPECT_EQ(textNamed(rows[1], "maz").font.weight, DrawFont::Weight::semibold);
    EXPECT_EQ(textNamed(rows[1], "Am").color, tokens.meterYellow().withOpacity(0.5));
    EXPECT_TRUE(rows[2].items.empty());
    EXPECT_EQ(textNamed(rows[3], "D").color, tokens.meterYellow()); // at the index: not passed
    EXPECT_EQ(textNamed(rows[4], "plain words").font.weight, DrawFont::Weight::bold);
    EXPECT_EQ(fills(rows[4]).size(), 2u);

    // Not following playback: nothing current, nothing dimmed, no scrolling.
    LyricsReaderContent still = content(kSong, 30);
    still.autoScroll = false;
    const LyricsReaderLayout stillLayout = layOut(still, 400, tokens);
    for (const auto& row : stillLayout.rows()) {
        EXPECT_TRUE(fills(row).empty()) << row.lineID;
        for (const DrawText& text : texts(row)) EXPECT_EQ(text.color.opacity, 1) << text.text;
    }
    EXPECT_EQ(stillLayout.scrollOffset(300), std::nullopt);
}

TEST(LyricsReaderLayout, ChordsFollowShowChordsAndTranspose) {
    LyricsReaderContent hidden = content(kSong);
    hidden.showChords = false;
    const LyricsReaderLayout plain = layOut(hidden);
    EXPECT_EQ(texts(plain.rows()[1]).size(), 1u);
    EXPECT_EQ(texts(plain.rows()[1])[0].text, "Amazing grace");
    EXPECT_DOUBLE_EQ(plain.rows()[1].height, 24);
    EXPECT_TRUE(plain.rows()[3].items.empty());
    EXPECT_EQ(plain.rows()[3].height, 0);
    EXPECT_DOUBLE_EQ(plain.rows()[4].top, plain.rows()[3].top); // an empty row takes no place
    hidden.elapsedSeconds = 30; // the scroll index falls on the hidden chords: nowhere to scroll to
    EXPECT_EQ(layOut(hidden).state().scrollIndex, 3);
    EXPECT_EQ(layOut(hidden).scrollOffset(50), std::nullopt);
    hidden.showChords = true;
    EXPECT_NE(layOut(hidden).scrollOffset(50), std::nullopt);

    const struct {
        const char* text;
        std::int64_t transpose;
        std::vector<std::string> labels;
    } cases[] = {
        {"[A]la [Am7]la", 2, {"B", "Bm7"}}, {"[A]la [H7]la", 2, {"H", "C#7"}}, {"[A]la [Bb]la", 12, {"A", "Bb"}},
        {"[A]la [Bb]la", -12, {"A", "Bb"}}, {"[A] [H]", 2, {"H", "C#"}},
    };
    for (const auto& c : cases) {
        LyricsReaderContent transposed = content(c.text);
        transposed.transpose = c.transpose;
        std::vector<std::string> labels;
        for (const DrawText& text : texts(layOut(transposed).rows()[0]))
            if (text.font.size < 20) labels.push_back(text.text);
        EXPECT_EQ(labels, c.labels) << c.text << " " << c.transpose;
    }
}

TEST(LyricsReaderLayout, ScrollOffsetPutsThePlaybackLineAtTheReadingPosition) {
    // Forty plain lines, one every 10 s.
    std::string text;
    for (int i = 0; i < 40; ++i) text += "line " + std::to_string(i) + "\n";
    LyricsReaderContent lines = content(text);
    lines.durationSeconds = 390;
    const auto offsetAt = [&](double elapsed, double visible) {
        lines.elapsedSeconds = elapsed;
        return layOut(lines).scrollOffset(visible);
    };
    // Each row 24 tall, 27.6 apart, the first at 10.
    EXPECT_DOUBLE_EQ(*offsetAt(200, 300), 10 + 20 * 27.6 + 0.28 * 24 - 0.28 * 300);
    EXPECT_EQ(*offsetAt(0, 300), 0);
    const LyricsReaderLayout end = layOut(lines);
    EXPECT_DOUBLE_EQ(*offsetAt(390, 1000), end.contentHeight() - 1000);
    EXPECT_EQ(*offsetAt(390, 5000), 0); // everything visible

    EXPECT_EQ(layOut(content("")).scrollOffset(300), std::nullopt);
    EXPECT_EQ(layOut(content("")).contentHeight(), 10 + 120);

    LyricsReaderContent broken = content(kSong);
    broken.fontSize = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(layOut(broken).fontSize(), 56);
    broken.fontSize = -3;
    EXPECT_EQ(layOut(broken).fontSize(), 56);
}

TEST(LyricsReaderLayout, RowsBetweenFindsTheRowsOfTheVisibleBand) {
    std::string text;
    for (int i = 0; i < 40; ++i) text += "line " + std::to_string(i) + "\n";
    const LyricsReaderLayout layout = layOut(content(text));
    const auto visible = layout.rowsBetween(300, 400);
    ASSERT_FALSE(visible.empty());
    EXPECT_LT(visible.front().top, 300);
    EXPECT_GT(visible.front().top + visible.front().height, 300);
    EXPECT_LT(visible.back().top, 400);
    EXPECT_GE(std::next(&visible.back())->top, 400);
    EXPECT_TRUE(layout.rowsBetween(5000, 6000).empty());
}

} // namespace
} // namespace cadenzio
