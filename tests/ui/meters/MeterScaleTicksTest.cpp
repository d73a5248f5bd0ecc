/*
 * Checks where the ticks and labels of a decibel scale go and how strongly they are drawn. The
 * first two tests query MeterScaleTicksLayout::rows, which returns one row per mark in the order
 * given, with or without labels. The last one renders the MeterScaleTicks widget in both themes
 * and probes pixels at positions worked out from the same geometry.
 */
#include "ui/meters/qt/MeterScaleTicks.hpp"
#include "ui/meters/MeterScaleTicksLayout.hpp"
#include "ui/support/RenderOutput.hpp"
#include "ui/support/ViewProbe.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace cadenzio {
namespace {

using test::colorsClose;
using test::over;

TEST(MeterScaleTicksTest, MarksSitAtTheirMeterHeightWithinHalfAPointOfTheEdges) {
    const std::vector<double> marks = {0, -6, -12, -18, -36, -60, -70, -0.4};
    const auto rows = MeterScaleTicksLayout::rows({26, 100}, true, marks, 10);
    ASSERT_EQ(rows.size(), marks.size());
    // A mark's centre is (1 − travel) × 100, kept between 0.5 and 99.5 so that a 1 pt tick is not
    // cut off. For −6 dB the travel is 0.78, which gives 22; −60 and −70 dB both end at 99.5. The
    // last value shows the straight line between −6 and 0 dB.
    const double expectedCentres[] = {0.5, 22, 100 - 61.5, 55, 82, 99.5, 99.5, (1 - (0.78 + 5.6 / 6 * 0.22)) * 100};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(marks[i]);
        EXPECT_NEAR(rows[i].tick.midY(), expectedCentres[i], 1e-9);
        EXPECT_NEAR(rows[i].labelFrame.midY(), expectedCentres[i], 1e-9);
        EXPECT_EQ(rows[i].tick.width, 5);
        EXPECT_EQ(rows[i].tick.height, 1);
    }
    EXPECT_EQ(rows[0].label, "0");
    EXPECT_EQ(rows[1].label, "-6");
    EXPECT_EQ(rows[4].label, "-36");
    // Rounding −0.4 must not leave a minus sign in front of the zero.
    EXPECT_EQ(rows[7].label, "0") << "a mark within half a dB of 0 reads 0";
    EXPECT_EQ(rows[0].tickOpacity, 0.55);
    EXPECT_EQ(rows[7].tickOpacity, 0.32) << "only the exact 0 dB mark is drawn stronger";
    // Row centred at x = 14: a 16 pt label, 2 pt, the 5 pt tick.
    EXPECT_DOUBLE_EQ(rows[0].labelFrame.x, 2.5);
    EXPECT_DOUBLE_EQ(rows[0].tick.x, 20.5);
}

TEST(MeterScaleTicksTest, WithoutLabelsTicksAreThreePointsWideAtTheLeftEdge) {
    const double marks[] = {0, -18};
    for (const MeterScaleTickRow& row : MeterScaleTicksLayout::rows({3, 40}, false, marks, 10)) {
        EXPECT_TRUE(row.label.empty());
        EXPECT_EQ(row.tick.x, 0);
        EXPECT_EQ(row.tick.width, 3);
    }
    // A scale lower than one point keeps its marks inside it.
    for (const MeterScaleTickRow& row : MeterScaleTicksLayout::rows({3, 0.5}, false, marks, 10))
        EXPECT_EQ(row.tick.midY(), 0.5);
}

TEST(MeterScaleTicksTest, RenderedTicksAndLabelsInBothThemes) {
    for (const AppTheme theme : allAppThemes) {
        SCOPED_TRACE(rawValue(theme));
        const DesignTokens tokens(theme);
        const QColor background = test::opaque(tokens.surface());
        const auto marks = MeterScaleTicksLayout::standardMarks();
        MeterScaleTicks withLabels(true, {marks.begin(), marks.end()});
        withLabels.setTokens(tokens);
        // With a height of 125 the −6 dB mark lies at 0.22 × 125 = 27.5, so its tick fills row 27
        // exactly and can be compared with an unmixed colour.
        withLabels.resize(26, 125);
        const QImage image = test::renderWidget(withLabels, background);
        test::saveRender(image, "meter-scale-ticks-" + std::string(rawValue(theme)));
        // The 0 dB tick (centred at y = 0.5, x 20.5 ... 25.5) is stronger than the −6 dB tick (y = 27.5).
        EXPECT_TRUE(colorsClose(image.pixelColor(23, 0), over(background, tokens.textSecondary().fadedTo(0.55)), 4));
        EXPECT_TRUE(colorsClose(image.pixelColor(23, 27), over(background, tokens.textSecondary().fadedTo(0.32)), 4));
        int labelPixels = 0;
        // Columns 0 to 18 hold the label frame, which ends at 18.5, and stop before the ticks at
        // 20.5. A plain count keeps the check independent of glyph shapes.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < 19; ++x) labelPixels += image.pixelColor(x, y) != background;
        EXPECT_GT(labelPixels, 20) << "the labels are drawn";

        MeterScaleTicks bare(false, {marks.begin(), marks.end()});
        bare.setTokens(tokens);
        bare.resize(26, 125);
        const QImage bareImage = test::renderWidget(bare, background);
        // Unlabelled ticks occupy columns 0 to 2, so everything to their right must equal the
        // background.
        for (int y = 0; y < bareImage.height(); ++y)
            for (int x = 3; x < bareImage.width(); ++x)
                ASSERT_EQ(bareImage.pixelColor(x, y), background) << "no label at " << x << "," << y;
    }
}

} // namespace
} // namespace cadenzio
