/*
 * Tests the volume fader widget through Qt events, both stacked and centred in a row. Lane plays
 * the owner: a gain goes from the slider through onChange into reports and back by setLinearGain,
 * so reports holds what was sent and sliderPosition() tells where the thumb ended. 0 dB is gain 1
 * at position 0.75. Edits are reported only after the first loop turn, which Lane waits for. A
 * double-click on the slider counts only while the pointer is over the control, and its popover
 * opens later, so tests call test::enter first and then wait.
 */
#include "ui/faders/qt/VolumeFaderControl.hpp"
#include "ui/support/RenderOutput.hpp"
#include "ui/support/RepaintSteps.hpp"
#include "ui/support/ViewProbe.hpp"

#include "core/levels/FaderLaw.hpp"
#include "ui/theme/qt/ViewFont.hpp"

#include <QFontMetricsF>

#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace cadenzio {
namespace {

using test::colorsClose;
using test::opaque;
using test::over;

/// A lane row's fader whose owner stores each reported gain and hands it back.
struct Lane {
    explicit Lane(double gain, VolumeFaderLayout layout = VolumeFaderLayout::stacked) {
        VolumeFaderControl::Options options;
        options.linearGain = gain;
        // The closure keeps a pointer to this Lane and uses control, which is set only once
        // make_unique has returned. A Lane must therefore stay where it was built, and nothing may
        // be reported during construction.
        options.onChange = [this](double g) {
            reports.push_back(g);
            control->setLinearGain(g);
        };
        options.layout = layout;
        options.largeFaderTitle = "3";
        control = std::make_unique<VolumeFaderControl>(std::move(options));
        // In a row the height is set from outside, here to 64 px; a stacked fader gets the height
        // of its own size hint.
        control->resize(control->sizeHint().width(),
                        layout == VolumeFaderLayout::centeredInRow ? 64 : control->sizeHint().height());
        control->show();
        // Until edits are accepted, a slider change moves the thumb without a report, and the
        // tests would find reports empty. EXPECT is used because a failing ASSERT returns a value,
        // which a constructor cannot do.
        EXPECT_TRUE(QTest::qWaitFor([this] { return control->interaction().acceptsUserEdits(); }))
            << "the first loop turn after appearing";
    }
    // Closes the popover while the control still exists, since the members are destroyed after
    // this body.
    ~Lane() {
        if (control->popover()) control->popover()->close();
    }
    // 0 is the slider's left edge and 1 its right edge, at half its height.
    QPoint sliderPoint(double fraction) const {
        const QWidget* slider = control->slider();
        return QPoint(static_cast<int>(slider->width() * fraction), slider->height() / 2);
    }
    std::vector<double> reports;
    std::unique_ptr<VolumeFaderControl> control;
};

TEST(VolumeFaderControlTest, UnityMarkStandsAtThreeQuartersOfTheWidthInBothThemes) {
    for (const AppTheme theme : allAppThemes) {
        SCOPED_TRACE(rawValue(theme));
        const DesignTokens tokens(theme);
        for (const auto layout : {VolumeFaderLayout::stacked, VolumeFaderLayout::centeredInRow}) {
            Lane lane(0, layout); // the thumb at the left, clear of the mark
            lane.control->setTokens(tokens);
            const QColor background = opaque(tokens.surface());
            const QImage image = test::renderWidget(*lane.control, background);
            const std::string name = layout == VolumeFaderLayout::stacked ? "stacked" : "row";
            test::saveRender(image, "volume-fader-" + name + "-" + std::string(rawValue(theme)));
            const QRect slider = lane.control->slider()->geometry();
            const int markY = slider.center().y() - 4;
            // Three quarters of 88 px is 66, the boundary between columns 65 and 66, so the mark
            // may fall on either one.
            const QColor left = image.pixelColor(65, markY), right = image.pixelColor(66, markY);
            // Column 69 lies beside the mark in the same row and gives the colour that the
            // translucent mark is blended over.
            const QColor under = image.pixelColor(69, markY);
            const QColor mark = over(under, tokens.textSecondary().fadedTo(0.65));
            EXPECT_TRUE(colorsClose(left, mark, 4) || colorsClose(right, mark, 4)) << name;
        }
    }
}

TEST(VolumeFaderControlTest, DoubleClickPutsBackTheGainAndOpensTheLargeFader) {
    Lane lane(0.5);
    // Without this the double-click would pass as two plain clicks on the slider.
    test::enter(lane.control.get(), QPoint(10, 10));
    test::doubleClick(lane.control->slider(), lane.sliderPoint(0.95));
    ASSERT_FALSE(lane.reports.empty()) << "the first click moved the thumb to the pointer";
    // Position 0.95 lies beyond the 0.75 of gain 1, so a click that followed the pointer reports
    // more than 1.
    EXPECT_GT(lane.reports.front(), 1.0);
    // The gain is put back and the popover opened in a later loop turn, so the checks below hold
    // only after this wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return lane.control->popover() != nullptr; }));
    EXPECT_EQ(lane.reports.back(), 0.5) << "the gain from before the first click";
    EXPECT_TRUE(lane.control->popover()->isVisible());
    EXPECT_DOUBLE_EQ(lane.control->popover()->panel().fader().position(),
                     FaderLaw::normalizedPositionFromLinearGain(0.5));
    EXPECT_TRUE(lane.control->interaction().showsLargeFader());
    lane.control->popover()->close();
    // Closing has to reach both the interaction's flag and the control's popover pointer.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !lane.control->interaction().showsLargeFader(); }));
    EXPECT_EQ(lane.control->popover(), nullptr);
}

TEST(VolumeFaderControlTest, WithoutThePointerOverItNoDoubleClickIsSeen) {
    Lane lane(0.5);
    test::enter(lane.control.get(), QPoint(10, 10));
    // Leaving again ends the watch for double-clicks that entering began.
    test::leave(lane.control.get());
    test::doubleClick(lane.control->slider(), lane.sliderPoint(0.95));
    // Lets work posted to the event loop run, so that a popover opening late would still be
    // caught.
    QTest::qWait(5);
    EXPECT_EQ(lane.control->popover(), nullptr);
    EXPECT_NE(lane.reports.back(), 0.5);
}

TEST(VolumeFaderControlTest, CtrlDragsReportUnityAndShiftDragsMoveFinely) {
    Lane lane(0.1);
    test::drag(lane.control->slider(), lane.sliderPoint(0.1), lane.sliderPoint(0.9), Qt::ControlModifier);
    ASSERT_FALSE(lane.reports.empty());
    // Each change along the way must give gain 1, not just the last one.
    for (double gain : lane.reports) EXPECT_EQ(gain, 1.0);

    // The Shift drag below has to begin as a new drag with its own reference.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !lane.control->interaction().isDraggingSlider(); })) << "released";

    // With Shift the thumb moves by a tenth of the slider's own movement, from where it stood.
    lane.control->setLinearGain(1);
    std::vector<double> raws;
    // The slider's own values are collected because whole pixels need not give exactly 0.75 and
    // 0.25.
    QObject::connect(lane.control->slider(), &SystemSlider::positionEdited, [&](double raw) { raws.push_back(raw); });
    lane.reports.clear();
    test::drag(lane.control->slider(), lane.sliderPoint(0.75), lane.sliderPoint(0.25), Qt::ShiftModifier);
    // The first change only sets the reference, so the thumb needs a second one to move.
    ASSERT_GE(raws.size(), 2u);
    EXPECT_LT(raws.back(), raws.front() - 0.3);
    // If the slider's values fell from 0.75 to 0.25, the thumb would go to 0.75 - 0.1 * 0.5 =
    // 0.70.
    EXPECT_NEAR(lane.control->interaction().sliderPosition(), 0.75 + 0.1 * (raws.back() - raws.front()), 1e-9);
    // The last reported gain and the thumb must stand for the same point of the travel.
    EXPECT_NEAR(FaderLaw::normalizedPositionFromLinearGain(lane.reports.back()),
                lane.control->interaction().sliderPosition(), 1e-9);
}

TEST(VolumeFaderControlTest, ACtrlClickOnTheThumbOrBesideItSetsUnityAfterADrag) {
    struct Case {
        int right; // pixels right of the thumb's centre where the click lands
        const char* name;
    };
    for (const auto layout : {VolumeFaderLayout::stacked, VolumeFaderLayout::centeredInRow}) {
        for (const Case& click : {Case{0, "on the thumb"}, Case{-1, "1 px left of its centre"}, Case{3, "3 px right"},
                                  Case{-5, "5 px left"}}) {
            SCOPED_TRACE(std::string(click.name) + (layout == VolumeFaderLayout::stacked ? " stacked" : " in a row"));
            Lane lane(1, layout);
            SystemSlider* slider = lane.control->slider();
            const QPoint thumb = test::sliderThumbCentre(*slider);
            test::drag(slider, thumb, thumb - QPoint(20, 0));
            ASSERT_TRUE(QTest::qWaitFor([&] { return !lane.control->interaction().isDraggingSlider(); }));
            // Makes sure that the thumb is well away from 0.75 before the reset is tried.
            ASSERT_LT(lane.control->linearGain(), 0.5) << "the drag lowered the gain";
            lane.reports.clear();
            // The centre is measured again because the drag moved the thumb. A click a few pixels
            // beside it must not report the pointer's place in addition to 1.
            QTest::mouseClick(slider, Qt::LeftButton, Qt::ControlModifier,
                              test::sliderThumbCentre(*slider) + QPoint(click.right, 0));
            EXPECT_EQ(lane.reports, std::vector<double>{1.0});
            EXPECT_EQ(lane.control->interaction().sliderPosition(), 0.75);
        }
    }
}

TEST(VolumeFaderControlTest, AfterEveryResetTheFaderShowsTheGainItsCallerHolds) {
    Lane lane(1, VolumeFaderLayout::centeredInRow);
    VolumeFaderControl& control = *lane.control;
    SystemSlider* slider = control.slider();
    const auto at = [&](double fraction) { return lane.sliderPoint(fraction); };
    // Lets the next step start with no drag and no popover. A failing ASSERT leaves only this
    // lambda, not the test.
    const auto settled = [&] {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !control.interaction().isDraggingSlider(); }));
        if (control.popover()) control.popover()->close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return control.popover() == nullptr; }));
    };
    // The steps build on each other: the drag lowers the gain that the second Ctrl-click resets,
    // and the double-click then has to put back 0 dB.
    const std::vector<test::RepaintStep> steps = {
        {"Ctrl-click on the groove at 0 dB",
         [&] {
             // Before edits are accepted the click would report nothing to the owner.
             ASSERT_TRUE(QTest::qWaitFor([&] { return control.interaction().acceptsUserEdits(); }));
             QTest::mouseClick(slider, Qt::LeftButton, Qt::ControlModifier, at(0.2));
             settled();
         }},
        {"a drag to the left",
         [&] {
             const QPoint thumb = test::sliderThumbCentre(*slider);
             test::drag(slider, thumb, thumb - QPoint(20, 0));
             settled();
         }},
        {"Ctrl-click on the thumb",
         [&] {
             QTest::mouseClick(slider, Qt::LeftButton, Qt::ControlModifier, test::sliderThumbCentre(*slider));
             settled();
         }},
        {"a double-click far right",
         [&] {
             // The slider's double-click is noticed only once the pointer has entered the control.
             test::enter(&control, at(0.5));
             test::doubleClick(slider, at(0.95));
             // Without this wait settled() could find no popover yet and return before it opens.
             ASSERT_TRUE(QTest::qWaitFor([&] { return control.popover() != nullptr; }));
             settled();
         }},
    };
    // The reference takes the gain that the control holds at the time of the call. It has no
    // onChange, since no gesture is sent to it here.
    const auto fresh = [&] {
        VolumeFaderControl::Options options;
        options.linearGain = control.linearGain();
        options.layout = VolumeFaderLayout::centeredInRow;
        return std::make_unique<VolumeFaderControl>(std::move(options));
    };
    EXPECT_THAT(test::repaintMismatches(control, opaque(DesignTokens().surface()), "volume-fader-resets", steps, fresh),
                ::testing::IsEmpty());
    EXPECT_EQ(control.linearGain(), 1.0) << "every reset ends at 0 dB";
}

TEST(VolumeFaderControlTest, AMiddleClickOnTheSliderSetsUnity) {
    Lane lane(0.1);
    QTest::mouseClick(lane.control->readoutLabel(), Qt::MiddleButton, {}, QPoint(5, 5));
    EXPECT_TRUE(lane.reports.empty()) << "not on the readout";
    // The click lands at 0.2 of the width, yet the gain becomes 1: the button decides, not the
    // place.
    QTest::mouseClick(lane.control->slider(), Qt::MiddleButton, {}, lane.sliderPoint(0.2));
    EXPECT_EQ(lane.reports, std::vector<double>{1.0});
    EXPECT_EQ(lane.control->interaction().sliderPosition(), 0.75);
}

TEST(VolumeFaderControlTest, StackedReadoutOpensTheLargeFaderWithoutAChange) {
    Lane lane(1);
    QWidget* readout = lane.control->readoutLabel();
    ASSERT_NE(readout, nullptr);
    // No test::enter comes before this, unlike for a double-click on the slider.
    test::doubleClick(readout, readout->rect().center());
    EXPECT_TRUE(QTest::qWaitFor([&] { return lane.control->popover() != nullptr; }));
    EXPECT_TRUE(lane.reports.empty());
    EXPECT_TRUE(lane.control->slider()->toolTip().startsWith(QStringLiteral("0 dB\n")));

    Lane row(0, VolumeFaderLayout::centeredInRow);
    EXPECT_EQ(row.control->readoutLabel(), nullptr) << "in a row the readout takes no clicks";
    // U+2212 is the minus sign and U+221E the infinity sign: gain 0 has no finite value in
    // decibels.
    EXPECT_TRUE(row.control->slider()->toolTip().startsWith(QString::fromUtf8("\u2212\u221E dB")));
}

TEST(VolumeFaderControlTest, RowReadoutStaysInsideTheControlAtEitherEnd) {
    struct Case {
        double gain;
        const char* readout;
        const char* name;
    };
    const QFontMetricsF metrics(viewFont(8, QFont::Medium, FontDesign::monospaced));
    // Gain 2.5 is 20 * log10(2.5) = 7.96 dB, shown as +8.0. The two gains push the readout towards
    // opposite edges.
    for (const Case& shown : {Case{0, "\u2212\u221E", "silence"}, Case{2.5, "+8.0", "gain-2.5"}}) {
        for (const AppTheme theme : allAppThemes) {
            SCOPED_TRACE(std::string(shown.name) + " " + std::string(rawValue(theme)));
            const DesignTokens tokens(theme);
            Lane lane(shown.gain, VolumeFaderLayout::centeredInRow);
            lane.control->setTokens(tokens);
            ASSERT_EQ(lane.control->interaction().readout(), shown.readout);
            const QColor background = opaque(tokens.surface());
            const QImage image = test::renderWidget(*lane.control, background);
            // Only the saved picture is enlarged; the checks below read the unscaled image.
            test::saveRender(image.scaled(image.size() * 4),
                             std::string("volume-fader-row-") + shown.name + "-" + std::string(rawValue(theme)));
            // The readout's band, centred 14 pt above the middle of the row: the columns its glyphs ink.
            const int middle = lane.control->height() / 2 - 14;
            const int half = static_cast<int>(std::ceil(metrics.height() / 2));
            // -1 means that no inked column was found. Since x grows, first keeps the leftmost hit
            // and last ends on the rightmost.
            int first = -1, last = -1;
            for (int x = 0; x < image.width(); ++x)
                for (int y = middle - half; y <= middle + half; ++y)
                    if (!colorsClose(image.pixelColor(x, y), background, 40)) {
                        if (first < 0) first = x;
                        last = x;
                    }
            ASSERT_GE(first, 0) << "no readout drawn";
            // Ink in the outermost column counts as clipped, so at least one bare column must
            // remain on each side.
            EXPECT_GT(first, 0) << "cut at the left edge";
            EXPECT_LT(last, image.width() - 1) << "cut at the right edge";
            // The advance includes the space around the glyphs, so their ink is narrower; the
            // factor 0.7 allows for that.
            EXPECT_GE(last - first + 1, metrics.horizontalAdvance(QString::fromUtf8(shown.readout)) * 0.7)
                << "the whole readout shows";
        }
    }
    // In the middle of the travel it stands above the thumb.
    EXPECT_DOUBLE_EQ(VolumeFaderInteraction::rowReadoutCentreX(88, 0.5, 20), 44);
    // A readout 20 wide keeps 2 from the edge: its centre stops at 20 / 2 + 2 = 12 on the left and
    // at 88 - 12 = 76 on the right.
    EXPECT_DOUBLE_EQ(VolumeFaderInteraction::rowReadoutCentreX(88, 0, 20), 12);
    EXPECT_DOUBLE_EQ(VolumeFaderInteraction::rowReadoutCentreX(88, 1, 20), 76);
    // A width of 10 cannot hold 20, so the centre is 10 / 2 = 5 whatever the position.
    EXPECT_DOUBLE_EQ(VolumeFaderInteraction::rowReadoutCentreX(10, 1, 20), 5) << "wider than the control: centred";
}

} // namespace
} // namespace cadenzio
