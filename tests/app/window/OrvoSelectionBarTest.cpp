// The selection bar: the count, the hint and Remove follow the selection; the
// buttons' colours in both themes; pressing dims a button; a disabled Remove
// does not react.
#include "app/window/qt/OrvoSelectionBar.hpp"
#include "app/window/OrvoSelectionBarState.hpp"
#include "app/window/WindowTestSupport.hpp"
#include "app/window/qt/OneLineText.hpp"
#include "app/window/qt/OrvoSelectionButton.hpp"
#include "ui/support/RenderOutput.hpp"
#include "ui/support/ViewProbe.hpp"

#include <QTest>

#include <gtest/gtest.h>

namespace cadenzio {
namespace {

using Style = OrvoSelectionButtonStyle;
using Kind = Style::Kind;

// Shows a real selection bar and reads it back in two ways: by the colours of single pixels in its
// picture and by the requests its buttons make. The three actions append their names to one list,
// so a test can check which buttons reacted and in what order. Plain state and style values are
// checked on their own, and then serve as the expected values for the drawn bar. Expected pixels
// are built up as layers: the bar colour, the accent layer over it, then a button's fill at its
// opacity.
struct ShownBar {
    explicit ShownBar(std::int64_t count, AppTheme theme = AppTheme::dark) {
        bar.setTokens(DesignTokens(theme));
        bar.setState({count});
        bar.setActions({.selectAll = [this] { asked.push_back("select all"); },
                        .removeSelected = [this] { asked.push_back("remove"); },
                        .done = [this] { asked.push_back("done"); }});
        // The height comes from the size hint, so the tokens and the state have to be in place
        // before it is read.
        test::showAt(bar, {1100, bar.sizeHint().height()});
    }
    /// The colour in the middle of the button's left padding, clear of its title.
    QColor fillOf(const OrvoSelectionButton* button, const QImage& image) const {
        // The button's geometry is in its parent's coordinates and is used here directly as a
        // place in the image. That holds while the image is of that parent and has one pixel for
        // each widget unit.
        const QPoint inside = button->geometry().topLeft() + QPoint(Style::horizontalPadding / 2, button->height() / 2);
        return image.pixelColor(inside);
    }

    OrvoSelectionBar bar;
    std::vector<std::string> asked;
};

TEST(OrvoSelectionBar, TheCountTheHintAndRemoveFollowTheSelection) {
    const OrvoSelectionBarState none{0};
    EXPECT_EQ(none.countText(), "Selected: 0");
    EXPECT_EQ(none.hint(), "Tap the songs you want to remove");
    EXPECT_FALSE(none.isRemoveEnabled());
    const OrvoSelectionBarState one{1};
    EXPECT_EQ(one.countText(), "Selected: 1");
    EXPECT_EQ(one.hint(), "");
    EXPECT_TRUE(one.isRemoveEnabled());

    ShownBar shown(0);
    // Taken while the hint still has its text, to compare with its place once the text is empty.
    const QRect hintPlace = shown.bar.hintText()->geometry();
    QTest::mouseClick(shown.bar.removeButton(), Qt::LeftButton);
    EXPECT_TRUE(shown.asked.empty()) << "a disabled Remove does not react";
    shown.bar.setState({1});
    // Layout changes are delivered as events; without this the geometry read next could still be
    // the old one.
    QApplication::processEvents();
    EXPECT_EQ(shown.bar.hintText()->geometry().left(), hintPlace.left()) << "the empty hint keeps its place";
    EXPECT_EQ(shown.bar.countText()->text(), "Selected: 1");
    // With one song selected Remove is enabled, so the same click that was ignored above now gets
    // through.
    for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{
             shown.bar.selectAllButton(), shown.bar.removeButton(), shown.bar.doneButton()})
        QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(shown.asked, (std::vector<std::string>{"select all", "remove", "done"}));

    test::InterfaceLanguage czech(AppLanguage::czech);
    // The count is looked up by its format string, not by a finished text such as "Selected: 1".
    for (const char* english : {"Selected: %ld", "Tap the songs you want to remove", "Select all", "Remove", "Done"})
        EXPECT_TRUE(Loc::hasCzechTranslation(english)) << english;
}

TEST(OrvoSelectionBar, ButtonColoursInBothThemes) {
    for (const AppTheme theme : allAppThemes) {
        const DesignTokens tokens(theme);
        const bool light = theme == AppTheme::light;
        const RgbaColor white{1, 1, 1};
        // Only the normal kind changes its text colour with the theme; the two coloured kinds keep
        // white in both.
        EXPECT_EQ(Style{Kind::normal}.textColor(tokens), light ? tokens.textPrimary() : white);
        EXPECT_EQ(Style{Kind::danger}.textColor(tokens), (RgbaColor{1, 1, 1}));
        EXPECT_EQ(Style{Kind::accent}.textColor(tokens), (RgbaColor{1, 1, 1}));
        EXPECT_EQ(Style{Kind::normal}.fill(tokens), tokens.surfaceElevated());
        EXPECT_EQ(Style{Kind::danger}.fill(tokens), tokens.danger());
        EXPECT_EQ(Style{Kind::accent}.fill(tokens), tokens.accent());
    }
    // Being disabled wins over being pressed: the opacity is 0.35 either way.
    EXPECT_EQ(Style::opacity(false, false), 0.35);
    EXPECT_EQ(Style::opacity(false, true), 0.35);
    EXPECT_EQ(Style::opacity(true, true), 0.7);
    EXPECT_EQ(Style::opacity(true, false), 1);
}

TEST(OrvoSelectionBar, RendersInBothThemesAndLanguagesAndDimsWhatIsDisabledOrPressed) {
    for (const test::LookCase& look : test::allLooks()) {
        test::InterfaceLanguage language(look.language);
        const DesignTokens tokens(look.theme);
        // Zero gives a disabled Remove and two an enabled one, so both opacities are drawn in each
        // look.
        for (const std::int64_t count : {0, 2}) {
            ShownBar shown(count, look.theme);
            const QImage image = test::renderWidget(shown.bar, Qt::magenta);
            test::saveRender(image, "orvo-selection-bar-" + std::to_string(count) + "-" + look.suffix());
            const QColor bar = test::over(test::opaque(OrvoSelectionBarState::barColor(tokens)),
                                          OrvoSelectionBarState::accentLayer(tokens));
            EXPECT_TRUE(test::colorsClose(image.pixelColor(2, 2), bar));
            EXPECT_GE(shown.bar.height(), OrvoSelectionBarState::minimumHeight);
            EXPECT_TRUE(
                test::colorsClose(shown.fillOf(shown.bar.doneButton(), image), test::over(bar, tokens.accent())));
            // For count 0 the expected pixel is the danger colour at the disabled opacity over the
            // bar; for count 2 it is the full danger colour.
            const double removeOpacity = count == 0 ? Style::disabledOpacity : 1;
            EXPECT_TRUE(test::colorsClose(shown.fillOf(shown.bar.removeButton(), image),
                                          test::over(bar, tokens.danger().withOpacity(removeOpacity))))
                << count;
        }
    }

    ShownBar shown(1);
    const DesignTokens tokens;
    // A press without its release keeps the button down while the picture is taken. The release
    // further down completes the click, and the two together must ask exactly once.
    QTest::mousePress(shown.bar.doneButton(), Qt::LeftButton);
    const QImage pressed = test::renderWidget(shown.bar, Qt::magenta);
    test::saveRender(pressed, "orvo-selection-bar-done-pressed");
    const QColor bar =
        test::over(test::opaque(OrvoSelectionBarState::barColor(tokens)), OrvoSelectionBarState::accentLayer(tokens));
    EXPECT_TRUE(test::colorsClose(shown.fillOf(shown.bar.doneButton(), pressed),
                                  test::over(bar, tokens.accent().withOpacity(Style::pressedOpacity))));
    QTest::mouseRelease(shown.bar.doneButton(), Qt::LeftButton);
    EXPECT_EQ(shown.asked, std::vector<std::string>{"done"});
}

} // namespace
} // namespace cadenzio
