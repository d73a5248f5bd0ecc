#include "ui/theme/DesignTokens.hpp"
#include "ui/theme/qt/QtColor.hpp"

#include <gtest/gtest.h>

namespace cadenzio {
namespace {

TEST(AppThemeTest, OnlyTheTwoLowerCaseRawValuesNameATheme) {
    EXPECT_EQ(appThemeFromRawValue("dark"), AppTheme::dark);
    EXPECT_EQ(appThemeFromRawValue("light"), AppTheme::light);
    for (auto raw : {"Dark", "", "LIGHT", " dark"}) EXPECT_EQ(appThemeFromRawValue(raw), std::nullopt) << raw;
    for (auto theme : allAppThemes) EXPECT_EQ(appThemeFromRawValue(rawValue(theme)), theme);
}

TEST(DesignTokensTest, TokensWithoutAThemeAreTheDarkOnes) {
    EXPECT_EQ(DesignTokens{}, DesignTokens(AppTheme::dark));
    EXPECT_EQ(DesignTokens{}.background(), (RgbaColor{0.05, 0.05, 0.06}));
}

TEST(DesignTokensTest, DerivedTokensFollowTheirSourcesInBothThemes) {
    for (auto theme : allAppThemes) {
        DesignTokens tokens(theme);
        EXPECT_EQ(tokens.meterRed(), tokens.danger());
        EXPECT_EQ(tokens.textOnDanger(), (RgbaColor{1, 1, 1}));
        EXPECT_EQ(tokens.textOnAccent(), (RgbaColor{1, 1, 1}));
        EXPECT_EQ(tokens.selectionHighlight().withOpacity(1), tokens.accent());
        EXPECT_EQ(tokens.playhead(), (RgbaColor{1.00, 0.45, 0.12}));
    }
    DesignTokens dark(AppTheme::dark), light(AppTheme::light);
    EXPECT_LT(dark.selectionHighlight().opacity, light.selectionHighlight().opacity);
    EXPECT_GT(dark.currentTileFill().opacity, light.currentTileFill().opacity);
}

TEST(DesignTokensTest, LightThemeSurfaceIsWhiteAndLinesTurnBlack) {
    DesignTokens dark(AppTheme::dark), light(AppTheme::light);
    EXPECT_EQ(light.surface(), (RgbaColor{1, 1, 1}));
    for (auto token : {&DesignTokens::separator, &DesignTokens::borderSubtle, &DesignTokens::borderStrong}) {
        EXPECT_EQ((dark.*token)().red, 1.0);
        EXPECT_EQ((light.*token)().red, 0.0);
    }
    EXPECT_EQ(light.borderStrong().opacity, 0.24);
}

TEST(DesignTokensTest, QtColourCarriesComponentsAndOpacity) {
    QColor color = toQColor(DesignTokens(AppTheme::dark).textSecondary());
    EXPECT_EQ(color.red(), 255);
    EXPECT_NEAR(color.alphaF(), 0.55, 0.002);
}

} // namespace
} // namespace cadenzio
