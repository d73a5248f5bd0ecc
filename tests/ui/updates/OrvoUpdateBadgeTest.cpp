/*
 * Checks the update badge first as plain state, then as a widget drawn on a host.
 * OrvoUpdateBadgeState derives visibility, title, tooltip and the enabled flag from a pending
 * version and a busy flag, and the badge mirrors them when setState is called. The widget cases
 * share a fixture whose show() lays out badge and host anew for each state and theme, after which
 * pixels are counted in a grab of the host. The language is global to the process, so the cases
 * that switch to Czech put English back before they end.
 */
#include "ui/updates/qt/OrvoUpdateBadge.hpp"
#include "ui/updates/OrvoUpdateBadgeState.hpp"

#include "core/localization/Localization.hpp"
#include "ui/support/RenderOutput.hpp"
#include "ui/theme/qt/QtColor.hpp"

#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace cadenzio {
namespace {

/// The colour seen where the (translucent) colour lies over the background.
QColor over(const RgbaColor& color, const RgbaColor& background) {
    // Plain alpha blending per channel, with the background taken as opaque. A channel of 200 at
    // alpha 0.25 over 40 gives 50 + 30 = 80.
    const QColor top = toQColor(color);
    const QColor below = toQColor(background);
    const auto mix = [&](int a, int b) {
        return static_cast<int>(std::lround(a * top.alphaF() + b * (1 - top.alphaF())));
    };
    return QColor(mix(top.red(), below.red()), mix(top.green(), below.green()), mix(top.blue(), below.blue()));
}

OrvoUpdateBadgeState badgeState(std::optional<std::string> pending, bool busy) {
    OrvoUpdateBadgeState state;
    state.pendingVersion = std::move(pending);
    state.isBusy = busy;
    return state;
}

TEST(OrvoUpdateBadgeTest, ShowsOnlyAPendingVersionAndExplainsWhyItIsOff) {
    EXPECT_FALSE(badgeState(std::nullopt, false).isVisible());
    const auto ready = badgeState("0.48", false);
    EXPECT_TRUE(ready.isVisible());
    EXPECT_EQ(ready.title(), "Update 0.48");
    EXPECT_TRUE(ready.isEnabled());
    EXPECT_EQ(ready.toolTip(), "A new version of Cadenzio Orvo is ready – click to see what’s new and install it");
    const auto busy = badgeState("0.48", true);
    EXPECT_FALSE(busy.isEnabled());
    EXPECT_EQ(busy.toolTip(), "Updates are checked only when playback is stopped.");
    Loc::setLanguageForTesting(AppLanguage::czech);
    // The same object gives the new language at once, so the title is worked out on each call and
    // not stored when the state is made.
    EXPECT_EQ(ready.title(), "Aktualizovat 0.48");
    Loc::setLanguageForTesting(AppLanguage::english);
}

class OrvoUpdateBadgeViewTest : public ::testing::Test {
protected:
    // The host must stay declared above the badge: members are initialised in that order, and the
    // badge takes the host as its parent.
    std::unique_ptr<QWidget> host = std::make_unique<QWidget>();
    OrvoUpdateBadge* badge = new OrvoUpdateBadge(host.get());

    // The host is filled with the elevated surface colour, so translucent badge colours blend with
    // a known background. The state is set before adjustSize because the title decides the width,
    // and the host then takes that size plus 8 pixels on each side. A failed ASSERT here leaves
    // only this helper, not the calling test.
    void show(const OrvoUpdateBadgeState& state, AppTheme theme) {
        host->setAutoFillBackground(true);
        QPalette palette;
        palette.setColor(QPalette::Window, toQColor(DesignTokens(theme).surfaceElevated()));
        host->setPalette(palette);
        badge->setTokens(DesignTokens(theme));
        badge->setState(state);
        badge->adjustSize();
        badge->move(8, 8);
        host->resize(badge->width() + 16, badge->height() + 16);
        host->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    }

    /// Pixels of the badge close to the colour, in the band of the columns (relative to the badge).
    int pixelsLike(const QImage& image, const QColor& color, int fromX, int toX) {
        int count = 0;
        // Widget coordinates index the image directly, which holds while one image pixel stands
        // for one widget unit. The column range excludes toX, so two adjoining bands count no
        // pixel twice.
        for (int y = badge->y(); y < badge->y() + badge->height(); ++y) {
            for (int x = badge->x() + fromX; x < badge->x() + toX; ++x) {
                count += test::colorsClose(image.pixelColor(x, y), color, 40);
            }
        }
        return count;
    }
};

TEST_F(OrvoUpdateBadgeViewTest, ABadgeWithTheVersionAndTheTintedSymbolThatIsOffWhileBusy) {
    for (const AppTheme theme : allAppThemes) {
        const DesignTokens tokens(theme);
        show(badgeState("0.48", false), theme);
        EXPECT_TRUE(badge->isVisible());
        EXPECT_EQ(badge->text(), "Update 0.48");
        EXPECT_EQ(badge->font().pixelSize(), 10);
        EXPECT_EQ(badge->font().weight(), QFont::DemiBold);
        const QImage ready = host->grab().toImage();
        test::saveRender(ready, "update-badge-" + std::string(rawValue(theme)));
        ASSERT_FALSE(badge->icon().isNull());
        // Measured from the right: the width of the title and 4 more pixels are taken off, and
        // what remains on the left is the symbol's band. This lets symbol and title be checked for
        // the accent colour separately.
        const int symbolEnd = badge->width() - badge->fontMetrics().horizontalAdvance(badge->text()) - 4;
        EXPECT_GT(symbolEnd, OrvoUpdateBadge::symbolPixels);
        EXPECT_GT(pixelsLike(ready, toQColor(tokens.accent()), 0, symbolEnd), 20) << "the symbol in the accent colour";
        EXPECT_GT(pixelsLike(ready, toQColor(tokens.accent()), symbolEnd, badge->width()), 20) << "and the title";

        show(badgeState("0.48", true), theme);
        EXPECT_FALSE(badge->isEnabled());
        EXPECT_EQ(badge->toolTip(), "Updates are checked only when playback is stopped.");
        const QImage busy = host->grab().toImage();
        test::saveRender(busy, "update-badge-busy-" + std::string(rawValue(theme)));
        // Zero over the full width proves that symbol and title both lose the accent colour. The
        // expected busy colour is blended over the host's fill, because that is what the grab
        // contains.
        EXPECT_EQ(pixelsLike(busy, toQColor(tokens.accent()), 0, badge->width()), 0);
        EXPECT_GT(pixelsLike(busy, over(tokens.textSecondary(), tokens.surfaceElevated()), 0, badge->width()), 20);
    }
    badge->setState(badgeState(std::nullopt, false));
    EXPECT_FALSE(badge->isVisible());
}

// The state passed the second time is equal to the first, so setState must not return early on an
// unchanged state, or the old language would stay on the badge.
TEST_F(OrvoUpdateBadgeViewTest, ANewLanguageShowsWhenTheSameStateIsGivenAgain) {
    const OrvoUpdateBadgeState ready = badgeState("0.48", false);
    show(ready, AppTheme::dark);
    Loc::setLanguageForTesting(AppLanguage::czech);
    badge->setState(ready);
    EXPECT_EQ(badge->text().toStdString(), "Aktualizovat 0.48");
    EXPECT_EQ(badge->toolTip().toStdString(), ready.toolTip());
    Loc::setLanguageForTesting(AppLanguage::english);
}

TEST_F(OrvoUpdateBadgeViewTest, AClickOpensTheUpdateOnlyWhileStopped) {
    int clicks = 0;
    badge->setOnClick([&] { ++clicks; });
    show(badgeState("0.48", false), AppTheme::dark);
    QTest::mouseClick(badge, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    // The busy state disables the badge, and a disabled Qt widget drops mouse presses, so the
    // count stays at 1.
    badge->setState(badgeState("0.48", true));
    QTest::mouseClick(badge, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

} // namespace
} // namespace cadenzio
