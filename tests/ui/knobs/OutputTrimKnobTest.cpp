/*
 * Checks the output trim knob at two levels: the drag logic alone, fed with distances as plain
 * numbers, and the real widget, fed with mouse events and probed by pixel. In both, a small owner
 * records each reported value and hands it back, so the next step starts from what the owner
 * holds. The expected numbers rest on one scale: 0.12 dB per point of movement, steps of 0.5 dB
 * and a range of -24 to +12 dB.
 */
#include "ui/knobs/qt/OutputTrimKnob.hpp"
#include "ui/knobs/OutputTrimKnobInteraction.hpp"
#include "ui/support/RenderOutput.hpp"
#include "ui/support/ViewProbe.hpp"

#include <QTest>

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

namespace cadenzio {
namespace {

using test::colorsClose;
using test::opaque;
using test::over;

/// The owner of a trim, which stores each reported value and hands it back.
struct Owner {
    // The callback captures this, so an Owner has to stay where it was built; a copied knob would
    // still report into the first one.
    explicit Owner(double decibels) : decibels(decibels), knob([this](double d) { store(d); }) {}
    void store(double d) {
        reports.push_back(d);
        decibels = d;
    }
    void drag(double x, double y, bool enabled = true) { knob.dragChanged(x, y, decibels, enabled); }
    double decibels;
    std::vector<double> reports;
    OutputTrimKnobInteraction knob;
};

TEST(OutputTrimKnobTest, AClickSnapsToTheHalfDecibelGrid) {
    // 0.3 lies nearest to 0.5 on the grid, so a press without movement already changes the value.
    // -6 is on the grid and equals what the owner holds, so nothing is reported.
    Owner offGrid(0.3);
    offGrid.drag(0, 0);
    EXPECT_EQ(offGrid.reports, std::vector<double>{0.5});
    offGrid.knob.dragEnded();
    Owner onGrid(-6);
    onGrid.drag(0, 0);
    EXPECT_TRUE(onGrid.reports.empty());
    EXPECT_EQ(onGrid.knob.displayed(-6), -6);
}

TEST(OutputTrimKnobTest, DragsFollowTheTotalTranslationWithinTheRange) {
    Owner owner(0);
    owner.drag(0, 0);
    // Distances count from the press, not from the last call, so 50 and then 100 mean 6 and then
    // 12 dB.
    owner.drag(50, 0);
    owner.drag(100, 0);
    EXPECT_EQ(owner.reports.back(), 12);
    const std::size_t reports = owner.reports.size();
    owner.drag(140, 0);
    EXPECT_EQ(owner.reports.size(), reports) << "held at +12, which the owner already holds";
    EXPECT_EQ(owner.knob.displayed(owner.decibels), 12);
    owner.knob.dragEnded();
    EXPECT_FALSE(owner.knob.isDragging());

    Owner diagonal(0);
    diagonal.drag(0, 0);
    diagonal.drag(-50, -50); // 50 up and 50 left cancel out
    EXPECT_TRUE(diagonal.reports.empty());
    // 10 right and 10 up make 20 pt, or 2.4 dB, which the grid rounds to 2.5.
    diagonal.drag(10, -10); // up and right both raise
    EXPECT_NEAR(diagonal.reports.back(), 2.5, 1e-12);

    // 100 pt down asks for -20 - 12 = -32 dB; the range stops it at -24, the left end of the dial.
    Owner low(-20);
    low.drag(0, 0);
    low.drag(0, 100);
    EXPECT_EQ(low.reports.back(), -24);
    EXPECT_EQ(OutputTrimKnobInteraction::angle(low.decibels), -135);
}

TEST(OutputTrimKnobTest, DoubleClickResetsAndADisabledKnobIgnoresEverything) {
    Owner owner(0);
    owner.knob.doubleClicked(true);
    EXPECT_EQ(owner.reports, std::vector<double>{0}) << "also when already at 0 dB";
    Owner disabled(4);
    disabled.knob.doubleClicked(false);
    disabled.drag(0, 0, false);
    disabled.drag(30, 0, false);
    EXPECT_TRUE(disabled.reports.empty());
    EXPECT_FALSE(disabled.knob.isDragging());
}

TEST(OutputTrimKnobTest, AnglesAndReadouts) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The 36 dB of the range spread evenly over 270 degrees, 7.5 per dB: 0 dB gives -135 + 24 *
    // 7.5 = 45. Values past either end stay at that end, and NaN points to the lower one.
    for (auto [decibels, angle] : {std::pair{-24.0, -135.0},
                                   {0.0, 45.0},
                                   {12.0, 135.0},
                                   {15.0, 135.0},
                                   {-40.0, -135.0},
                                   {nan, -135.0},
                                   {-6.0, 0.0}})
        EXPECT_DOUBLE_EQ(OutputTrimKnobInteraction::angle(decibels), angle) << decibels;
    struct Readout {
        double decibels;
        const char* text;
        bool primary;
    };
    // 0.04 reads as zero, with neither sign nor emphasis. Unlike the angle, the readout does not
    // stop at the range, so 15 is shown as it is.
    for (const Readout& r :
         {Readout{0.04, "0.0 dB", false}, Readout{-0.5, "-0.5 dB", true}, Readout{0.5, "+0.5 dB", true},
          Readout{15, "+15.0 dB", true}, Readout{0, "0.0 dB", false}}) {
        EXPECT_EQ(OutputTrimKnobInteraction::readout(r.decibels), r.text);
        EXPECT_EQ(OutputTrimKnobInteraction::readoutIsPrimary(r.decibels), r.primary) << r.decibels;
    }
}

/// The knob widget with an owner that hands every trim back.
struct KnobWidget {
    explicit KnobWidget(double decibels, bool enabled = true) {
        widget = std::make_unique<OutputTrimKnob>(
            decibels,
            [this](double d) {
                reports.push_back(d);
                widget->setDecibels(d);
            },
            22, enabled);
        widget->resize(widget->sizeHint());
        widget->show();
    }
    QPoint centre() const { return QPoint(11, widget->height() / 2); }
    std::vector<double> reports;
    std::unique_ptr<OutputTrimKnob> widget;
};

TEST(OutputTrimKnobTest, RealMouseDragsAndDoubleClicks) {
    KnobWidget knob(0);
    test::drag(knob.widget.get(), knob.centre(), knob.centre() + QPoint(20, -5));
    ASSERT_FALSE(knob.reports.empty());
    EXPECT_EQ(knob.reports.back(), 3) << "25 pt right and up: 3 dB";
    EXPECT_FALSE(knob.widget->interaction().isDragging());
    test::doubleClick(knob.widget.get(), knob.centre());
    EXPECT_EQ(knob.reports.back(), 0);

    KnobWidget disabled(-3, false);
    test::drag(disabled.widget.get(), disabled.centre(), disabled.centre() + QPoint(40, 0));
    test::doubleClick(disabled.widget.get(), disabled.centre());
    EXPECT_TRUE(disabled.reports.empty());
}

TEST(OutputTrimKnobTest, RendersThePointerAndReadoutInBothThemes) {
    for (const AppTheme theme : allAppThemes) {
        SCOPED_TRACE(rawValue(theme));
        const DesignTokens tokens(theme);
        const QColor background = opaque(tokens.transportBar());
        // −6 dB points straight up: the 2 pt pointer covers the two pixel columns left and right of the centre.
        KnobWidget enabled(-6);
        enabled.widget->setTokens(tokens);
        const QImage image = test::renderWidget(*enabled.widget, background);
        test::saveRender(image, "trim-knob-" + std::string(rawValue(theme)));
        // The dial is 22 pt high and centred in the widget, so its middle is at top + 11. Row top
        // + 5 hits the pointer; row top + 16 lies below the middle, where only the face shows.
        const int top = (image.height() - 22) / 2;
        EXPECT_TRUE(colorsClose(image.pixelColor(10, top + 5), opaque(tokens.accent())));
        EXPECT_TRUE(colorsClose(image.pixelColor(11, top + 16), opaque(tokens.surfaceElevated()))) << "the face";

        KnobWidget disabled(-6, false);
        disabled.widget->setTokens(tokens);
        const QImage dim = test::renderWidget(*disabled.widget, background);
        test::saveRender(dim, "trim-knob-disabled-" + std::string(rawValue(theme)));
        const QColor face = over(background, tokens.surfaceElevated().fadedTo(0.4));
        EXPECT_TRUE(colorsClose(dim.pixelColor(11, top + 16), face)) << "the whole control at opacity 0.4";
        // Face and pointer are faded one by one, not as one layer, so the pointer's 0.35 * 0.4 =
        // 0.14 goes over the already dimmed face.
        EXPECT_TRUE(colorsClose(dim.pixelColor(10, top + 5), over(face, tokens.textSecondary().fadedTo(0.35 * 0.4))));
    }
}

} // namespace
} // namespace cadenzio
