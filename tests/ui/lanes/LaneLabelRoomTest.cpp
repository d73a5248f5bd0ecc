/*
 * Checks how a label finds room on a line between boxes, by giving LaneLabelRoom::among a table of
 * box layouts and comparing the start and width it returns.
 */
#include "ui/lanes/LaneLabelRoom.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace cadenzio {
namespace {

// A line from x 10 to x 200, 3 … 13 pt high; boxes keep 4 pt clear.
constexpr DrawRect line{10, 3, 190, 10};

TEST(LaneLabelRoomTest, TakesTheFirstStretchThatHoldsTheLabelElseTheWidest) {
    struct Case {
        const char* name;
        std::vector<DrawRect> boxes;
        double wanted;
        std::optional<LaneLabelRoom> room;
    };
    // The width returned is that of the whole free stretch, not of the label: a box from 80 to 90
    // leaves 10 to 76 free, which gives 66. In the overlapping case the stretches are 16, 67 and
    // 36 wide, so none holds 80 and the widest wins.
    for (const Case& testCase : std::initializer_list<Case>{
             {"nothing in the way", {}, 50, LaneLabelRoom{10, 190}},
             {"a box on the start", {{0, 0, 20, 12}}, 50, LaneLabelRoom{24, 176}},
             {"a box too far in for the label before it", {{40, 0, 10, 12}}, 50, LaneLabelRoom{54, 146}},
             {"the label fits before the box", {{80, 0, 10, 12}}, 50, LaneLabelRoom{10, 66}},
             {"boxes above and below the band do not count",
              {{20, 0, 100, 3}, {20, 13, 100, 9}},
              50,
              LaneLabelRoom{10, 190}},
             {"overlapping boxes take one stretch",
              {{30, 0, 20, 12}, {45, 2, 30, 12}, {150, 0, 10, 12}},
              80,
              LaneLabelRoom{79, 67}},
             {"no stretch holds it: the widest, the leftmost of equals",
              {{50, 0, 10, 12}, {100, 0, 10, 12}, {150, 0, 10, 12}},
              300,
              LaneLabelRoom{10, 36}},
             {"a box past the line's end", {{250, 0, 10, 12}}, 50, LaneLabelRoom{10, 190}},
             {"no stretch as wide as the least", {{14, 0, 180, 12}}, 50, std::nullopt},
         }) {
        SCOPED_TRACE(testCase.name);
        // The last argument is the least width worth returning: in the final case only 198 to 200
        // is left, less than 10.
        EXPECT_EQ(LaneLabelRoom::among(testCase.boxes, line, testCase.wanted, 10), testCase.room);
    }
}

} // namespace
} // namespace cadenzio
