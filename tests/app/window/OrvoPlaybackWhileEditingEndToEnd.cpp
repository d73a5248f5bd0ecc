// The real application playing into a dummy JACK server while the operator saves
// and edits, with what it plays recorded: a Save As while an hour-long song plays
// repeats nothing and drops nothing, and the window goes on while the file is
// written; and an edit a few seconds before a crossfade into a long song that was
// prepared long before leaves the crossfade on time.
#include "app/window/ApplicationOnDesktop.hpp"
#include "app/window/LibraryOnDisk.hpp"
#include "audio/support/WavFile.hpp"
#include "core/library/OrvoLibrary.hpp"
#include "core/showfiles/ShowBundleIO.hpp"
#include "ui/support/RenderOutput.hpp"
#include "ui/theme/DesignTokens.hpp"
#include "ui/theme/qt/QtColor.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <future>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace cadenzio {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::eventually;
using testing::Launch;
using testing::levelsEvery10ms;
using testing::playbackLog;
using testing::writeLibrary;

/// A 16-bit stereo WAV at 48 kHz whose every frame tells its own index: the left
/// sample the index's low 16 bits, the right one the rest, each less 32768.
void writeTellingPositions(const fs::path& file, double seconds) {
    testing::writeWav16(file, seconds, [](std::uint32_t start, std::span<std::int16_t> piece) {
        for (std::size_t k = 0; k < piece.size() / 2; ++k) {
            piece[2 * k] = static_cast<std::int16_t>(static_cast<std::int32_t>(k) - 32768);
            piece[2 * k + 1] = static_cast<std::int16_t>(static_cast<std::int32_t>(start >> 16) - 32768);
        }
    });
}

/// Whether the window shows "Saving…" on its badge at the middle of its bottom
/// (its capsule in the dark theme, the application's first).
bool showsSavingBadge(const QImage& window) {
    const QColor capsule = toQColor(DesignTokens(AppTheme::dark).surfaceElevated());
    const QRect middle(window.width() / 2 - 40, window.height() - 40, 80, 20);
    int matching = 0;
    for (int y = middle.top(); y <= middle.bottom(); ++y)
        for (int x = middle.left(); x <= middle.right(); ++x)
            if (test::colorsClose(window.pixelColor(x, y), capsule, 6)) ++matching;
    return matching > middle.width() * middle.height() / 4;
}

class OrvoPlaybackWhileEditingEndToEnd : public testing::OnDesktop<> {
protected:
    /// Quits while the music plays, answering "Quit" and then, with unsaved
    /// changes, "Don't save".
    void quit(Launch& app, bool unsaved) {
        const std::string question = "Cadenzio Orvo";
        app.activate();
        app.key("ctrl+q");
        std::vector<std::string> asked;
        ASSERT_TRUE(eventually([&] { return !(asked = desktop->windowsNamed(question)).empty(); }, 10s));
        desktop->press(asked.front(), "Return");
        const auto another = [&] {
            const std::vector<std::string> now = desktop->windowsNamed(question);
            return !now.empty() && now.front() != asked.front();
        };
        if (unsaved) {
            ASSERT_TRUE(eventually(another, 10s));
            desktop->press(desktop->windowsNamed(question).front(), "ctrl+d");
        }
        EXPECT_TRUE(app.ends(60s));
    }
};

TEST_F(OrvoPlaybackWhileEditingEndToEnd, SaveAsWhileAnHourLongSongPlaysRepeatsNothingAndDropsNothing) {
    const fs::path song = home.path() / "Hour.wav";
    writeTellingPositions(song, 3600);
    const fs::path library = home.path() / "library";
    writeLibrary(library, {{"The Hour", song, 3600}}, false);
    fs::remove(song);
    // The save stays under way, its file written but not yet renamed into place,
    // until the test has watched the window through it.
    const fs::path saved = home.path() / "Saved.cadenzioorvo";
    const fs::path release = home.path() / "release-the-save";
    Launch app(*desktop, home.path(),
               {"CADENZIO_ORVO_LIBRARY=" + library.string(), std::string("LD_PRELOAD=") + CADENZIO_HELD_RENAME,
                "CADENZIO_TEST_HOLD_RENAME_ONTO=" + saved.filename().string(),
                "CADENZIO_TEST_RELEASE_RENAME=" + release.string(),
                // The address sanitizer's runtime no longer comes first among the libraries.
                "ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0"});
    ASSERT_FALSE(app.awaitWindow().empty());
    ASSERT_TRUE(eventually([&] { return playbackLog(home.path()).find("LOAD «The Hour»") != std::string::npos; }, 120s))
        << "the song is not loaded";
    app.activate();
    app.key("space");
    std::this_thread::sleep_for(2s);

    // Recorded across the save: the panel, the name typed, the file written.
    auto recording =
        std::async(std::launch::async, [&] { return desktop->record(home.path() / "across-the-save.wav", 16); });
    std::this_thread::sleep_for(2s);
    ASSERT_TRUE(app.openPanel("ctrl+shift+s", "Save playlist"));
    const QRect frame = desktop->frameOf(app.window);
    ASSERT_TRUE(desktop->enterPath("Save playlist", saved));

    // While the hour is written into the file the window goes on: "Saving…" at its
    // bottom, and the clocks in its header move on from one screenshot to the next.
    // The third such screenshot lets the save end.
    std::vector<QImage> headers;
    const auto releaseTheSave = [&] { std::ofstream(release) << "go"; };
    const auto givingUp = std::chrono::steady_clock::now() + 120s;
    while (std::chrono::steady_clock::now() < givingUp) {
        const QImage window = desktop->screenshot().copy(frame);
        if (showsSavingBadge(window)) {
            if (headers.empty()) test::saveRender(window, "orvo-e2e-saving-an-hour");
            headers.push_back(window.copy(0, window.height() / 10, window.width() / 2, window.height() / 5));
            if (headers.size() == 3) releaseTheSave();
        } else if (fs::exists(saved)) {
            break;
        }
    }
    releaseTheSave();
    EXPECT_TRUE(fs::exists(saved)) << "the playlist was not saved";
    ASSERT_GE(headers.size(), 2u) << "the window did not say it was saving in two screenshots or more";
    std::size_t moves = 0;
    for (std::size_t i = 1; i < headers.size(); ++i) moves += headers[i] != headers[i - 1] ? 1 : 0;
    EXPECT_GE(moves * 2, headers.size() - 1) << "the header stood still while the file was written";
    EXPECT_NE(headers.front(), headers.back()) << "the clocks did not move on while the file was written";
    const std::vector<std::vector<double>> channels = recording.get();

    // The engine's own account, every 250 buffers of 256 frames: the position
    // moved on by exactly the frames it played, before, during and after the save.
    quit(app, false);
    std::int64_t lines = 0;
    std::optional<std::pair<std::int64_t, std::int64_t>> previous;
    std::istringstream log(playbackLog(home.path()));
    for (std::string line; std::getline(log, line);) {
        const std::size_t at = line.find(" RENDER #");
        if (at == std::string::npos || line.find(" playing pos=") == std::string::npos) continue;
        const std::int64_t buffer = std::stoll(line.substr(at + 9));
        const std::int64_t position = std::stoll(line.substr(line.find(" pos=") + 5));
        if (previous && buffer - previous->first == 250) {
            ++lines;
            EXPECT_EQ(position - previous->second, 250 * 256) << line;
        }
        previous = {buffer, position};
    }
    EXPECT_GT(lines, 10) << "the music did not play on";

    // What was heard: each frame tells the song's frame it came from, and across
    // the save they follow one another. A busy machine may have the dummy server
    // take one of the application's buffers late (the recorder then gets a buffer
    // again or misses one); the engine playing music twice, leaving some out or
    // going silent is something else.
    ASSERT_EQ(channels.size(), 2u);
    const std::vector<double>& left = channels[0];
    const std::vector<double>& right = channels[1];
    std::optional<std::pair<std::size_t, std::int64_t>> last;
    std::size_t silent = 0, told = 0, lateBuffers = 0;
    for (std::size_t i = 4800; i < left.size(); ++i) {
        if (left[i] == 0 && right[i] == 0) {
            if (last) ++silent;
            continue;
        }
        const std::int64_t position =
            std::llround(left[i] * 32768) + 32768 + 65536 * (std::llround(right[i] * 32768) + 32768);
        if (last) {
            const std::int64_t step = position - last->second - static_cast<std::int64_t>(i - last->first);
            if (step != 0) {
                ++lateBuffers;
                EXPECT_TRUE(step % 256 == 0 && std::abs(step) <= 4 * 256)
                    << "at recorded frame " << i << " the song jumped by " << step << " frames";
            }
        }
        last = {i, position};
        ++told;
    }
    EXPECT_GT(told, 48000u * 12) << "the song did not play across the save";
    EXPECT_LT(lateBuffers, left.size() / 256 / 25) << "more buffers late than a busy machine explains";
    EXPECT_LT(silent, 4800u) << "a drop-out";
}

TEST_F(OrvoPlaybackWhileEditingEndToEnd, AnEditJustBeforeTheCrossfadeIntoALongSongLeavesTheCrossfadeOnTime) {
    // Full mode with a 4 s crossfade: the opener (level 0.2) runs into a
    // ten-minute song (0.4) prepared long before; a song is added to the end of
    // the playlist 3 s before the crossfade.
    constexpr double openerSeconds = 16;
    const fs::path opener = home.path() / "Opener.wav";
    const fs::path longSong = home.path() / "Long.wav";
    const fs::path encore = home.path() / "Encore.wav";
    testing::writeFloatWav(opener, 48000, 2, testing::constantSamples(openerSeconds, 48000, 2, 0.2f));
    testing::writeFloatWav(longSong, 48000, 2, testing::constantSamples(600, 48000, 2, 0.4f));
    testing::writeFloatWav(encore, 48000, 2, testing::constantSamples(5, 48000, 2, 0.1f));
    const fs::path library = home.path() / "library";
    writeLibrary(library, {{"Opener", opener, openerSeconds}, {"Long Show", longSong, 600}}, true, 4000);
    Launch app(*desktop, home.path(), {"CADENZIO_ORVO_LIBRARY=" + library.string()});
    ASSERT_FALSE(app.awaitWindow().empty());
    ASSERT_TRUE(
        eventually([&] { return playbackLog(home.path()).find("LOAD «Long Show»") != std::string::npos; }, 120s))
        << "the long song is not prepared";
    app.activate();
    app.key("space");
    const auto started = std::chrono::steady_clock::now();
    const auto at = [&](double seconds) {
        std::this_thread::sleep_until(started + std::chrono::milliseconds(static_cast<int>(seconds * 1000)));
    };

    // The song's path is in the panel long before it is added; the crossfade
    // begins 2 s before the opener's end.
    ASSERT_TRUE(app.openPanel("ctrl+i", "Add songs"));
    ASSERT_TRUE(desktop->typePath("Add songs", encore));
    at(openerSeconds - 7);
    auto recording =
        std::async(std::launch::async, [&] { return desktop->record(home.path() / "across-the-crossfade.wav", 9); });
    at(openerSeconds - 5);
    ASSERT_TRUE(desktop->acceptPanel("Add songs"));
    const std::vector<double> levels = levelsEvery10ms(recording.get());
    const fs::path working = ShowBundleIO::defaultBundleURL(OrvoLibrary::bundleName, library);
    EXPECT_TRUE(eventually([&] { return fs::exists(ShowBundleIO::mediaDirectory(working) / "Encore.wav"); }))
        << "the song was not added";

    ASSERT_GT(levels.size(), 600u);
    EXPECT_NEAR(levels.front(), 0.2, 0.02) << "the opener";
    EXPECT_NEAR(levels.back(), 0.4, 0.04) << "the long song";
    EXPECT_GT(*std::min_element(levels.begin(), levels.end()), 0.15) << "silence at the change of song";
    // The equal-power crossfade of the two levels rises above both (to 0.45 at
    // most) and comes back to the long song's over its overlap of 2 s: from just
    // above the opener's level to the last stretch above 0.41 lie 95 % of it.
    const auto rising = std::find_if(levels.begin(), levels.end(), [](double level) { return level > 0.21; });
    const auto above = std::find_if(levels.rbegin(), levels.rend(), [](double level) { return level > 0.41; });
    ASSERT_NE(above, levels.rend()) << "no crossfade";
    const double overlap = static_cast<double>(levels.rend() - above - 1 - (rising - levels.begin())) / 100;
    EXPECT_NEAR(overlap, 1.9, 0.15) << "the crossfade was not whole";

    quit(app, true);
}

} // namespace
} // namespace cadenzio
