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

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace cadenzio {
namespace {

TEST(OrvoAboutBox, ShowsTheNameAndTheVersionWithItsBuildInTheThemesColours) {
    for (const test::LookCase& look : test::allLooks()) {
        SCOPED_TRACE(look.suffix());
        // Declared before the box, so the language is in force when the box makes its texts and,
        // as locals are destroyed in reverse order, until the box is gone.
        test::InterfaceLanguage language(look.language);
        const DesignTokens tokens(look.theme);
        OrvoAboutBox box(tokens, BundleInfo{"0.61.1", "1234"});
        box.show();
        // Lets Qt handle the pending show and layout events, so the geometries and pixels read
        // below are those of the laid-out box.
        QApplication::processEvents();
        const bool czech = look.language == AppLanguage::czech;
        EXPECT_EQ(box.windowTitle().toStdString(), czech ? "O aplikaci Cadenzio Orvo" : "About Cadenzio Orvo");
        EXPECT_EQ(box.nameLabel()->text().toStdString(), "Cadenzio Orvo");
        EXPECT_EQ(box.versionLabel()->text().toStdString(), czech ? "Verze 0.47.0 (1234)" : "Version 0.47.0 (1234)");

        const QImage image = box.grab().toImage();
        test::saveRender(image, "about-box-" + look.suffix());
        EXPECT_TRUE(test::colorsClose(image.pixelColor(3, 3), test::opaque(tokens.surface())));
        EXPECT_TRUE(test::regionHolds(image, box.nameLabel()->geometry(), test::opaque(tokens.textPrimary()), 30));
        // The secondary text colour is blended over the surface first, since that mix is what the
        // label leaves on screen.
        const QColor secondary = test::over(test::opaque(tokens.surface()), tokens.textSecondary());
        EXPECT_TRUE(test::regionHolds(image, box.versionLabel()->geometry(), secondary, 40));
        EXPECT_TRUE(test::regionHolds(image, box.okButton()->geometry(), test::opaque(tokens.accent()), 3));
        // Every text fits on its line, inside the box.
        for (QLabel* label : {box.nameLabel(), box.versionLabel()}) {
            // Measured in the label's own font, so a translation too long for its line fails in
            // the look that shows it.
            EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()), label->width())
                << label->text().toStdString();
            EXPECT_TRUE(box.rect().contains(label->geometry()));
        }
    }
}

TEST(OrvoAboutBox, WithoutABuildNumberShowsTheVersionAloneAndOkClosesIt) {
    // No build number means no brackets after the version. No language is set here, so the
    // expected text relies on English.
    OrvoAboutBox box(DesignTokens(AppTheme::dark), BundleInfo{"0.61.1", std::nullopt});
    box.show();
    QApplication::processEvents();
    EXPECT_EQ(box.versionLabel()->text().toStdString(), "Version 0.47.0");
    QTest::mouseClick(box.okButton(), Qt::LeftButton);
    EXPECT_FALSE(box.isVisible());
    // A dismissed dialog would be hidden too; only the result tells OK from a rejection.
    EXPECT_EQ(box.result(), QDialog::Accepted);
}

/// One line of what git says about the source tree's last commit; empty when it says nothing.
std::string lastCommit(const char* format) {
    // The format goes between single quotes in a shell command, so it must hold none itself. Git's
    // errors are discarded, which makes a failure read as empty output.
    const std::string command =
        std::string("git -C '") + CADENZIO_SOURCE_DIR + "' log -1 --date=short --format='" + format + "' 2>/dev/null";
    // The deleter runs pclose on every return, and is not called when popen gave null.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::array<char, 128> line{};
    // Reads at most 127 characters, ample for a 40-digit hash and its newline.
    if (!pipe || !std::fgets(line.data(), line.size(), pipe.get())) return {};
    std::string text(line.data());
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

TEST(OrvoAboutBox, ABuildFromACheckoutShowsItsCommitAndTheCommitsDate) {
    if (!std::filesystem::exists(std::filesystem::path(CADENZIO_SOURCE_DIR) / ".git"))
        GTEST_SKIP() << "built from a source archive: there is no commit to show";
    const std::string commit = lastCommit("%H");
    const std::string date = lastCommit("%cd");
    // Stops here if git gave nothing: an empty hash would reduce the search below to " (", which
    // proves no commit.
    ASSERT_EQ(commit.size(), 40u);
    OrvoAboutBox box(DesignTokens(AppTheme::light));
    box.show();
    QApplication::processEvents();
    const std::string version = box.versionLabel()->text().toStdString();
    // The hash must open the bracket with its first ten digits, and the date must close it: "
    // (0123456789" and " 2001-02-03)", for instance.
    EXPECT_NE(version.find(" (" + commit.substr(0, 10)), std::string::npos) << version;
    EXPECT_NE(version.find(" " + date + ")"), std::string::npos) << version;
    EXPECT_LE(QFontMetrics(box.versionLabel()->font()).horizontalAdvance(box.versionLabel()->text()),
              box.versionLabel()->width())
        << "on one line";
    test::saveRender(box.grab().toImage(), "about-box-checkout-build");
}

} // namespace
} // namespace cadenzio
