/*
 * Compares paintLaneFill with Qt's own antialiased path fill by painting each rectangle both ways
 * under the same transform and checking the two images pixel by pixel.
 */
#include "ui/lanes/qt/LaneDrawingPainter.hpp"

#include "ui/support/RenderOutput.hpp"
#include "ui/support/ViewProbe.hpp"
#include "ui/theme/qt/QtColor.hpp"

#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

namespace cadenzio {
namespace {

TEST(LaneDrawingPainterTest, RectanglesOffThePixelGridLookAsTheirAntialiasedFill) {
    struct Case {
        DrawRect rect;
        QTransform transform;
    };
    // Being translucent, the colour would show a pixel painted twice, which an opaque one would
    // hide.
    const RgbaColor color{0.2, 0.4, 0.9, 0.7};
    // What counts is how much of a pixel is covered. The second rectangle fills 0.5 * 0.3 = 0.15
    // of one pixel, so the colour lands there at 0.15 * 0.7 = 0.105. The third spans 30.7 to 32.3,
    // so it covers columns 30 and 32 by 0.3 each and 31 in full.
    for (const Case& c : std::initializer_list<Case>{
             {{10.4, 3.25, 44.3, 20.5}, {}},
             {{20.2, 5.6, 0.5, 0.3}, {}}, // within one pixel
             {{30.7, 2, 1.6, 30}, {}},    // across two pixel edges, narrower than two pixels
             {{8, 4, 16, 16}, {}},        // on the grid
             {{-3.5, -2.5, 10, 10}, {}},  // partly outside
             {{5.5, 5.5, 12.25, 9.75}, QTransform::fromTranslate(7, 3)},
             {{5.5, 5.5, 12.25, 9.75}, QTransform::fromScale(1.5, 1.5)}, // the painter's own way
         }) {
        const auto render = [&](bool ours) {
            return test::renderPainter({80, 40}, Qt::white, [&](QPainter& painter) {
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setTransform(c.transform);
                if (ours) {
                    paintLaneFill(painter, LaneFill{c.rect, color});
                    return;
                }
                QPainterPath path;
                path.addRect(c.rect.x, c.rect.y, c.rect.width, c.rect.height);
                painter.fillPath(path, toQColor(color));
            });
        };
        const QImage ours = render(true);
        const QImage expected = render(false);
        for (int y = 0; y < ours.height(); ++y)
            for (int x = 0; x < ours.width(); ++x)
                ASSERT_TRUE(test::colorsClose(ours.pixelColor(x, y), expected.pixelColor(x, y), 3))
                    << "(" << x << ", " << y << ") of " << c.rect.x << ", " << c.rect.y << ", " << c.rect.width << " x "
                    << c.rect.height;
    }
}

} // namespace
} // namespace cadenzio
