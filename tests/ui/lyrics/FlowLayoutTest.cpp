/*
 * Checks how children are set out in wrapping rows: the total size, the origin of each child and
 * the shift into given bounds.
 */
#include "ui/lyrics/FlowLayout.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace cadenzio {
namespace {

using Origins = std::vector<DrawPoint>;
using Sizes = std::vector<DrawSize>;

TEST(FlowLayout, StartsARowWhenTheNextChildWouldNotFit) {
    // Children in a row stand 5 apart and rows 2 apart. At width 70, two children of 30 take 30 +
    // 5 + 30 = 65; a third would need 100, so it starts a row at 10 + 2 = 12.
    const FlowLayout flow{5, 2};
    const struct {
        const char* name;
        double width;
        Sizes children;
        DrawSize size;
        Origins origins;
    } cases[] = {
        {"wraps the third", 70, {{30, 10}, {30, 8}, {30, 10}}, {65, 22}, {{0, 0}, {35, 0}, {0, 12}}},
        {"a child ending exactly at the edge stays", 65, {{30, 10}, {30, 10}}, {65, 10}, {{0, 0}, {35, 0}}},
        {"rows as tall as their tallest child", 40, {{20, 4}, {15, 9}, {20, 6}}, {40, 17}, {{0, 0}, {25, 0}, {0, 11}}},
        {"children wider than the width stand alone, the width is the width offered",
         50,
         {{100, 10}, {20, 10}, {120, 10}},
         {50, 34},
         {{0, 0}, {0, 12}, {0, 24}}},
        {"no children", 50, {}, {0, 0}, {}},
        {"an infinite width never wraps",
         std::numeric_limits<double>::infinity(),
         {{100, 10}, {100, 10}},
         {205, 10},
         {{0, 0}, {105, 0}}},
    };
    for (const auto& c : cases) {
        const FlowLayout::Arrangement arranged = flow.arrange(c.width, c.children);
        EXPECT_EQ(arranged.size, c.size) << c.name;
        EXPECT_EQ(arranged.origins, c.origins) << c.name;
    }
}

TEST(FlowLayout, SizesWithoutAWidthOnOneRowAndPlacesInsideItsBounds) {
    const FlowLayout flow{5, 2};
    const Sizes children{{30, 10}, {30, 10}, {30, 10}};
    // Without a width nothing wraps: 3 * 30 + 2 * 5 = 100.
    EXPECT_EQ(flow.sizeThatFits(std::nullopt, children), (DrawSize{100, 10}));
    EXPECT_EQ(flow.sizeThatFits(70, children), (DrawSize{65, 22}));
    // Wraps at the bounds' width of 70, then adds their corner to each origin, so (0, 12) becomes
    // (10, 32).
    EXPECT_EQ(flow.place({10, 20, 70, 100}, children), (Origins{{10, 20}, {45, 20}, {10, 32}}));
}

} // namespace
} // namespace cadenzio
