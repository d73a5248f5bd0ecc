/*
 * Drives the trim fader widget with synthetic mouse and key events and checks the trims it
 * reports, the pixels it draws and where its thumb rests. Header's closure records each trim and
 * feeds it back through setDecibels, so a gesture travels from the slider to the closure and back
 * to the fader. The scale runs from -24 dB at the bottom to 12 dB at the top. A run of changes
 * ends a little after its last change, so tests with several gestures wait for isDragging() to
 * turn false in between.
 */
#include "ui/faders/qt/OrvoTrimFader.hpp"
#include "ui/support/RenderOutput.hpp"
#include "ui/support/RepaintSteps.hpp"
#include "ui/support/ViewProbe.hpp"

#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace cadenzio {
namespace {

using test::colorsClose;
using test::opaque;
using test::over;

/// The playlist header's trim fader, whose owner stores each reported trim and hands it back.
struct Header {
    explicit Header(double decibels) {
        // The closure reaches the fader through the member pointer, which is still null while
        // make_unique runs, so it can serve only reports made after construction.
        fader = std::make_unique<OrvoTrimFader>(decibels, [this](double d) {
            reports.push_back(d);
            fader->setDecibels(d);
        });
        fader->resize(fader->sizeHint());
        fader->show();
    }
    // The popover is closed while the fader still exists; the members are destroyed only after
    // this body.
    ~Header() {
        if (fader->popover()) fader->popover()->close();
    }
    // 0 is the slider's top and 1 its bottom. Values outside that range give points beyond the
    // widget, which the drags to the limits use.
    QPoint sliderPoint(double fromTop) const {
        const QWidget* slider = fader->slider();
        return QPoint(slider->width() / 2, static_cast<int>(slider->height() * fromTop));
    }
    std::vector<double> reports;
    std::unique_ptr<OrvoTrimFader> fader;
};

TEST(OrvoTrimFaderTest, ZeroDecibelMarkAndReadoutInBothThemes) {
    for (const AppTheme theme : allAppThemes) {
        SCOPED_TRACE(rawValue(theme));
        const DesignTokens tokens(theme);
        Header header(-24);
        header.fader->setTokens(tokens);
        const QColor background = opaque(tokens.transportBar());
        const QImage image = test::renderWidget(*header.fader, background);
        test::saveRender(image, "trim-fader-" + std::string(rawValue(theme)));
        const QRect slider = header.fader->slider()->geometry();
        // The mark is expected 8.667 px above the point 32 px below the slider's top: 32 - 8.667 =
        // 23.333, so the floor gives row slider.top() + 23.
        const int markRow = static_cast<int>(std::floor(slider.top() + 32 - 8.667));
        // The mark's left end lies beside the slider's groove, over the background.
        EXPECT_TRUE(colorsClose(image.pixelColor(slider.left() + 4, markRow),
                                over(background, tokens.textSecondary().fadedTo(0.65)), 4));
        // Three rows lower the same column must be bare background, so a thick band or a filled
        // area fails.
        EXPECT_EQ(image.pixelColor(slider.left() + 4, markRow + 3), background);
    }
    EXPECT_EQ(TrimFaderInteraction::readout(-24), "-24.0");
}

TEST(OrvoTrimFaderTest, DraggingToTheEndsReportsTheLimits) {
    Header header(0);
    EXPECT_NEAR(header.fader->slider()->position(), 2.0 / 3, 1e-4);
    // The pointer ends half a slider height above the top, so the value has to be held at 12 dB.
    test::drag(header.fader->slider(), header.sliderPoint(0.5), header.sliderPoint(-0.5));
    ASSERT_FALSE(header.reports.empty());
    EXPECT_EQ(header.reports.back(), 12);
    // A second drag begun before this would count as part of the first one's run.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !header.fader->interaction().isDragging(); }));
    test::drag(header.fader->slider(), header.sliderPoint(0.5), header.sliderPoint(1.5));
    EXPECT_EQ(header.reports.back(), -24);
    for (double trim : header.reports) EXPECT_EQ(std::round(trim * 10) / 10, trim) << "whole tenths";
}

TEST(OrvoTrimFaderTest, CtrlClickAndDragGiveZeroDecibels) {
    // Window managers take Alt with the mouse, so Ctrl does it; an Alt that arrives still does.
    for (const Qt::KeyboardModifier key : {Qt::ControlModifier, Qt::AltModifier}) {
        Header header(-12);
        // This near the bottom a plain click would report a trim far below 0 dB, so a 0 shows that
        // the modifier was honoured.
        QTest::mouseClick(header.fader->slider(), Qt::LeftButton, key, header.sliderPoint(0.9));
        EXPECT_EQ(header.reports, std::vector<double>{0}) << key;
        ASSERT_TRUE(QTest::qWaitFor([&] { return !header.fader->interaction().isDragging(); }));
        header.reports.clear();
        test::drag(header.fader->slider(), header.sliderPoint(0.9), header.sliderPoint(0.1), key);
        ASSERT_FALSE(header.reports.empty());
        for (double trim : header.reports) EXPECT_EQ(trim, 0) << key;
    }
}

TEST(OrvoTrimFaderTest, ACtrlClickOnTheThumbOrBesideItGivesZeroDecibelsAfterADrag) {
    struct Case {
        int below; // pixels below the thumb's centre where the click lands
        const char* name;
    };
    for (const Case& click :
         {Case{0, "on the thumb"}, Case{-1, "1 px above its centre"}, Case{3, "3 px below"}, Case{-5, "5 px above"}}) {
        SCOPED_TRACE(click.name);
        Header header(0);
        VerticalSystemSlider* slider = header.fader->slider();
        const QPoint thumb = test::sliderThumbCentre(*slider);
        test::drag(slider, thumb, thumb + QPoint(0, 16));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !header.fader->interaction().isDragging(); }));
        ASSERT_LT(header.fader->decibels(), -6) << "the drag lowered the trim";
        header.reports.clear();
        // The thumb's centre is read again because the drag moved it.
        QTest::mouseClick(slider, Qt::LeftButton, Qt::ControlModifier,
                          test::sliderThumbCentre(*slider) + QPoint(0, click.below));
        // Exactly one report is allowed: a trim for the pointer's own place ahead of the 0 would
        // fail as well.
        EXPECT_EQ(header.reports, std::vector<double>{0});
        EXPECT_NEAR(slider->position(), 2.0 / 3, 1e-4);
    }
}

TEST(OrvoTrimFaderTest, AfterEveryResetTheFaderShowsTheTrimItsCallerHolds) {
    // The caller hands a trim back only when it changed, as the window does.
    double trim = 0;
    // Declared before it is assigned, because the closure captures this variable by reference and
    // calls setDecibels through it.
    std::unique_ptr<OrvoTrimFader> fader;
    fader = std::make_unique<OrvoTrimFader>(trim, [&](double decibels) {
        // A reset to the trim already held brings no setDecibels call, so the fader has to return
        // its thumb to 0 dB by itself.
        if (decibels == trim) return;
        trim = decibels;
        fader->setDecibels(trim);
    });
    fader->resize(fader->sizeHint());
    VerticalSystemSlider* slider = fader->slider();
    const auto at = [&](double fromTop) {
        return QPoint(slider->width() / 2, static_cast<int>(slider->height() * fromTop));
    };
    // A failing ASSERT leaves only this lambda, not the test. Waiting until the popover is gone
    // keeps it out of the next step.
    const auto settled = [&] {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !fader->interaction().isDragging(); }));
        if (fader->popover()) fader->popover()->close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return fader->popover() == nullptr; }));
    };
    // The order matters: the first reset starts at 0 dB, where the caller returns early, the drag
    // lowers the trim for the second reset, and the double-click starts from 0 dB again.
    const std::vector<test::RepaintStep> steps = {
        {"Ctrl-click on the groove at 0 dB",
         [&] {
             QTest::mouseClick(slider, Qt::LeftButton, Qt::ControlModifier, at(0.8));
             settled();
         }},
        {"a drag down",
         [&] {
             const QPoint thumb = test::sliderThumbCentre(*slider);
             test::drag(slider, thumb, thumb + QPoint(0, 16));
             settled();
         }},
        {"Ctrl-click on the thumb",
         [&] {
             QTest::mouseClick(slider, Qt::LeftButton, Qt::ControlModifier, test::sliderThumbCentre(*slider));
             settled();
         }},
        {"a double-click low on the groove",
         [&] {
             test::doubleClick(slider, at(0.9));
             settled();
         }},
    };
    // Builds the reference from the trim held at the time of the call, so a thumb left anywhere
    // else shows up as differing pixels.
    const auto fresh = [&] { return std::make_unique<OrvoTrimFader>(trim, [](double) {}); };
    EXPECT_THAT(
        test::repaintMismatches(*fader, opaque(DesignTokens().transportBar()), "trim-fader-resets", steps, fresh),
        ::testing::IsEmpty());
    EXPECT_EQ(trim, 0) << "every reset ends at 0 dB";
}

TEST(OrvoTrimFaderTest, DoubleClickRestoresTheTrimAndOpensTheLargeFader) {
    Header header(0);
    // 0.95 from the top is about 0.05 of the travel, or 0.05 * 36 - 24 = -22.2 dB, which the check
    // for less than -20 leaves room for.
    test::doubleClick(header.fader->slider(), header.sliderPoint(0.95));
    ASSERT_GE(header.reports.size(), 2u);
    EXPECT_LT(header.reports.front(), -20) << "the first click jumped to the pointer";
    EXPECT_EQ(header.reports.back(), 0) << "the second click put the trim back";
    ASSERT_NE(header.fader->popover(), nullptr);
    EXPECT_TRUE(header.fader->popover()->isVisible());
    // 0 dB stands at (0 + 24) / 36 = 2/3 of the large fader's travel too.
    EXPECT_NEAR(header.fader->popover()->panel().fader().position(), 2.0 / 3, 1e-9);
    EXPECT_EQ(header.fader->popover()->panel().fader().readout(), "0 dB");

    // The large fader reports trims in dB through the same closure.
    header.reports.clear();
    QTest::keyClick(&header.fader->popover()->panel(), Qt::Key_Down);
    ASSERT_EQ(header.reports.size(), 1u);
    EXPECT_NEAR(header.reports[0], -0.5, 1e-9);
}

} // namespace
} // namespace cadenzio
