// The help's screenshots of the window: the generator renders the application
// with the demonstration playlist in both languages and both themes, and the
// help panel shows the screenshots kept in the source tree on the quick-start page.
#include "app/window/WindowTestSupport.hpp"
#include "audio/support/JackTestServer.hpp"
#include "core/help/HelpCatalog.hpp"
#include "support/ChildProcess.hpp"
#include "support/ScratchFolder.hpp"
#include "ui/help/HelpScreenshots.hpp"
#include "ui/help/qt/HelpPanelView.hpp"
#include "ui/support/RenderOutput.hpp"
#include "ui/theme/DesignTokens.hpp"
#include "ui/theme/qt/QtColor.hpp"

#include <QApplication>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace cadenzio {
namespace {

namespace fs = std::filesystem;

TEST(OrvoHelpScreenshotsEndToEnd, TheGeneratorRendersTheWindowInBothLanguagesAndThemes) {
    testing::PrivateJackServer jack("cadenzio-shots-" + std::to_string(::getpid()));
    ASSERT_TRUE(jack.waitUntilAnswering());
    testing::ScratchFolder scratch;
    // Both themes at once: on a machine busy with other work each takes minutes.
    const std::vector<AppTheme> themes{AppTheme::dark, AppTheme::light};
    std::vector<std::unique_ptr<testing::ChildProcess>> generators;
    for (const AppTheme theme : themes) {
        const std::string look(rawValue(theme));
        generators.push_back(std::make_unique<testing::ChildProcess>(std::vector<std::string>{
            "env", "JACK_DEFAULT_SERVER=" + jack.name(), "QT_QPA_PLATFORM=offscreen", "ASAN_OPTIONS=detect_leaks=0",
            CADENZIO_ORVO_HELP_SCREENSHOTS, (scratch.path() / look).string(), look}));
    }
    for (std::size_t i = 0; i < themes.size(); ++i) {
        const AppTheme theme = themes[i];
        const std::string look(rawValue(theme));
        const fs::path folder = scratch.path() / look;
        // Beyond the ten minutes the generator gives each language, so that it is
        // the generator that says what it did not finish.
        ASSERT_EQ(generators[i]->wait(std::chrono::minutes(21)), 0) << look;
        for (const AppLanguage language : {AppLanguage::english, AppLanguage::czech}) {
            const QImage shot(
                QString::fromStdString((folder / HelpScreenshots::fileName("orvo-window", language)).string()));
            ASSERT_EQ(shot.size(), QSize(1280, 720)) << look;
            // The window's own background in the theme, below the lanes.
            const QColor corner = shot.pixelColor(shot.width() - 4, shot.height() - 4);
            const QColor background = toQColor(DesignTokens(theme).background());
            EXPECT_LE(std::abs(corner.red() - background.red()) + std::abs(corner.green() - background.green()) +
                          std::abs(corner.blue() - background.blue()),
                      6)
                << look << " " << corner.name().toStdString();
            test::saveRender(shot, "help-orvo-window-" + look + "-" + std::string(language.rawValue()));
        }
    }
}

TEST(OrvoHelpScreenshotsEndToEnd, TheHelpPanelShowsTheScreenshotOfItsLanguage) {
    for (const AppLanguage language : {AppLanguage::english, AppLanguage::czech}) {
        const std::optional<fs::path> file = HelpScreenshots::url("orvo-window", language);
        ASSERT_TRUE(file) << "Resources/Help lacks the screenshot; scripts/help-screenshots makes it";
        EXPECT_EQ(QImage(QString::fromStdString(file->string())).size(), QSize(1280, 720));

        test::InterfaceLanguage shown(language);
        HelpPanelView panel("orvo-quick-start", HelpCatalog::orvoTopics(), "Cadenzio Orvo", [] {});
        panel.resize(440, 720);
        panel.show();
        QApplication::processEvents();
        for (QScrollArea* area : panel.findChildren<QScrollArea*>())
            if (area->isVisible()) area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        QApplication::processEvents();
        test::saveRender(panel.grab().toImage(), "help-panel-screenshot-" + std::string(language.rawValue()));
    }
}

} // namespace
} // namespace cadenzio
