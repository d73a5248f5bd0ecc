/*
 * Checks how a help screenshot is found by name and language, and what the view shows with and
 * without a usable picture. The tests write small PNG files into scratch folders and pass those
 * folders in, so the lookup does not depend on installed files. The view tests then go through the
 * same lookup: a file that is found and decoded gives an image scaled to the view's width,
 * otherwise the caption stands alone.
 */
#include "ui/help/HelpScreenshots.hpp"
#include "ui/help/HelpTestSupport.hpp"
#include "ui/help/qt/HelpRichText.hpp"
#include "ui/help/qt/HelpScreenshotView.hpp"
#include "ui/support/RenderOutput.hpp"

#include "support/ScratchFolder.hpp"

#include <QImage>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <fstream>

namespace cadenzio {
namespace {

namespace fs = std::filesystem;

// The folder must already exist, as QImage does not create it. A failed ASSERT leaves this helper
// but not the calling test.
void writeScreenshot(const fs::path& file, QColor colour) {
    QImage image(320, 200, QImage::Format_RGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(QString::fromStdString(file.string()), "PNG"));
}

TEST(HelpScreenshots, FileNamesCarryTheLanguageCode) {
    EXPECT_EQ(HelpScreenshots::fileName("orvo-window", AppLanguage::english), "help-orvo-window-en.png");
    EXPECT_EQ(HelpScreenshots::fileName("orvo-window", AppLanguage::czech), "help-orvo-window-cs.png");
    // An empty name is not rejected; it leaves two hyphens in a row.
    EXPECT_EQ(HelpScreenshots::fileName("", AppLanguage::czech), "help--cs.png");
    const auto folders = HelpScreenshots::standardFolders();
    ASSERT_FALSE(folders.empty());
    EXPECT_EQ(folders.front().filename(), "Help");
    EXPECT_EQ(folders.front().parent_path().filename(), "cadenzio-orvo");
}

TEST(HelpScreenshots, LookedUpInTheAskedLanguageOnlyAndInTheFirstFolderThatHasIt) {
    testing::ScratchFolder scratch;
    const fs::path first = scratch.path() / "resources";
    const fs::path second = scratch.path() / "source";
    fs::create_directories(first);
    fs::create_directories(second);
    writeScreenshot(second / "help-shot-en.png", Qt::red);
    writeScreenshot(first / "help-other-cs.png", Qt::red);
    writeScreenshot(second / "help-other-cs.png", Qt::red);
    // The name matches exactly, so a lookup that tested mere existence would return this
    // directory.
    fs::create_directories(first / "help-folder-en.png"); // a folder, not a file

    const std::vector<fs::path> folders{first, second};
    EXPECT_EQ(HelpScreenshots::url("shot", AppLanguage::english, folders), second / "help-shot-en.png");
    EXPECT_EQ(HelpScreenshots::url("shot", AppLanguage::czech, folders), std::nullopt) << "no fall-back to English";
    EXPECT_EQ(HelpScreenshots::url("other", AppLanguage::czech, folders), first / "help-other-cs.png");
    EXPECT_EQ(HelpScreenshots::url("other", AppLanguage::english, folders), std::nullopt) << "no fall-back to Czech";
    EXPECT_EQ(HelpScreenshots::url("folder", AppLanguage::english, folders), std::nullopt);
    EXPECT_EQ(HelpScreenshots::url("shot", AppLanguage::english, {}), std::nullopt);
}

TEST(HelpScreenshotView, TheCaptionShowsAloneOnlyWhenThereIsNoReadableImage) {
    testing::ScratchFolder scratch;
    const fs::path folder = scratch.path();
    writeScreenshot(folder / "help-window-en.png", QColor(40, 160, 90));
    // This file is found by name but cannot be decoded, unlike "missing", which has no file. The
    // temporary stream closes at the end of the statement, so the text is written before a view
    // reads it.
    std::ofstream(folder / "help-broken-en.png") << "not a picture";
    const std::vector<fs::path> folders{folder};
    const std::string caption = "The window: press {play.fill} **Play** to start.";

    for (const AppTheme theme : allAppThemes) {
        const DesignTokens tokens(theme);
        {
            HelpScreenshotView view("window", caption, tokens, folders);
            ASSERT_NE(view.imageView(), nullptr);
            // The bold marks and the symbol are dropped without adding spaces, so the spaces on
            // both sides of the symbol meet and leave two.
            EXPECT_EQ(view.imageView()->accessibleName(), "The window: press  Play to start.");
            EXPECT_EQ(view.caption()->source(), caption);
            view.resize(408, view.heightForWidth(408));
            view.show();
            // The image is scaled to the width and keeps its proportions.
            EXPECT_EQ(view.imageView()->width(), 408);
            // The source is 320 by 200, so at a width of 408 the height is 408 * 200 / 320 = 255.
            EXPECT_NEAR(view.imageView()->height(), 408 * 200 / 320, 1);
            QImage render(view.size(), QImage::Format_ARGB32_Premultiplied);
            render.fill(toQColor(tokens.surface()));
            // DrawChildren without DrawWindowBackground keeps the view's own background out, so
            // the surface colour filled in above can show through at the corners.
            view.render(&render, QPoint(), QRegion(), QWidget::DrawChildren);
            test::saveRender(render, "help-screenshot-" + std::string(rawValue(theme)));
            EXPECT_TRUE(test::colorsClose(render.pixelColor(204, 120), QColor(40, 160, 90)));
            EXPECT_TRUE(test::colorsClose(render.pixelColor(0, 0), toQColor(tokens.surface()), 2)) << "rounded corners";
        }
        for (const char* name : {"missing", "broken"}) {
            HelpScreenshotView view(name, caption, tokens, folders);
            EXPECT_EQ(view.imageView(), nullptr) << name;
            ASSERT_NE(view.caption(), nullptr);
            // This view is never shown, so isVisible would be false; isVisibleTo asks whether the
            // caption would appear along with its parent.
            EXPECT_TRUE(view.caption()->isVisibleTo(&view));
        }
    }
    // The Czech interface asks for the Czech file only: the English one is not shown.
    test::LanguageScope czech(AppLanguage::czech);
    // The view is given no language, so it follows the one set by the scope above, which has to
    // stay alive while the view is built.
    HelpScreenshotView view("window", caption, DesignTokens(), folders);
    EXPECT_EQ(view.imageView(), nullptr);
    // Asked for explicitly, the English picture still loads at its unscaled width, so the null
    // view above comes from the language and not from a lost file.
    EXPECT_EQ(HelpScreenshotView::image("window", AppLanguage::english, folders)->width(), 320);
}

} // namespace
} // namespace cadenzio
