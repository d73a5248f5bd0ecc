#include "ui/drawing/TextBlock.hpp"
#include "ui/support/FixedTextMetrics.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace cadenzio {
namespace {

using Lines = std::vector<std::string>;

// 10 pt: every character 5 pt wide, a line 10 pt tall.
constexpr DrawFont kFont{10, DrawFont::Weight::regular, DrawFont::Design::standard};

TEST(TextBlock, WrapsAtWordEndsBreaksLongWordsAndKeepsLineFeeds) {
    const struct {
        const char* text;
        double width;
        Lines lines;
    } cases[] = {
        {"one two three", 40, {"one two", "three"}},
        {"ab   cd", 10, {"ab", "cd"}}, // spaces hang past the end of a line
        {"abcdefghij", 20, {"abcd", "efgh", "ij"}},
        {"go abcdefghij", 20, {"go", "abcd", "efgh", "ij"}},
        {"a\n\nb\r\nc", 100, {"a", "", "b", "c"}},
        {"  lead", 100, {"  lead"}},
        {"\u0159\u00ED\u0161e \u010Dern\u00E1", 20, {"\u0159\u00ED\u0161e", "\u010Dern", "\u00E1"}},
        {"", 100, {""}},
        {"no limit at all", std::numeric_limits<double>::infinity(), {"no limit at all"}},
    };
    test::FixedTextMetrics metrics;
    for (const auto& c : cases) {
        const TextBlock block = TextBlock::make(c.text, kFont, c.width, metrics);
        EXPECT_EQ(block.lines, c.lines) << c.text;
        EXPECT_EQ(block.height(), 10.0 * static_cast<double>(c.lines.size())) << c.text;
    }
    const TextBlock block = TextBlock::make("one two three", kFont, 40, metrics);
    EXPECT_EQ(block.lineWidths, (std::vector<double>{35, 25}));
    EXPECT_EQ(block.width, 35);
}

TEST(TextBlock, ALimitedBlockShrinksBeforeItCutsOff) {
    test::FixedTextMetrics metrics;
    // 45 pt wide at full size: fits one 40 pt line at 8/9 of the size.
    const TextBlock shrunk = TextBlock::make("aaaa bbbb", kFont, 40, metrics, 1, 0.5);
    EXPECT_EQ(shrunk.lines, Lines{"aaaa bbbb"});
    EXPECT_NEAR(shrunk.font.size, 80.0 / 9, 0.01);
    EXPECT_LE(shrunk.width, 40);
    EXPECT_FALSE(shrunk.isCut);

    // Too long even at half size: the rest is cut off with an ellipsis.
    const TextBlock cut = TextBlock::make("aaaa bbbb", kFont, 20, metrics, 1, 0.5);
    EXPECT_EQ(cut.lines, Lines{"aaaa bb\u2026"});
    EXPECT_EQ(cut.font.size, 5);
    EXPECT_TRUE(cut.isCut);

    const TextBlock twoLines = TextBlock::make("one two three four five six", kFont, 40, metrics, 2, 0.75);
    EXPECT_EQ(twoLines.lines.size(), 2u);
    EXPECT_EQ(twoLines.font.size, 7.5);
    EXPECT_EQ(twoLines.lines.back().substr(twoLines.lines.back().size() - 3), "\u2026");
    EXPECT_TRUE(twoLines.isCut);
    // Lines that only a line feed kept apart fit on one: nothing is cut.
    EXPECT_FALSE(TextBlock::make("ab\ncd", kFont, 40, metrics, 1).isCut);

    // Short enough: nothing changes.
    EXPECT_EQ(TextBlock::make("fits", kFont, 40, metrics, 1, 0.5).font, kFont);
}

TEST(TextBlock, DrawsEachLineByItsAlignmentOnItsBaseline) {
    test::FixedTextMetrics metrics;
    const TextBlock block = TextBlock::make("one two three", kFont, 40, metrics);
    for (const auto& [alignment, firstX, secondX] : {std::tuple{TextBlock::Alignment::leading, 100.0, 100.0},
                                                     std::tuple{TextBlock::Alignment::center, 102.5, 107.5},
                                                     std::tuple{TextBlock::Alignment::trailing, 105.0, 115.0}}) {
        DrawList list;
        block.draw(list, 100, 50, 40, alignment, {1, 0, 0, 1});
        ASSERT_EQ(list.size(), 2u);
        EXPECT_EQ(std::get<DrawText>(list[0]).origin, (DrawPoint{firstX, 58}));
        EXPECT_EQ(std::get<DrawText>(list[1]).origin, (DrawPoint{secondX, 68}));
    }
}

} // namespace
} // namespace cadenzio
