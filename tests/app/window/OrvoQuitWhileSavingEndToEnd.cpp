// The real application quitting while an automatic save into its playlist file
// does not end, as on a drive that stopped answering: the quit waits for the
// save, the saving badge offers to quit without waiting, and that ends the
// application at once, with the file whole as it was before the save.
#include "app/window/ApplicationOnDesktop.hpp"
#include "app/window/LibraryOnDisk.hpp"
#include "core/showfiles/ShowBundleIO.hpp"
#include "core/showfiles/ShowPackage.hpp"
#include "ui/support/PixelProbes.hpp"
#include "ui/support/RenderOutput.hpp"
#include "ui/theme/DesignTokens.hpp"
#include "ui/theme/qt/QtColor.hpp"

#include <QImage>
#include <QRect>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace cadenzio {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::eventually;
using testing::Launch;
using testing::playbackLog;

std::string contentsOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Where the window shows a button filled with the accent (of the dark theme, the
/// application's first) in the middle of its bottom: the saving badge's offer to
/// quit without waiting. Empty when it shows none.
QRect accentButtonAtTheBottom(const QImage& window) {
    const QColor accent = toQColor(DesignTokens(AppTheme::dark).accent());
    const QRect bottom(window.width() / 4, window.height() - 100, window.width() / 2, 100);
    QRect found;
    int pixels = 0;
    for (int y = bottom.top(); y <= bottom.bottom(); ++y)
        for (int x = bottom.left(); x <= bottom.right(); ++x)
            if (test::colorsClose(window.pixelColor(x, y), accent, 6)) {
                found |= QRect(x, y, 1, 1);
                ++pixels;
            }
    // A button, not a few stray pixels: most of the area it spans is filled.
    return pixels > 400 && pixels * 2 > found.width() * found.height() ? found : QRect();
}

class OrvoQuitWhileSavingEndToEnd : public testing::OnDesktop<> {};

TEST_F(OrvoQuitWhileSavingEndToEnd, AQuitWhileAnAutomaticSaveDoesNotEndCanEndAtOnceAndLeavesTheFileWhole) {
    const fs::path file = home.path() / "Tour.cadenzioorvo";
    ShowPackage::pack(tourFolder(), file, ShowPackage::Kind::orvoPlaylist);
    const std::string before = contentsOf(file);
    // The songs' loudness, measured once the file is open, is saved into it
    // automatically; that save never makes what it wrote durable, and so never
    // ends, as one on a drive that does not answer again.
    const fs::path held = home.path() / "save-held";
    Launch app(*desktop, home.path(),
               {"CADENZIO_ORVO_LIBRARY=" + (home.path() / "library").string(),
                std::string("LD_PRELOAD=") + CADENZIO_HELD_RENAME,
                "CADENZIO_TEST_HOLD_RENAME_ONTO=" + file.filename().string(),
                "CADENZIO_TEST_RELEASE_RENAME=" + (home.path() / "never").string(),
                "CADENZIO_TEST_RENAME_HELD=" + held.string(),
                // The address sanitizer's runtime no longer comes first among the libraries.
                "ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0"},
               {file.string()});
    ASSERT_FALSE(app.awaitWindow().empty());
    ASSERT_TRUE(eventually([&] { return fs::exists(held); }, 120s)) << "no automatic save got under way";
    app.activate();
    app.key("space");
    ASSERT_TRUE(eventually([&] { return playbackLog(home.path()).find(" playing pos=") != std::string::npos; }, 60s))
        << "the music does not play";
    EXPECT_TRUE(accentButtonAtTheBottom(desktop->shot(app.window)).isNull())
        << "something in the accent shows at the bottom before the quit";

    // The quit asks nothing (the music plays): it waits for the save, and says so.
    app.key("ctrl+q");
    QRect button;
    ASSERT_TRUE(
        eventually([&] { return !(button = accentButtonAtTheBottom(desktop->shot(app.window))).isNull(); }, 30s))
        << "the window offers no way to quit without waiting";
    test::saveRender(desktop->shot(app.window), "orvo-e2e-quit-waits-for-save");
    EXPECT_FALSE(app.process->endsWithin(0ms)) << "the application ended before the save";

    app.click(button.center());
    EXPECT_TRUE(app.ends(60s));
    // What the file held is untouched (the save only appended to it), and it
    // reads back whole, as the version before the save.
    EXPECT_EQ(contentsOf(file).substr(0, before.size()), before) << "the playlist file was written over";
    const fs::path readBack = home.path() / "read back";
    ASSERT_NO_THROW(ShowPackage::unpack(file, readBack, ShowPackage::Kind::orvoPlaylist));
    const ShowDocument document = ShowBundleIO::load(readBack);
    ASSERT_EQ(document.songs.size(), 2u);
    EXPECT_EQ(document.songs[0].title, "Harbour Lights");
    EXPECT_EQ(document.songs[1].title, "Second");
}

} // namespace
} // namespace cadenzio
