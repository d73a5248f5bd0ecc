/*
 * Checks how marked-up help text is split into styled runs, then coloured and laid out by the rich
 * text widget. The first test compares plain run lists; the later ones build the widget and read
 * back its QTextDocument, its symbol images and its height for a given width. Fragments are picked
 * by index, so those checks depend on the exact source string. Expected line heights are taken
 * from QFontMetrics at run time and compared within 2 pixels, so they follow the font in use.
 */
#include "ui/help/qt/HelpRichText.hpp"
#include "ui/drawing/TextStyle.hpp"
#include "ui/drawing/qt/QtTextMetrics.hpp"
#include "ui/help/HelpRichTextRuns.hpp"
#include "ui/help/HelpTestSupport.hpp"
#include "ui/support/RenderOutput.hpp"

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QVariant>

#include <gtest/gtest.h>

namespace cadenzio {
namespace {

using TextRun = HelpRichTextRun;
using Kind = HelpRichTextRun::Kind;

TEST(HelpRichTextRuns, SymbolsGetASpaceOnEachSideAndNothingElseChanges) {
    const struct {
        const char* source;
        // The runs are compared before Qt joins neighbours, so a space added beside a symbol is a
        // run of its own: {a}{b} gives six runs, two of them spaces between the symbols. Code
        // inside bold splits the bold in two. Doubled braces become single ones in plain text but
        // stay as written inside code.
        std::vector<TextRun> runs;
    } cases[] = {
        {"", {}},
        {"Press {play.fill} now",
         {{Kind::plain, "Press "},
          {Kind::plain, " "},
          {Kind::symbol, "play.fill"},
          {Kind::plain, " "},
          {Kind::plain, " now"}}},
        {"{a}{b}",
         {{Kind::plain, " "},
          {Kind::symbol, "a"},
          {Kind::plain, " "},
          {Kind::plain, " "},
          {Kind::symbol, "b"},
          {Kind::plain, " "}}},
        {"**see `x`tail**", {{Kind::bold, "see "}, {Kind::code, "x"}, {Kind::bold, "tail"}}},
        {"a{{b}}c", {{Kind::plain, "a{b}c"}}},
        {"`{{x}}**`", {{Kind::code, "{{x}}**"}}},
    };
    for (const auto& c : cases) EXPECT_EQ(HelpRichTextRuns::runs(c.source), c.runs) << c.source;
}

/// The formats of the document's fragments, with their texts, in order.
std::vector<std::pair<QString, QTextCharFormat>> fragments(const QTextDocument& document) {
    std::vector<std::pair<QString, QTextCharFormat>> result;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // A fragment never crosses a block, hence the two loops; the flat result does not show
        // where a block ended.
        for (auto it = block.begin(); !it.atEnd(); ++it)
            result.emplace_back(it.fragment().text(), it.fragment().charFormat());
    }
    return result;
}

TEST(HelpRichText, DrawsEachRunInItsStyleAndSymbolsInTheAccent) {
    for (const AppTheme theme : allAppThemes) {
        const DesignTokens tokens(theme);
        HelpRichText text("Press **Space** or {play.fill} and type `Ctrl+S` {nosuch.symbol}.",
                          DrawFont{TextStyle::body}, tokens.textSecondary(), tokens);
        // Each image reads as one U+FFFC. Where the source already has a space beside a symbol,
        // the added one makes two; the full stop follows its symbol directly, so a single space
        // stands there.
        EXPECT_EQ(text.document().toPlainText(),
                  QString::fromUtf8("Press Space or  \uFFFC  and type Ctrl+S  \uFFFC ."));
        // Neighbouring runs of one style read as one fragment.
        const auto parts = fragments(text.document());
        // The order is "Press ", "Space", " or  ", image, "  and type ", "Ctrl+S", two spaces,
        // image, " .", which puts the images at 3 and 7 and the code at 5. A change to the source
        // string can shift these indexes.
        ASSERT_EQ(parts.size(), 9u);
        EXPECT_EQ(parts[0].first, "Press ");
        EXPECT_EQ(parts[0].second.fontWeight(), QFont::Normal);
        EXPECT_EQ(parts[0].second.foreground().color(), toQColor(tokens.textSecondary()));
        EXPECT_EQ(parts[1].first, "Space");
        EXPECT_EQ(parts[1].second.fontWeight(), QFont::Bold);
        EXPECT_EQ(parts[1].second.foreground().color(), toQColor(tokens.textSecondary()));
        EXPECT_EQ(parts[2].first, " or  ");
        EXPECT_TRUE(parts[3].second.isImageFormat());
        EXPECT_EQ(parts[3].second.toImageFormat().width(), TextStyle::body);
        EXPECT_EQ(parts[5].first, "Ctrl+S");
        // QFontInfo reports the font Qt really matched, not just the one requested.
        EXPECT_TRUE(QFontInfo(parts[5].second.font()).fixedPitch());
        EXPECT_EQ(parts[5].second.foreground().color(), toQColor(tokens.accent()));
        EXPECT_TRUE(parts[7].second.isImageFormat());

        // The symbol's image is the accent colour; an unknown symbol keeps its place but shows nothing.
        const auto image = [&text](const QTextCharFormat& format) {
            // The format holds just a name; the picture itself is a resource of the document,
            // stored under that name as its URL.
            return text.document()
                .resource(QTextDocument::ImageResource, QUrl(format.toImageFormat().name()))
                .value<QImage>();
        };
        const QImage play = image(parts[3].second);
        int accent = 0;
        for (int y = 0; y < play.height(); ++y) {
            for (int x = 0; x < play.width(); ++x) {
                const QColor pixel = play.pixelColor(x, y);
                // Antialiased edge pixels are partly transparent, so the colour is compared on
                // opaque ones alone.
                if (pixel.alpha() == 255) {
                    ++accent;
                    EXPECT_TRUE(test::colorsClose(pixel, toQColor(tokens.accent()), 2));
                }
            }
        }
        // Without this count an empty image would pass the loop above, as no pixel would be
        // compared.
        EXPECT_GT(accent, play.width() * play.height() / 4);
        const QImage unknown = image(parts[7].second);
        EXPECT_FALSE(unknown.isNull());
        EXPECT_EQ(unknown.pixelColor(unknown.width() / 2, unknown.height() / 2).alpha(), 0);

        text.resize(360, text.heightForWidth(360));
        QImage render(text.size(), QImage::Format_ARGB32_Premultiplied);
        // A new QImage has uninitialised pixels, so it is filled before the widget is drawn over
        // it.
        render.fill(toQColor(tokens.surface()));
        text.render(&render);
        test::saveRender(render, "help-rich-text-" + std::string(rawValue(theme)));
    }
}

TEST(HelpRichText, WrapsToTheWidthWithThreePointsBetweenLinesAndIsNeverCut) {
    const DesignTokens tokens;
    HelpRichText empty("", DrawFont{TextStyle::body}, tokens.textPrimary(), tokens);
    EXPECT_TRUE(empty.document().toPlainText().isEmpty());

    const std::string sentence = "Every song is measured after it is added, and the playlist keeps its target.";
    HelpRichText text(sentence, DrawFont{TextStyle::body}, tokens.textPrimary(), tokens);
    const int oneLine = text.heightForWidth(2000);
    const int lineHeight = QFontMetrics(toQFont(DrawFont{TextStyle::body})).lineSpacing();
    // The 3 points are counted for a single line too, not just between two.
    EXPECT_NEAR(oneLine, lineHeight + 3, 2);
    int previous = oneLine;
    for (const int width : {300, 160, 80, 20}) {
        const int height = text.heightForWidth(width);
        EXPECT_GE(height, previous) << width;
        previous = height;
    }
    // Each added line adds its height and the 3 pt between lines.
    HelpRichText twoLines(sentence + " " + sentence, DrawFont{TextStyle::body}, tokens.textPrimary(), tokens);
    // At this width the sentence should fit on one line and its doubled form on two, so the
    // heights differ by one line and its spacing.
    const int width = text.sizeHint().width() + 4;
    EXPECT_NEAR(twoLines.heightForWidth(width) - text.heightForWidth(width), lineHeight + 3, 2);
    // A word longer than the width is broken rather than cut.
    HelpRichText longWord(std::string(60, 'x'), DrawFont{TextStyle::body}, tokens.textPrimary(), tokens);
    // Sixty letters without a space offer no normal break; left on one line they would be about
    // one line high and fail here.
    EXPECT_GT(longWord.heightForWidth(100), 3 * lineHeight);
}

} // namespace
} // namespace cadenzio
