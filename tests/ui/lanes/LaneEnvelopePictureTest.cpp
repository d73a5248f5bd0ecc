#include "ui/lanes/qt/LaneEnvelopePicture.hpp"

#include "ui/lanes/LaneFixtures.hpp"
#include "ui/support/ViewProbe.hpp"

#include <QPainter>

#include <gtest/gtest.h>

namespace cadenzio {
namespace {

/// A lane area 400 × 64 holding one envelope at a steady level, and a label after it.
LaneDrawList area(float level, double width = 400, RgbaColor color = {0, 0, 1, 1}) {
    const LaneEnvelope envelope(std::vector<float>(100, level));
    return {LaneEnvelopeFill{envelope, {width, 64}, color}, LaneFill{{0, 0, 10, 10}, {1, 0, 0, 1}}};
}

TEST(LaneEnvelopePictureTest, TheKeptPictureFollowsEveryChangeOfTheEnvelopes) {
    LaneEnvelopePicture picture;
    const auto render = [&](const LaneDrawList& list) {
        std::size_t painted = 0;
        const QImage image = test::renderPainter({400, 64}, Qt::white,
                                                 [&](QPainter& painter) { painted = picture.paint(painter, list); });
        EXPECT_EQ(painted, 1u); // the label is left to the caller
        return image;
    };
    // A level of 1 reaches 24 pt above the centre line 32: y 8 … 56; a level of 0.5 y 20 … 44.
    const QColor blue(0, 0, 255);
    EXPECT_EQ(render(area(1)).pixelColor(200, 12), blue);
    const QImage lower = render(area(0.5));
    EXPECT_EQ(lower.pixelColor(200, 12), QColor(Qt::white));
    EXPECT_EQ(lower.pixelColor(200, 24), blue);
    EXPECT_EQ(render(area(0.5, 200)).pixelColor(300, 24), QColor(Qt::white));               // a narrower area
    EXPECT_EQ(render(area(0.5, 200, {1, 0, 0, 1})).pixelColor(100, 24), QColor(255, 0, 0)); // another colour

    LaneEnvelopePicture none;
    const LaneDrawList labelOnly{LaneFill{{0, 0, 10, 10}, {1, 0, 0, 1}}};
    test::renderPainter({10, 10}, Qt::white, [&](QPainter& painter) { EXPECT_EQ(none.paint(painter, labelOnly), 0u); });
}

} // namespace
} // namespace cadenzio
