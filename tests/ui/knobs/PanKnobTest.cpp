/*
 * Checks the pan knob first as bare interaction logic, with its texts in English and Czech, then
 * as a widget that gets mouse events and is probed by pixel. A recording owner takes each reported
 * position and passes it back in with the next call. Only sideways movement counts, at 0.008 of
 * pan per point. The callout shows while the knob is dragged or hovered, so the widget test
 * depends on the order of hover, drag and leave.
 */
#include "ui/knobs/PanKnobInteraction.hpp"
#include "ui/knobs/qt/PanKnobControl.hpp"
#include "ui/support/RenderOutput.hpp"
#include "ui/support/ViewProbe.hpp"

#include "core/localization/Localization.hpp"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace cadenzio {
namespace {

using test::colorsClose;
using test::opaque;
using test::over;

struct Owner {
    explicit Owner(double pan)
        : pan(pan), knob([this](double p) {
              reports.push_back(p);
              // Inside the constructor a bare pan would name the parameter, so the member needs
              // this.
              this->pan = p;
          }) {}
    double pan;
    std::vector<double> reports;
    PanKnobInteraction knob;
};

TEST(PanKnobTest, DragsMoveSidewaysFromWhereTheyBegan) {
    Owner click(0.2);
    // No movement still reports, and the callout opens without any hover, because the press alone
    // counts as a drag.
    click.knob.dragChanged(0, click.pan, true);
    EXPECT_EQ(click.reports, std::vector<double>{0.2}) << "a click reports the position once";
    EXPECT_TRUE(click.knob.showsCallout(true));

    Owner right(0);
    right.knob.dragChanged(0, right.pan, true);
    right.knob.dragChanged(50, right.pan, true);
    EXPECT_NEAR(right.reports.back(), 0.4, 1e-12);
    EXPECT_EQ(PanKnobInteraction::calloutText(right.knob.displayed(right.pan)), "Pan \u00B7 +40");

    Owner left(0.5);
    left.knob.dragChanged(0, left.pan, true);
    // 0.5 - 200 * 0.008 would be -1.1, so the pan stops at -1.
    left.knob.dragChanged(-200, left.pan, true);
    EXPECT_EQ(left.reports.back(), -1);
    EXPECT_EQ(PanKnobInteraction::calloutText(left.knob.displayed(left.pan)), "Pan \u00B7 -100");
    left.knob.dragEnded();
    EXPECT_FALSE(left.knob.showsCallout(true)) << "after the drag, only while hovered";
}

TEST(PanKnobTest, TextsDotAndAngles) {
    // The callout shows whole hundredths: 0.003 is 0.3 and reads 0, without a sign, while -0.005
    // is -0.5 and reads -1. The dot also shows this close to the centre, not just at exactly 0.
    EXPECT_EQ(PanKnobInteraction::calloutText(0.003), "Pan \u00B7 0");
    EXPECT_TRUE(PanKnobInteraction::showsCentreDot(0.003, true));
    EXPECT_EQ(PanKnobInteraction::calloutText(0.05), "Pan \u00B7 +5");
    EXPECT_FALSE(PanKnobInteraction::showsCentreDot(0.05, true));
    EXPECT_EQ(PanKnobInteraction::calloutText(-0.005), "Pan \u00B7 -1") << "halves away from zero";
    EXPECT_EQ(PanKnobInteraction::accessibilityValue(-0.35, true), "35 percent left");
    EXPECT_EQ(PanKnobInteraction::accessibilityValue(0.35, true), "35 percent right");
    EXPECT_EQ(PanKnobInteraction::accessibilityValue(0, true), "center");
    EXPECT_EQ(PanKnobInteraction::accessibilityValue(0.6, false), "inactive");
    EXPECT_EQ(PanKnobInteraction::tooltip(0.6, false), "Pan \u00B7 mono (inactive)");
    EXPECT_EQ(PanKnobInteraction::tooltip(0.6, true), "Pan \u00B7 +60");
    EXPECT_EQ(PanKnobInteraction::pointerAngle(-1, true), -135);
    EXPECT_EQ(PanKnobInteraction::pointerAngle(0.6, false), 0) << "a disabled knob points straight up";
    EXPECT_FALSE(PanKnobInteraction::showsCentreDot(0, false));
}

TEST(PanKnobTest, CzechCalloutComesFromTheTable) {
    Loc::setLanguageForTesting(AppLanguage::czech);
    // Both texts are made while Czech is set, and English is restored before the checks, since the
    // setting is shared and the other tests expect English texts.
    const std::string callout = PanKnobInteraction::calloutText(0.35);
    const std::string value = PanKnobInteraction::accessibilityValue(-0.35, true);
    Loc::setLanguageForTesting(AppLanguage::english);
    EXPECT_TRUE(Loc::hasCzechTranslation("%ld percent left"));
    // The expected text comes from the table too, so a reworded translation needs no change here.
    // The number passed is a plain 35, since side and sign are part of the text.
    EXPECT_EQ(value, format(Loc::translate("%ld percent left", AppLanguage::czech), {35}));
    EXPECT_EQ(callout, format(Loc::translate("Pan \u00B7 +%ld", AppLanguage::czech), {35}));
}

TEST(PanKnobTest, VerticalMovementKeepsReportingTheStartAndDisabledKnobsIgnoreInput) {
    Owner vertical(-0.3);
    vertical.knob.dragChanged(0, vertical.pan, true);
    vertical.knob.dragChanged(0, vertical.pan, true);
    EXPECT_EQ(vertical.reports, (std::vector<double>{-0.3, -0.3})) << "every change reports, changed or not";

    Owner disabled(0.4);
    disabled.knob.dragChanged(30, disabled.pan, false);
    disabled.knob.doubleClicked(false);
    disabled.knob.hover(true, false);
    EXPECT_TRUE(disabled.reports.empty());
    EXPECT_FALSE(disabled.knob.showsCallout(false));

    Owner centre(0);
    centre.knob.doubleClicked(true);
    EXPECT_EQ(centre.reports, std::vector<double>{0}) << "also when already centred";
}

/// A strip holding the knob, so that the callout can stand below it.
struct Strip {
    explicit Strip(double pan, bool enabled = true) {
        strip.resize(120, 80);
        // The strip is the knob's parent and so deletes it, which is why a plain pointer is
        // enough.
        knob = new PanKnobControl(
            pan,
            [this](double p) {
                reports.push_back(p);
                knob->setPan(p);
            },
            22, enabled, &strip);
        // (120 - 22) / 2 = 49 centres the knob, and 10 from the top leaves 48 pt under it for the
        // callout.
        knob->move(49, 10);
        strip.show();
    }
    QPoint centre() const { return QPoint(11, 11); }
    QWidget strip;
    PanKnobControl* knob;
    std::vector<double> reports;
};

TEST(PanKnobTest, TheCalloutFollowsHoverAndDrag) {
    Strip strip(0);
    test::hover(strip.knob, strip.centre());
    ASSERT_NE(strip.knob->callout(), nullptr);
    EXPECT_EQ(strip.knob->toolTip().toStdString(), "Pan \u00B7 0");
    // The drag ends at (16, 14), still inside the 22 pt knob, and only its 5 pt sideways count: 5
    // * 0.008 = 0.04.
    test::drag(strip.knob, strip.centre(), strip.centre() + QPoint(5, 3));
    EXPECT_NEAR(strip.reports.back(), 0.04, 1e-12);
    ASSERT_NE(strip.knob->callout(), nullptr) << "still over the knob after the drag";
    EXPECT_EQ(strip.knob->toolTip().toStdString(), "Pan · +4");
    // The callout hangs 6 pt below the knob, centred under it, above the strip's other content.
    const QRect callout = strip.knob->callout()->geometry();
    EXPECT_NEAR(callout.center().x(), strip.knob->geometry().center().x(), 1.5);
    test::saveRender(test::renderWidget(strip.strip, Qt::darkGray), "pan-knob-callout-dark");
    test::leave(strip.knob);
    EXPECT_EQ(strip.knob->callout(), nullptr);

    test::doubleClick(strip.knob, strip.centre());
    EXPECT_EQ(strip.reports.back(), 0);

    // A drag that ends off the knob leaves no callout behind.
    test::drag(strip.knob, strip.centre(), strip.centre() + QPoint(25, 30));
    // The reset above makes this drag start at 0, so 25 pt give 0.2; it ends at (36, 41), outside
    // the knob.
    EXPECT_NEAR(strip.reports.back(), 0.2, 1e-12);
    EXPECT_EQ(strip.knob->callout(), nullptr);
}

TEST(PanKnobTest, RendersPointerDotAndADisabledKnob) {
    for (const AppTheme theme : allAppThemes) {
        SCOPED_TRACE(rawValue(theme));
        const DesignTokens tokens(theme);
        const QColor background = opaque(tokens.trackHeaderBackground());
        PanKnobControl centred(0, [](double) {});
        centred.setTokens(tokens);
        const QImage image = test::renderWidget(centred, background);
        test::saveRender(image, "pan-knob-" + std::string(rawValue(theme)));
        // Pan 0 points straight up, so (10, 5) lies on the pointer, while (11, 11) is the middle,
        // where the dot covers the face.
        EXPECT_TRUE(colorsClose(image.pixelColor(10, 5), opaque(tokens.accent())));
        const QColor face = opaque(tokens.surfaceElevated());
        EXPECT_TRUE(colorsClose(image.pixelColor(11, 11), over(face, tokens.textSecondary().fadedTo(0.35))))
            << "the centre dot";

        PanKnobControl disabled(
            0.8, [](double) {}, 22, false);
        disabled.setTokens(tokens);
        const QImage dim = test::renderWidget(disabled, background);
        const QColor dimFace = over(background, tokens.surfaceElevated().fadedTo(0.38));
        // Face and pointer are each faded, so the pointer's 0.35 * 0.38 = 0.133 lies over the
        // dimmed face. A pan of 0.8 would turn an enabled pointer to the right, away from this
        // pixel.
        EXPECT_TRUE(colorsClose(dim.pixelColor(10, 5), over(dimFace, tokens.textSecondary().fadedTo(0.35 * 0.38))))
            << "straight up, whatever the pan";
        EXPECT_TRUE(colorsClose(dim.pixelColor(11, 11), dimFace)) << "no centre dot";
        EXPECT_EQ(disabled.toolTip().toStdString(), "Pan \u00B7 mono (inactive)");
    }
}

} // namespace
} // namespace cadenzio
