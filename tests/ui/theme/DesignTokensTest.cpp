/*
 * Checks the colour tokens of the dark and light themes, from parsing a theme's raw name to
 * handing a token to Qt. Each token is read through a const member function of a DesignTokens
 * value built for one theme, so the tests can compare two such values side by side or walk a table
 * of member pointers. Relations between tokens are tested apart from their literal colours, so a
 * failure shows whether a link broke or a shade changed.
 */
#include "ui/theme/DesignTokens.hpp"
#include "ui/theme/qt/QtColor.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace cadenzio {
namespace {

TEST(AppThemeTest, OnlyTheTwoLowerCaseRawValuesNameATheme) {
    EXPECT_EQ(appThemeFromRawValue("dark"), AppTheme::dark);
    EXPECT_EQ(appThemeFromRawValue("light"), AppTheme::light);
    // Matching is exact: no case folding and no trimming, so a leading space or an empty name
    // gives nullopt instead of a default theme.
    for (auto raw : {"Dark", "", "LIGHT", " dark"}) EXPECT_EQ(appThemeFromRawValue(raw), std::nullopt) << raw;
    for (auto theme : allAppThemes) EXPECT_EQ(appThemeFromRawValue(rawValue(theme)), theme);
}

TEST(DesignTokensTest, TokensWithoutAThemeAreTheDarkOnes) {
    EXPECT_EQ(DesignTokens{}, DesignTokens(AppTheme::dark));
    EXPECT_EQ(DesignTokens{}.background(), (RgbaColor{0.05, 0.05, 0.06}));
}

// These relations must survive a change of palette: the red of the meter is the danger colour, and
// text on danger or accent stays white in both themes.
TEST(DesignTokensTest, DerivedTokensFollowTheirSourcesInBothThemes) {
    for (auto theme : allAppThemes) {
        DesignTokens tokens(theme);
        EXPECT_EQ(tokens.meterRed(), tokens.danger());
        EXPECT_EQ(tokens.textOnDanger(), (RgbaColor{1, 1, 1}));
        EXPECT_EQ(tokens.textOnAccent(), (RgbaColor{1, 1, 1}));
        // withOpacity replaces the opacity, so setting 1 undoes the 0.08 or 0.14 of the highlight
        // and leaves the bare accent to compare with.
        EXPECT_EQ(tokens.selectionHighlight().withOpacity(1), tokens.accent());
        EXPECT_EQ(tokens.playhead(), (RgbaColor{1.00, 0.45, 0.12}));
    }
    DesignTokens dark(AppTheme::dark), light(AppTheme::light);
    // The two accent tints move in opposite directions between themes: the highlight goes from
    // 0.08 in dark to 0.14 in light, the current tile from 0.22 down to 0.16.
    EXPECT_LT(dark.selectionHighlight().opacity, light.selectionHighlight().opacity);
    EXPECT_GT(dark.currentTileFill().opacity, light.currentTileFill().opacity);
}

TEST(DesignTokensTest, LightThemeSurfaceIsWhiteAndLinesTurnBlack) {
    DesignTokens dark(AppTheme::dark), light(AppTheme::light);
    EXPECT_EQ(light.surface(), (RgbaColor{1, 1, 1}));
    // Red alone tells the two line colours apart, since the dark theme draws lines in white (red
    // 1) and the light theme in black (red 0), each at a low opacity.
    for (auto token : {&DesignTokens::separator, &DesignTokens::borderSubtle, &DesignTokens::borderStrong}) {
        EXPECT_EQ((dark.*token)().red, 1.0);
        EXPECT_EQ((light.*token)().red, 0.0);
    }
    EXPECT_EQ(light.borderStrong().opacity, 0.24);
}

TEST(DesignTokensTest, EveryTokenHasItsColourInBothThemes) {
    using Token = RgbaColor (DesignTokens::*)() const;
    // One token with its expected colour in each theme; the name only labels a failure, as a
    // member pointer prints nothing useful.
    struct Row {
        const char* name;
        Token token;
        RgbaColor dark;
        RgbaColor light;
    };
    constexpr RgbaColor white{1, 1, 1}, black{0, 0, 0};
    // Named here because several rows share them: the accent tints are derived from these values,
    // and meterRed repeats the danger pair.
    constexpr RgbaColor darkAccent{0.22, 0.58, 1.00}, lightAccent{0.08, 0.42, 0.88};
    constexpr RgbaColor darkDanger{0.95, 0.32, 0.28}, lightDanger{0.78, 0.16, 0.12};
    const std::vector<Row> rows{
        {"textPrimary", &DesignTokens::textPrimary, white, {0.07, 0.08, 0.10}},
        {"textSecondary", &DesignTokens::textSecondary, white.withOpacity(0.55), {0.32, 0.34, 0.38}},
        {"textOnAccent", &DesignTokens::textOnAccent, white, white},
        {"textOnDanger", &DesignTokens::textOnDanger, white, white},
        {"background", &DesignTokens::background, {0.05, 0.05, 0.06}, {0.90, 0.91, 0.93}},
        {"transportBar", &DesignTokens::transportBar, {0.11, 0.11, 0.13}, {0.97, 0.97, 0.98}},
        {"timelineBackground", &DesignTokens::timelineBackground, {0.07, 0.07, 0.08}, {0.76, 0.78, 0.82}},
        {"trackHeaderBackground", &DesignTokens::trackHeaderBackground, {0.10, 0.10, 0.12}, {0.97, 0.98, 0.99}},
        {"surface", &DesignTokens::surface, {0.12, 0.12, 0.14}, white},
        {"surfaceElevated", &DesignTokens::surfaceElevated, {0.16, 0.16, 0.19}, {0.94, 0.95, 0.97}},
        {"surfaceSelected", &DesignTokens::surfaceSelected, {0.19, 0.19, 0.22}, {0.86, 0.91, 0.98}},
        {"tileBackground", &DesignTokens::tileBackground, {0.14, 0.14, 0.17}, {0.98, 0.98, 0.99}},
        {"accent", &DesignTokens::accent, darkAccent, lightAccent},
        {"selectionHighlight", &DesignTokens::selectionHighlight, darkAccent.withOpacity(0.08),
         lightAccent.withOpacity(0.14)},
        {"currentTileFill", &DesignTokens::currentTileFill, darkAccent.withOpacity(0.22),
         lightAccent.withOpacity(0.16)},
        {"playlistNext", &DesignTokens::playlistNext, {0.62, 0.35, 0.95}, {0.52, 0.24, 0.82}},
        {"playhead", &DesignTokens::playhead, {1.00, 0.45, 0.12}, {1.00, 0.45, 0.12}},
        {"automationVolume", &DesignTokens::automationVolume, {0.95, 0.78, 0.18}, {0.72, 0.52, 0.05}},
        {"automationPan", &DesignTokens::automationPan, {0.35, 0.82, 0.45}, {0.12, 0.52, 0.28}},
        {"danger", &DesignTokens::danger, darkDanger, lightDanger},
        {"separator", &DesignTokens::separator, white.withOpacity(0.12), black.withOpacity(0.10)},
        {"borderSubtle", &DesignTokens::borderSubtle, white.withOpacity(0.12), black.withOpacity(0.14)},
        {"borderStrong", &DesignTokens::borderStrong, white.withOpacity(0.22), black.withOpacity(0.24)},
        {"laneShade", &DesignTokens::laneShade, black.withOpacity(0.15), black.withOpacity(0.07)},
        {"meterTrough", &DesignTokens::meterTrough, {0.07, 0.07, 0.08}, {0.58, 0.60, 0.64}},
        {"meterGreen", &DesignTokens::meterGreen, {0.20, 0.78, 0.45}, {0.04, 0.58, 0.32}},
        {"meterYellow", &DesignTokens::meterYellow, {0.98, 0.78, 0.18}, {0.78, 0.52, 0.02}},
        {"meterRed", &DesignTokens::meterRed, darkDanger, lightDanger},
    };
    // The count guards the table against a lost row. Adding a token means adding its row and
    // raising this number together.
    ASSERT_EQ(rows.size(), 28u);
    const DesignTokens dark(AppTheme::dark), light(AppTheme::light);
    for (const Row& row : rows) {
        EXPECT_EQ((dark.*row.token)(), row.dark) << row.name << " (dark)";
        EXPECT_EQ((light.*row.token)(), row.light) << row.name << " (light)";
    }
}

TEST(DesignTokensTest, QtColourCarriesComponentsAndOpacity) {
    QColor color = toQColor(DesignTokens(AppTheme::dark).textSecondary());
    // White text at 0.55 must arrive with its colour not multiplied by the opacity, so red stays
    // 255. Rounding alpha to 8 bits gives 140/255, about 0.549, which the 0.002 tolerance admits.
    EXPECT_EQ(color.red(), 255);
    EXPECT_NEAR(color.alphaF(), 0.55, 0.002);
}

} // namespace
} // namespace cadenzio
