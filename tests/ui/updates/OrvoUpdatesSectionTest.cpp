/*
 * Checks the settings section that offers a manual update check. OrvoUpdatesSectionState chooses
 * the caption and the button's enabled flag from three booleans, and the first case walks through
 * their combinations. The remaining cases show a real section at a width of 360 and check its
 * layout, its wrapped caption and its button. Child widgets are found by object name, and setState
 * can be called again on a shown section to change what it allows.
 */
#include "ui/updates/qt/OrvoUpdatesSection.hpp"
#include "ui/updates/OrvoUpdatesSectionState.hpp"

#include "core/localization/Localization.hpp"
#include "ui/support/RenderOutput.hpp"
#include "ui/theme/qt/QtColor.hpp"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace cadenzio {
namespace {

OrvoUpdatesSectionState sectionState(bool hasController, bool canCheck, bool busy) {
    OrvoUpdatesSectionState state;
    state.hasController = hasController;
    state.canCheckForUpdates = canCheck;
    state.isBusy = busy;
    state.version = "0.47.0";
    return state;
}

TEST(OrvoUpdatesSectionTest, TheCaptionAndTheButtonFollowTheDriver) {
    // The caption follows a fixed precedence: no controller wins over busy, and busy wins over the
    // schedule text. The second row, without a controller but busy, still reads as off.
    const std::string schedule =
        "Cadenzio Orvo looks for a new version at start and once a day. Nothing is installed while music plays.";
    const struct {
        OrvoUpdatesSectionState state;
        std::string caption;
        bool enabled;
    } cases[] = {
        {sectionState(false, false, false), "Updates are off in this build.", false},
        {sectionState(false, true, true), "Updates are off in this build.", false},
        {sectionState(true, true, false), schedule, true},
        {sectionState(true, false, false), schedule, false}, // a session is running
        {sectionState(true, true, true), "Updates are checked only when playback is stopped.", false},
    };
    for (const auto& [state, caption, enabled] : cases) {
        EXPECT_EQ(state.caption(), caption);
        EXPECT_EQ(state.buttonEnabled(), enabled) << caption;
        EXPECT_EQ(state.heading(), "Updates");
        EXPECT_EQ(state.buttonTitle(), "Check for Updates…");
        EXPECT_EQ(state.versionText(), "Version 0.47.0");
    }
    Loc::setLanguageForTesting(AppLanguage::czech);
    EXPECT_EQ(sectionState(false, false, false).caption(), "Aktualizace jsou v tomto sestavení vypnuté.");
    EXPECT_EQ(sectionState(true, true, false).buttonTitle(), "Vyhledat aktualizace…");
    Loc::setLanguageForTesting(AppLanguage::english);
}

std::unique_ptr<OrvoUpdatesSection> shownSection(const OrvoUpdatesSectionState& state, AppTheme theme) {
    auto section = std::make_unique<OrvoUpdatesSection>();
    section->setTokens(DesignTokens(theme));
    section->setState(state);
    section->setAutoFillBackground(true);
    // The height is set twice because the caption wraps. The size hint serves to get the section
    // on screen, and once it is exposed heightForWidth gives the height that the wrapped text
    // needs at 360.
    section->resize(360, section->sizeHint().height());
    section->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(section.get()));
    section->resize(360, section->heightForWidth(360));
    return section;
}

TEST(OrvoUpdatesSectionTest, StacksHeadingRowAndWrappingCaptionInTheThemesColours) {
    for (const AppTheme theme : allAppThemes) {
        for (const auto& [name, state] :
             {std::pair{"on", sectionState(true, true, false)}, std::pair{"busy", sectionState(true, true, true)},
              std::pair{"off", sectionState(false, false, false)}}) {
            auto section = shownSection(state, theme);
            test::saveRender(section->grab().toImage(),
                             std::string("updates-section-") + name + "-" + std::string(rawValue(theme)));
            auto* heading = section->findChild<QLabel*>("heading");
            auto* button = section->findChild<QPushButton*>("checkForUpdates");
            auto* version = section->findChild<QLabel*>("version");
            auto* caption = section->findChild<QLabel*>("caption");
            // QRect::bottom() is the last row inside the rectangle, so 1 is added to get the true
            // edge. A heading at y 10 with height 20 has bottom 29 and ends at 30; the gap is
            // counted from there. The same holds for right() in the row below.
            EXPECT_EQ(button->y() - (heading->geometry().bottom() + 1), OrvoUpdatesSectionState::spacing);
            EXPECT_EQ(version->x() - (button->geometry().right() + 1), OrvoUpdatesSectionState::rowSpacing);
            // Centres are whole pixels, so a label and a button whose heights differ by an odd
            // number can be one apart and still be aligned.
            EXPECT_NEAR(version->geometry().center().y(), button->geometry().center().y(), 1);
            EXPECT_EQ(caption->y() - (button->geometry().bottom() + 1), OrvoUpdatesSectionState::spacing);
            EXPECT_EQ(heading->font().pixelSize(), 11);
            EXPECT_EQ(heading->font().weight(), QFont::DemiBold);
            EXPECT_EQ(caption->font().pixelSize(), 10);
            const QColor secondary = toQColor(DesignTokens(theme).textSecondary());
            // The colour is read from the palette and not from the image, where smoothed text
            // edges would blend it with the background.
            EXPECT_EQ(version->palette().color(QPalette::WindowText), secondary);
            EXPECT_EQ(caption->palette().color(QPalette::WindowText), secondary);
            EXPECT_EQ(button->isEnabled(), state.buttonEnabled());
        }
    }
}

TEST(OrvoUpdatesSectionTest, TheLongCaptionWrapsInsteadOfBeingCut) {
    auto section = shownSection(sectionState(true, true, false), AppTheme::dark);
    auto* caption = section->findChild<QLabel*>("caption");
    EXPECT_TRUE(caption->wordWrap());
    // At least two line heights proves a real wrap. Word wrap alone could be switched on while the
    // layout still gives the label a single line.
    EXPECT_GE(caption->height(), 2 * caption->fontMetrics().height()) << "two lines at 360 pt";
    EXPECT_LE(caption->geometry().right(), section->width());
}

TEST(OrvoUpdatesSectionTest, TheButtonChecksOnlyWhileEnabled) {
    int checks = 0;
    auto section = shownSection(sectionState(true, true, false), AppTheme::light);
    section->setOnCheckForUpdates([&] { ++checks; });
    // The pointer is fetched once and used after both later setState calls, so the section must
    // update this button in place and not replace it.
    auto* button = section->findChild<QPushButton*>("checkForUpdates");
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(checks, 1);
    // Both ways of disabling the button are tried, first busy and then no controller. The callback
    // stays set throughout, so a count still at 1 shows that the disabled button held the clicks
    // back.
    section->setState(sectionState(true, true, true));
    QTest::mouseClick(button, Qt::LeftButton);
    section->setState(sectionState(false, false, false));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(checks, 1);
}

} // namespace
} // namespace cadenzio
