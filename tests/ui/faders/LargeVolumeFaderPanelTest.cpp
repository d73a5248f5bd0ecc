/*
 * Drives the large fader panel as a user does, by mouse, keys and buttons, and checks the gains it
 * reports, the buttons it offers, its tooltips and its pixels. The Panel fixture plays the caller:
 * it records each reported gain and hands it back through setLinearGain. Places to click or sample
 * come from LargeVolumeFaderLayout, shifted by the panel's faderRowOrigin. The last test compares
 * a used panel with a newly built one, to find anything left on screen by earlier steps.
 */
#include "ui/faders/qt/LargeVolumeFaderPanel.hpp"
#include "core/localization/Localization.hpp"
#include "ui/faders/LargeVolumeFaderLayout.hpp"
#include "ui/meters/LEDMeterLayout.hpp"
#include "ui/support/RenderOutput.hpp"
#include "ui/support/RepaintSteps.hpp"
#include "ui/support/ViewProbe.hpp"

#include <QApplication>
#include <QHelpEvent>
#include <QPushButton>
#include <QTest>
#include <QToolTip>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

namespace cadenzio {
namespace {

using test::colorsClose;
using test::opaque;
using test::over;

// The whole text has to match, so a title needs the true minus sign U+2212 where the button has
// one. Gives null when no button fits.
QPushButton* button(QWidget& panel, const QString& title) {
    for (auto* candidate : panel.findChildren<QPushButton*>())
        if (candidate->text() == title) return candidate;
    return nullptr;
}

bool shows(QWidget& panel, const QString& title) {
    QPushButton* found = button(panel, title);
    // Asks isHidden and not isVisible, because several tests never show their panel, and a child
    // of a window that is not shown does not count as visible.
    return found && !found->isHidden();
}

// The callback keeps a pointer to this fixture, so a Panel must stay where it was built. The
// reports are declared before the panel, so they exist before it can report and are destroyed
// after it.
struct Panel {
    using Options = LargeVolumeFaderPanel::Options;
    explicit Panel(const std::function<void(Options&)>& configure)
        : panel([&] {
              Options options;
              configure(options);
              options.onChange = [this](double gain) {
                  reports.push_back(gain);
                  panel.setLinearGain(gain); // the caller stores the gain and hands it back
              };
              return options;
          }()) {}
    std::vector<double> reports;
    LargeVolumeFaderPanel panel;
};

TEST(LargeVolumeFaderPanelTest, RendersHandleFillScaleAndPostMeterAtTheirPlaces) {
    for (const AppTheme theme : allAppThemes) {
        SCOPED_TRACE(rawValue(theme));
        const DesignTokens tokens(theme);
        Panel test([](Panel::Options& options) {
            options.title = "Lane 3";
            options.isMuted = true;
            options.onToggleMute = [] {};
            options.meterLevels = {0.8, 0.4};
        });
        test.panel.setTokens(tokens);
        test.panel.show();
        const QImage image = test::renderWidget(test.panel, Qt::black);
        test::saveRender(image, "large-fader-" + std::string(rawValue(theme)));

        // Laid out for two meters, as the panel was given two levels, so that the places worked
        // out here match those it paints.
        const LargeVolumeFaderLayout row(2);
        const QPoint origin = test.panel.faderRowOrigin();
        // Layout points count from the corner of the fader row, the picture's pixels from the
        // corner of the panel. Cutting off the fraction picks the pixel that contains the point.
        auto at = [&](double x, double y) { return image.pixelColor(origin + QPoint(int(x), int(y))); };
        const QColor surface = opaque(tokens.surface());
        // Gain 1 is position 0.75: the handle's centre line lies 75 pt below the top of the travel.
        const double line = LargeVolumeFaderLayout::travelTop + 75;
        EXPECT_TRUE(colorsClose(at(row.fader().minX() + 4, line - 1), opaque(tokens.textPrimary())));
        // Still on the handle, but 6 pt above its centre, where its body shows and not the line.
        EXPECT_TRUE(colorsClose(at(row.fader().minX() + 4, line - 6), opaque(tokens.surfaceElevated())));
        const double trackX = row.track().midX();
        const QColor trough = over(surface, tokens.meterTrough());
        // The first sample, 30 pt down, lies above the handle at 75 pt, where the trough is empty.
        // The second, 200 pt down, lies below it, where the accent fill covers the trough.
        EXPECT_TRUE(colorsClose(at(trackX, LargeVolumeFaderLayout::travelTop + 30), trough));
        EXPECT_TRUE(colorsClose(at(trackX, LargeVolumeFaderLayout::travelTop + 200),
                                over(trough, tokens.accent().fadedTo(LargeVolumeFaderLayout::fillOpacity))));
        // The 0 dB tick of the scale, 10 pt wide at the right edge of the 34 pt column, 1 pt high
        // across two pixel rows; the other ticks are 6 pt wide.
        const QColor halfTick = over(surface, tokens.textSecondary().fadedTo(0.8 * 0.5));
        // A row that is half covered shows half of the tick's 0.8 opacity. The wide tick spans x
        // 24 to 34, so both samples hit it.
        EXPECT_TRUE(colorsClose(at(30, line - 1), halfTick, 4));
        EXPECT_TRUE(colorsClose(at(25, line - 1), halfTick, 4));
        const double minusTen = LargeVolumeFaderLayout::travelTop + 112.5; // 112 ... 113
        EXPECT_TRUE(colorsClose(at(30, minusTen), over(surface, tokens.textSecondary().fadedTo(0.4)), 4));
        // This tick fills a single pixel row, so it shows its full 0.4, but it spans only x 28 to
        // 34 and leaves the surface bare at 25.
        EXPECT_TRUE(colorsClose(at(25, minusTen), surface, 4));
        // The post meters: the first at 0.8 is lit up to the yellow band, the second at 0.4 only to about −20 dB.
        const auto first = *LEDMeterLayout::of(row.meters()[0]);
        const auto second = *LEDMeterLayout::of(row.meters()[1]);
        auto centre = [](const LEDMeterLayout& meter, int i) { return meter.segment(i).centre(); };
        EXPECT_TRUE(colorsClose(at(centre(first, 0).x, centre(first, 0).y), opaque(tokens.meterGreen())));
        EXPECT_TRUE(colorsClose(at(centre(first, 70).x, centre(first, 70).y), opaque(tokens.meterYellow())));
        EXPECT_TRUE(colorsClose(at(centre(second, 30).x, centre(second, 30).y), opaque(tokens.meterGreen())));
        // The wide tolerance asks for a clear difference from green: a segment only slightly off
        // the lit colour would fail here.
        EXPECT_FALSE(colorsClose(at(centre(second, 50).x, centre(second, 50).y), opaque(tokens.meterGreen()), 30));
        EXPECT_TRUE(shows(test.panel, "Mute"));
    }
}

TEST(LargeVolumeFaderPanelTest, ThePostMeterExplainsItselfInATooltipOverTheMetersOnly) {
    Panel metered([](Panel::Options& options) { options.meterLevels = {0.6, 0.6}; });
    metered.panel.show();
    const LargeVolumeFaderLayout row(2);
    const QPointF origin = metered.panel.faderRowOrigin();
    const auto at = [&](ViewPoint point) { return origin + QPointF(point.x, point.y); };
    const std::string english = "Post-fader meter: the level after this fader. The group meter at the bottom shows "
                                "the level before the fader (pre).";
    EXPECT_EQ(metered.panel.toolTipAt(at(row.meters()[0].centre())).toStdString(), english);
    EXPECT_EQ(metered.panel.toolTipAt(at(row.meterTicks().centre())).toStdString(), english);
    EXPECT_TRUE(metered.panel.toolTipAt(at(row.fader().centre())).isEmpty());
    EXPECT_TRUE(metered.panel.toolTipAt(QPointF(2, 2)).isEmpty());

    // The tooltip event shows it, as hovering does.
    const QPoint meter = at(row.meters()[1].centre()).toPoint();
    // The event carries the point twice, in the panel's own coordinates and in those of the
    // screen.
    QHelpEvent hover(QEvent::ToolTip, meter, metered.panel.mapToGlobal(meter));
    QApplication::sendEvent(&metered.panel, &hover);
    EXPECT_EQ(QToolTip::text().toStdString(), english);
    QToolTip::hideText();

    // The panel stays the same while the language changes, so its tooltip must be worked out when
    // asked for and not kept from construction.
    Loc::setLanguageForTesting(AppLanguage::czech);
    EXPECT_EQ(metered.panel.toolTipAt(at(row.meters()[0].centre())).toStdString(),
              "Post-fader měřič: úroveň za tímto faderem. Měřič skupiny dole ukazuje úroveň před faderem (pre).");
    // The language outlives this test, and other tests find the Mute button by its English title.
    // A failed EXPECT does not leave the function, so this line runs even when the Czech text is
    // wrong.
    Loc::setLanguageForTesting(AppLanguage::english);

    Panel plain([](Panel::Options&) {});
    // Without meter levels there is no tooltip, even at the spot where the first meter would
    // stand.
    EXPECT_TRUE(
        plain.panel.toolTipAt(QPointF(plain.panel.faderRowOrigin()) + QPointF(row.meters()[0].midX(), 100)).isEmpty());
}

TEST(LargeVolumeFaderPanelTest, ButtonsFollowTheScaleAndTheMuteInputs) {
    Panel volume([](Panel::Options&) {});
    EXPECT_TRUE(shows(volume.panel, "\u2212\u221E"));
    EXPECT_FALSE(shows(volume.panel, "Mute")) << "no mute state given";
    Panel halfMute([](Panel::Options& options) { options.isMuted = false; });
    EXPECT_FALSE(shows(halfMute.panel, "Mute")) << "no mute action given";
    Panel trim([](Panel::Options& options) { options.scale = FaderScale::outputTrim(); });
    // The trim's lowest point is -24 dB, so it has no silence for a button to set.
    EXPECT_FALSE(shows(trim.panel, "\u2212\u221E"));
    EXPECT_TRUE(shows(trim.panel, "0 dB"));
    EXPECT_TRUE(shows(trim.panel, "\u22121 dB"));
    EXPECT_TRUE(shows(trim.panel, "+1 dB"));

    bool toggled = false;
    Panel muted([&](Panel::Options& options) {
        options.isMuted = true;
        options.onToggleMute = [&] { toggled = true; };
    });
    QTest::mouseClick(button(muted.panel, "Mute"), Qt::LeftButton);
    EXPECT_TRUE(toggled);
    // Muting goes through its own callback and must not pass for a change of gain.
    EXPECT_TRUE(muted.reports.empty());
}

TEST(LargeVolumeFaderPanelTest, MouseKeysAndButtonsReportGains) {
    Panel test([](Panel::Options&) {});
    test.panel.show();
    const LargeVolumeFaderLayout row(0);
    const QPoint handle =
        test.panel.faderRowOrigin() + QPointF(row.handle(0.75).midX(), row.handle(0.75).midY()).toPoint();
    test::drag(&test.panel, handle, handle - QPoint(0, 30));
    ASSERT_FALSE(test.reports.empty());
    // 30 pt up a travel of 300 adds 0.1 to 0.75. This part of the scale holds 10 dB in a quarter
    // of the travel, so 0.1 is worth 4 dB.
    EXPECT_NEAR(test.panel.fader().position(), 0.85, 1e-9);
    EXPECT_NEAR(20 * std::log10(test.reports.back()), 4, 1e-9);
    EXPECT_FALSE(test.panel.fader().isDragging());

    for (const Qt::KeyboardModifier key : {Qt::ControlModifier, Qt::AltModifier}) {
        // Moves the gain off 0 dB first, because a click with the key held reports nothing when
        // the fader already stands there. The button's own report is then cleared away.
        QTest::mouseClick(button(test.panel, "\u22121 dB"), Qt::LeftButton);
        test.reports.clear();
        test::drag(&test.panel, handle, handle + QPoint(0, 60), key);
        EXPECT_EQ(test.reports, std::vector<double>{1.0}) << key << ": 0 dB at the click, then no movement";
    }

    test.reports.clear();
    QTest::keyClick(&test.panel, Qt::Key_Up);
    QTest::keyClick(&test.panel, Qt::Key_Up, Qt::ShiftModifier);
    ASSERT_EQ(test.reports.size(), 2u);
    // The loop left the fader at 0 dB, so Up gives 0.5 and Up with Shift 0.6; the Down that
    // follows takes off 0.5 and leaves 0.1.
    EXPECT_NEAR(20 * std::log10(test.reports[1]), 0.6, 1e-9);
    QTest::keyClick(&test.panel, Qt::Key_Down);
    EXPECT_NEAR(20 * std::log10(test.reports.back()), 0.1, 1e-9);

    QTest::mouseClick(button(test.panel, "\u2212\u221E"), Qt::LeftButton);
    EXPECT_EQ(test.reports.back(), 0);
    QTest::mouseClick(button(test.panel, "+1 dB"), Qt::LeftButton);
    // A step out of silence counts from -60 dB, so one more decibel gives -59.
    EXPECT_NEAR(20 * std::log10(test.reports.back()), -59, 1e-9);
    QTest::mouseClick(button(test.panel, "0 dB"), Qt::LeftButton);
    EXPECT_EQ(test.reports.back(), 1.0);

    // A click outside the fader's area (the scale column) starts no drag.
    const std::size_t before = test.reports.size();
    test::drag(&test.panel, test.panel.faderRowOrigin() + QPoint(5, 100), test.panel.faderRowOrigin() + QPoint(5, 20));
    EXPECT_EQ(test.reports.size(), before);
}

/// The centre of the panel's handle where it stands now.
QPoint handleCentre(const LargeVolumeFaderPanel& panel) {
    // Laid out without meters, like the panels it is used on. The position is read at each call,
    // so a place taken before a drag is out of date after it.
    const ViewRect handle = LargeVolumeFaderLayout(0).handle(panel.fader().position());
    return panel.faderRowOrigin() + QPointF(handle.midX(), handle.midY()).toPoint();
}

TEST(LargeVolumeFaderPanelTest, ACtrlClickOnTheHandleSetsZeroDecibelsAfterADrag) {
    Panel test([](Panel::Options&) {});
    test.panel.show();
    // Both ends are worked out before the drag begins, so the pointer travels exactly 60 pt, a
    // fifth of the travel: 0.75 becomes 0.55.
    test::drag(&test.panel, handleCentre(test.panel), handleCentre(test.panel) + QPoint(0, 60));
    ASSERT_NEAR(test.panel.fader().position(), 0.55, 1e-9);
    test.reports.clear();
    QTest::mouseClick(&test.panel, Qt::LeftButton, Qt::ControlModifier, handleCentre(test.panel));
    EXPECT_EQ(test.reports, std::vector<double>{1.0});
    EXPECT_EQ(test.panel.fader().position(), 0.75);
}

TEST(LargeVolumeFaderPanelTest, AfterEveryResetThePanelShowsTheGainItsCallerHolds) {
    Panel test([](Panel::Options& options) { options.title = "Lane 2"; });
    LargeVolumeFaderPanel& panel = test.panel;
    panel.resize(panel.sizeHint());
    // Before the first report the caller holds the gain the panel started with, 1.
    const auto stored = [&] { return test.reports.empty() ? 1.0 : test.reports.back(); };
    const std::vector<test::RepaintStep> steps = {
        {"a drag down", [&] { test::drag(&panel, handleCentre(panel), handleCentre(panel) + QPoint(0, 60)); }},
        {"Ctrl-click on the handle",
         [&] { QTest::mouseClick(&panel, Qt::LeftButton, Qt::ControlModifier, handleCentre(panel)); }},
        {"a drag up", [&] { test::drag(&panel, handleCentre(panel), handleCentre(panel) - QPoint(0, 30)); }},
        {"the 0 dB button", [&] { QTest::mouseClick(button(panel, "0 dB"), Qt::LeftButton); }},
    };
    // The panel to compare with knows only the title and the stored gain, so whatever the used one
    // kept from an earlier drag or click shows up as a difference.
    const auto fresh = [&] {
        LargeVolumeFaderPanel::Options options;
        options.title = "Lane 2";
        options.linearGain = stored();
        return std::make_unique<LargeVolumeFaderPanel>(std::move(options));
    };
    EXPECT_THAT(
        test::repaintMismatches(panel, opaque(DesignTokens().surfaceElevated()), "large-fader-resets", steps, fresh),
        ::testing::IsEmpty());
    EXPECT_EQ(stored(), 1.0) << "every reset ends at 0 dB";
}

} // namespace
} // namespace cadenzio
