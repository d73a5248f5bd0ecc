/*
 * Checks the control that picks a track's timecode frame rate, first as a value and then as a
 * widget. The value builds both the menu, with a check mark on the current rate, and the look,
 * which has a text label or only an icon depending on the presentation. The widget shows that look
 * and passes a chosen rate to onChange; choosing does not move the check mark by itself.
 */
#include "ui/tracks/qt/TrackTimecodeFrameRateControlView.hpp"

#include "ui/drawing/qt/DrawListButton.hpp"
#include "ui/support/PixelProbes.hpp"
#include "ui/support/RenderOutput.hpp"
#include "ui/support/ViewProbe.hpp"
#include "ui/tracks/TrackMenuTesting.hpp"
#include "ui/tracks/qt/TrackElidedLabel.hpp"

#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cadenzio {
namespace {

using Lines = std::vector<std::string>;

TEST(TrackTimecodeFrameRateControlTest, TheCurrentRateIsCheckedAndNamedInEveryLanguage) {
    const DesignTokens tokens;
    // The rate names must read the same in both languages, so one set of expected texts serves
    // both passes.
    for (const AppLanguage language : {AppLanguage::english, AppLanguage::czech}) {
        const test::InterfaceLanguage scope(language);
        TrackTimecodeFrameRateControl control;
        control.frameRate = TimecodeFrameRate::fps2997DF;
        EXPECT_EQ(test::menuLines(control.menu()), (Lines{"24 fps", "25 fps", "\u2713 29.97 drop", "30 fps"}));
        const TrackRoutingControlLook labeled = control.look(tokens);
        EXPECT_EQ(labeled.symbol, DrawSymbol::Kind::timer);
        EXPECT_EQ(labeled.help, "29.97 drop");
        EXPECT_EQ(labeled.label, "29.97 drop");
        EXPECT_EQ(labeled.labelHelp, "") << "the text has no tooltip of its own";
        EXPECT_EQ(labeled.width, TrackRoutingControlLook::Width::fixed);
        // Only the presentation changes: the label becomes absent rather than empty, and the help
        // still names the rate, which the icon alone does not show.
        control.presentation = TrackRoutingControlPresentation::iconOnly;
        EXPECT_EQ(control.look(tokens).label, std::nullopt);
        EXPECT_EQ(control.look(tokens).help, "29.97 drop");
    }
}

TEST(TrackTimecodeFrameRateControlTest, EveryChoiceIsReportedAlsoTheCurrentRate) {
    std::vector<TimecodeFrameRate> changes;
    QWidget window;
    window.resize(120, 20);
    auto* view = new TrackTimecodeFrameRateControlView(&window);
    TrackTimecodeFrameRateControl control;
    control.frameRate = TimecodeFrameRate::fps24;
    control.onChange = [&](TimecodeFrameRate rate) { changes.push_back(rate); };
    view->setControl(control);
    view->move(0, 0);
    // Sized after setControl, because the labeled look needs room for the rate's text.
    view->resize(view->sizeHint());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(view->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    EXPECT_EQ(view->label()->text(), "24 fps");
    EXPECT_EQ(view->menuButton()->toolTip().toStdString(), "24 fps");

    // The first choice is the rate already in use and must still be reported. onChange only
    // records the rate and no new control is set, so the check mark is still on 24 fps in the
    // second round.
    for (const char* title : {"24 fps", "29.97 drop"}) {
        QTest::mouseClick(view->menuButton(), Qt::LeftButton);
        ASSERT_NE(view->openMenu(), nullptr);
        EXPECT_EQ(test::menuLines(*view->openMenu()), (Lines{"\u2713 24 fps", "25 fps", "29.97 drop", "30 fps"}));
        ASSERT_TRUE(test::chooseMenuItem(view->openMenu(), title));
    }
    EXPECT_EQ(changes, (std::vector<TimecodeFrameRate>{TimecodeFrameRate::fps24, TimecodeFrameRate::fps2997DF}));
}

TEST(TrackTimecodeFrameRateControlTest, RendersBothLooksInBothThemes) {
    for (const AppTheme theme : allAppThemes) {
        SCOPED_TRACE(std::string(rawValue(theme)));
        const DesignTokens tokens(theme);
        QWidget window;
        window.resize(100, 44);
        TrackTimecodeFrameRateControl control;
        control.frameRate = TimecodeFrameRate::fps2997DF;
        auto* labeled = new TrackTimecodeFrameRateControlView(&window);
        labeled->setTokens(tokens);
        labeled->setControl(control);
        labeled->setGeometry(QRect(QPoint(4, 4), labeled->sizeHint()));
        control.presentation = TrackRoutingControlPresentation::iconOnly;
        auto* iconOnly = new TrackTimecodeFrameRateControlView(&window);
        iconOnly->setTokens(tokens);
        iconOnly->setControl(control);
        // At y = 24 and 16 high, this row ends at 40, inside the window's 44.
        iconOnly->setGeometry(QRect(QPoint(4, 24), iconOnly->sizeHint()));
        EXPECT_EQ(iconOnly->sizeHint(), QSize(20, 16));
        EXPECT_GT(labeled->sizeHint().width(), 20 + 5 + 30) << "the symbol, the gap and the rate's text";

        const QColor background = test::opaque(tokens.trackHeaderBackground());
        const QImage image = test::renderWidget(window, background);
        test::saveRender(image, "track-frame-rate-control-" + std::string(rawValue(theme)));
        const QColor secondary = test::over(background, tokens.textSecondary());
        // The icon is looked for at x = 8 to 19, inside the 20 pixels that start at x = 4. The
        // text begins at 4 + 20 + 5 = 29, after the symbol and the gap.
        EXPECT_TRUE(test::regionHolds(image, QRect(8, 6, 12, 12), secondary, 10));
        EXPECT_TRUE(test::regionHolds(image, QRect(29, 4, 60, 16), secondary, 10));
        EXPECT_TRUE(test::regionHolds(image, QRect(8, 26, 12, 12), secondary, 10));
        // The same stretch in the icon-only row must hold none of the text colour.
        EXPECT_FALSE(test::regionHolds(image, QRect(29, 24, 60, 16), secondary, 10));
    }
}

} // namespace
} // namespace cadenzio
