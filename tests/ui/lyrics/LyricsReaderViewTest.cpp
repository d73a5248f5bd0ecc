/*
 * Tests the lyrics widget on screen with a timed hymn: colours and positions of the drawn lines,
 * wrapping in a narrow window, and scrolling with playback. The helpers look up rows and texts in
 * the view's layout, and glyphBox turns them into image areas to search for a colour. Layout
 * positions count from the top of the whole text, so the scroll offset must be subtracted before
 * they are compared with pixels. The last test feeds new contents to one open view, and its steps
 * build on the scroll position left by the step before.
 */
#include "ui/lyrics/qt/LyricsReaderView.hpp"
#include "ui/drawing/qt/QtTextMetrics.hpp"
#include "ui/support/PixelProbes.hpp"
#include "ui/support/RenderOutput.hpp"
#include "ui/theme/qt/QtColor.hpp"

#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace cadenzio {
namespace {

// Lines 0-12; the current line at 21 s is line 7.
constexpr std::string_view kHymn = "{Verse 1}\n"
                                   "@0:00 [G]Amazing [D]grace, how [Em]sweet the [C]sound\n"
                                   "@0:08 That [G]saved a [D]wretch like [G]me\n"
                                   "[G] [D] [Em] [C]\n"
                                   "\n"
                                   "(Refr\u00E9n)\n"
                                   "@0:18 [Am]Kde domov [C]m\u016Fj\n"
                                   "@0:20 I [G]once was [D]lost but [Em]now am [C]found\n"
                                   "@0:28 Was [G]blind but [D]now I [G]see\n"
                                   "@0:36 Through many dangers, toils and snares\n"
                                   "@0:44 I have already come\n"
                                   "@0:52 [G]'Tis grace hath brought me [D]safe thus [G]far\n"
                                   "@1:00 And grace will lead me home";

// Leaves the font size at its default, which the tests below take to be 56. Only the elapsed time
// differs between calls, so it alone decides the current line.
LyricsReaderContent hymn(double elapsed) {
    LyricsReaderContent content;
    content.text = std::string(kHymn);
    content.elapsedSeconds = elapsed;
    content.durationSeconds = 70;
    return content;
}

// The returned reference points into the given layout and is valid only as long as that layout is.
// A missing line throws, which fails the test at once, since there is no row to return.
const LyricsReaderLayout::Row& rowOf(const LyricsReaderLayout& layout, std::int64_t lineID) {
    for (const auto& row : layout.rows())
        if (row.lineID == lineID) return row;
    throw std::runtime_error("no row");
}

// Matches the whole drawn piece, including a trailing space: "lost " is found, "lost" is not. If a
// text occurs twice in the row, the first one wins.
const DrawText& textOf(const LyricsReaderLayout::Row& row, std::string_view name) {
    for (const DrawItem& item : row.items)
        if (const auto* text = std::get_if<DrawText>(&item); text && text->text == name) return *text;
    throw std::runtime_error("no text " + std::string(name));
}

/// The box of a drawn text's glyphs above the baseline, in the view's coordinates.
QRect glyphBox(const DrawText& text, int offset) {
    QtTextMetrics metrics;
    const double width = metrics.width(text.text, text.font);
    const double ascent = metrics.line(text.font).ascent;
    // The origin is the baseline, so the top is one ascent higher, then moved up by the scroll
    // offset. A baseline at 500 with ascent 50 and offset 300 gives a top of 150.
    return QRect(static_cast<int>(text.origin.x), static_cast<int>(text.origin.y - ascent) - offset,
                 static_cast<int>(width), static_cast<int>(ascent));
}

// Opens a reader window and waits until it is exposed. Colours, content and size are set before
// show, so the view starts on screen with its final layout.
struct ShownReader {
    explicit ShownReader(const LyricsReaderContent& content, QSize size, AppTheme theme = AppTheme::dark) {
        view.setTokens(DesignTokens(theme));
        view.setContent(content);
        view.resize(size);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    LyricsReaderView view;
};

const DrawText& firstText(const LyricsReaderLayout::Row& row) {
    for (const DrawItem& item : row.items)
        if (const auto* text = std::get_if<DrawText>(&item)) return *text;
    throw std::runtime_error("no text");
}

TEST(LyricsReaderView, RendersTheCurrentLineHighlightedChordsAboveAndPassedLinesDimmed) {
    for (const AppTheme theme : allAppThemes) {
        SCOPED_TRACE(std::string(rawValue(theme)));
        const DesignTokens tokens(theme);
        ShownReader reader(hymn(21), {1280, 720}, theme);
        const LyricsReaderLayout& layout = reader.view.layout();
        ASSERT_EQ(layout.state().currentLineID, 7);
        const int offset = reader.view.scrollOffset();
        const QImage image = reader.view.grab().toImage();
        test::saveRender(image, "lyrics-reader-" + std::string(rawValue(theme)));

        // The current line stands 28 % down, on its highlight with the accent bar
        // at its leading edge (the side padding is 28 pt at 56 pt).
        const LyricsReaderLayout::Row& current = rowOf(layout, 7);
        // Scroll positions are whole pixels while row positions are fractions, hence the tolerance
        // of 1.
        EXPECT_NEAR(current.top + 0.28 * current.height - offset, 0.28 * 720, 1);
        const int middle = static_cast<int>(current.top + current.height / 2) - offset;
        const RgbaColor background = tokens.background();
        const RgbaColor highlight = tokens.accent().withOpacity(theme == AppTheme::dark ? 0.22 : 0.16);
        // Three samples on one height: x = 30 is inside the bar that starts at 28, x = 34 is past
        // the bar on the highlight, and x = 20 is in the side padding left of both.
        EXPECT_TRUE(test::colorsClose(image.pixelColor(30, middle), toQColor(tokens.accent())));
        EXPECT_TRUE(test::colorsClose(image.pixelColor(34, middle), test::blended(highlight, background)));
        EXPECT_TRUE(test::colorsClose(image.pixelColor(20, middle), toQColor(background)));

        // Chords in yellow over the syllables they change on, the lyrics in the primary colour.
        const DrawText& chord = textOf(current, "D");
        const DrawText& syllable = textOf(current, "lost ");
        EXPECT_EQ(chord.origin.x, syllable.origin.x);
        // Smaller y is higher up, so the chord's baseline must be more than 30 above the lyric's.
        EXPECT_LT(chord.origin.y, syllable.origin.y - 30);
        EXPECT_TRUE(test::regionHolds(image, glyphBox(chord, offset), toQColor(tokens.meterYellow())));
        EXPECT_TRUE(test::regionHolds(image, glyphBox(syllable, offset), toQColor(tokens.textPrimary())));

        // A passed line: faded lyrics and chords; the heading half-strength.
        const LyricsReaderLayout::Row& passed = rowOf(layout, 6);
        const QRect passedWord = glyphBox(textOf(passed, "Kde "), offset);
        EXPECT_TRUE(
            test::regionHolds(image, passedWord, test::blended(fadedBy(tokens.textSecondary(), 0.55), background)));
        // The check above finds a faded shade somewhere in the box; this one makes sure that no
        // full-strength glyph is there too.
        EXPECT_FALSE(test::regionHolds(image, passedWord, toQColor(tokens.textPrimary()), 2));
        EXPECT_TRUE(test::regionHolds(image, glyphBox(textOf(passed, "Am"), offset),
                                      test::blended(tokens.meterYellow().withOpacity(0.5), background)));
        // The heading is drawn in capitals and without its parentheses, so the accented letter
        // must be capitalised as well.
        EXPECT_TRUE(test::regionHolds(image, glyphBox(textOf(rowOf(layout, 5), "REFR\u00C9N"), offset),
                                      test::blended(tokens.accent().withOpacity(0.5), background)));
        // A later line in full colour.
        EXPECT_TRUE(
            test::regionHolds(image, glyphBox(firstText(rowOf(layout, 9)), offset), toQColor(tokens.textPrimary())));
    }
}

TEST(LyricsReaderView, ANarrowReaderWrapsWholeWordsWithTheirChords) {
    ShownReader reader(hymn(21), {480, 720});
    const LyricsReaderLayout& layout = reader.view.layout();
    const int offset = reader.view.scrollOffset();
    const QImage image = reader.view.grab().toImage();
    test::saveRender(image, "lyrics-reader-narrow");

    // "I once was lost but now am found" takes three rows; each chord keeps its syllable.
    const LyricsReaderLayout::Row& current = rowOf(layout, 7);
    std::vector<double> baselines;
    // Size 56 picks out the lyrics, since chords are smaller. Pieces on one wrapped row share a
    // baseline and follow each other, so comparing with the last entry is enough to count each row
    // once.
    for (const DrawItem& item : current.items)
        if (const auto* text = std::get_if<DrawText>(&item); text && text->font.size == 56)
            if (baselines.empty() || baselines.back() != text->origin.y) baselines.push_back(text->origin.y);
    // Asks for two rows at least, because the exact number depends on the font's real widths.
    EXPECT_GE(baselines.size(), 2u);
    // The first entry names the pair type; the braced ones after it take the same type.
    for (const auto& [chord, syllable] : {std::pair{"G", "once "}, {"D", "lost "}, {"Em", "now "}, {"C", "found"}}) {
        const DrawText& above = textOf(current, chord);
        const DrawText& below = textOf(current, syllable);
        EXPECT_EQ(above.origin.x, below.origin.x) << chord;
        EXPECT_GT(below.origin.y - above.origin.y, 30) << chord;
        // The upper bound catches a chord left behind on the wrapped row above its syllable.
        EXPECT_LT(below.origin.y - above.origin.y, 70) << chord;
        EXPECT_TRUE(test::regionHolds(image, glyphBox(above, offset), toQColor(DesignTokens().meterYellow()))) << chord;
        EXPECT_LE(below.origin.x + QtTextMetrics().width(below.text, below.font), 480) << syllable;
    }
    // The last word stands lower than the first, so the line really did wrap.
    EXPECT_GT(textOf(current, "found").origin.y, textOf(current, "once ").origin.y);
}

TEST(LyricsReaderView, FollowsPlaybackAtOnceOnScreenThenWithAGlideWhenTheLineChanges) {
    ShownReader reader(hymn(21), {1280, 720});
    LyricsReaderView& view = reader.view;
    // Reads the layout afresh on each call, so it follows every setContent. It needs a scroll
    // offset to exist, so it must not be called once autoScroll is off.
    const auto target = [&] {
        return static_cast<int>(std::lround(*view.layout().scrollOffset(view.viewport()->height())));
    };
    // Compared without waiting: the first position is set directly, not reached by a glide.
    EXPECT_EQ(view.scrollOffset(), target());
    // Rules out a view that never scrolled and matches only because the target is the top.
    EXPECT_GT(view.scrollOffset(), 0);

    // Playback moving within the same line does not scroll, even away from where the operator scrolled.
    view.verticalScrollBar()->setValue(5);
    view.setContent(hymn(23));
    EXPECT_EQ(view.scrollOffset(), 5);

    // The next line: a glide, not a jump.
    view.setContent(hymn(37));
    ASSERT_EQ(view.layout().state().scrollIndex, 9);
    // Read before the event loop runs again: a jump would already have arrived.
    EXPECT_LT(view.scrollOffset(), target());
    // Polls while events run, which lets the glide advance, and fails after 3 seconds.
    QTRY_COMPARE_WITH_TIMEOUT(view.scrollOffset(), target(), 3000);

    // Not following playback: the line changes, the view stays.
    const int before = view.scrollOffset();
    LyricsReaderContent still = hymn(61);
    still.autoScroll = false;
    view.setContent(still);
    // Lets any glide finish first; otherwise the comparison below could pass before an unwanted
    // one had moved the view.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view.isGliding(); }));
    EXPECT_EQ(view.scrollOffset(), before);
}

} // namespace
} // namespace cadenzio
