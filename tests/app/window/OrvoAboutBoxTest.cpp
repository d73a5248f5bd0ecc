// The "About Cadenzio Orvo" window in every look: the name and the version with
// its build, in the theme's colours, and OK closing it.
#include "app/window/qt/OrvoAboutBox.hpp"
#include "app/window/WindowTestSupport.hpp"
#include "ui/support/PixelProbes.hpp"
#include "ui/support/ViewProbe.hpp"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace cadenzio {
namespace {

TEST(OrvoAboutBox, ShowsTheNameAndTheVersionWithItsBuildInTheThemesColours) {
    for (const test::LookCase& look : test::allLooks()) {
        SCOPED_TRACE(look.suffix());
        test::InterfaceLanguage language(look.language);
        const DesignTokens tokens(look.theme);
        OrvoAboutBox box(tokens, BundleInfo{"0.61.1", "1234"});
        box.show();
        QApplication::processEvents();
        const bool czech = look.language == AppLanguage::czech;
        EXPECT_EQ(box.windowTitle().toStdString(), czech ? "O aplikaci Cadenzio Orvo" : "About Cadenzio Orvo");
        EXPECT_EQ(box.nameLabel()->text().toStdString(), "Cadenzio Orvo");
        EXPECT_EQ(box.versionLabel()->text().toStdString(), czech ? "Verze 0.47.0 (1234)" : "Version 0.47.0 (1234)");

        const QImage image = box.grab().toImage();
        test::saveRender(image, "about-box-" + look.suffix());
        EXPECT_TRUE(test::colorsClose(image.pixelColor(3, 3), test::opaque(tokens.surface())));
        EXPECT_TRUE(test::regionHolds(image, box.nameLabel()->geometry(), test::opaque(tokens.textPrimary()), 30));
        const QColor secondary = test::over(test::opaque(tokens.surface()), tokens.textSecondary());
        EXPECT_TRUE(test::regionHolds(image, box.versionLabel()->geometry(), secondary, 40));
        EXPECT_TRUE(test::regionHolds(image, box.okButton()->geometry(), test::opaque(tokens.accent()), 3));
        // Every text fits on its line, inside the box.
        for (QLabel* label : {box.nameLabel(), box.versionLabel()}) {
            EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()), label->width())
                << label->text().toStdString();
            EXPECT_TRUE(box.rect().contains(label->geometry()));
        }
    }
}

TEST(OrvoAboutBox, WithoutABuildNumberShowsTheVersionAloneAndOkClosesIt) {
    OrvoAboutBox box(DesignTokens(AppTheme::dark), BundleInfo{"0.61.1", std::nullopt});
    box.show();
    QApplication::processEvents();
    EXPECT_EQ(box.versionLabel()->text().toStdString(), "Version 0.47.0");
    QTest::mouseClick(box.okButton(), Qt::LeftButton);
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.result(), QDialog::Accepted);
}

} // namespace
} // namespace cadenzio
