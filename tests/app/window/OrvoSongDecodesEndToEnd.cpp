// The real application playing into a dummy JACK server while songs that are
// not decoded yet are edited and chosen, with what it plays recorded and its
// playback log read: an edit while the next song is prepared leaves that song
// decoded once and heard as edited; a change of mind plays the latest choice
// after its own decode and never the song abandoned; a fade-out while a long
// song is prepared fades what sounds at once; and a quit while a long song is
// prepared lets a new start have its window. Each song plays one
// constant level, which tells which song sounds; the long songs are an hour of
// sound, whose decode outlasts the keys the test types.
#include "app/window/ApplicationOnDesktop.hpp"
#include "app/window/LibraryOnDisk.hpp"
#include "app/window/MainViewTestSupport.hpp"
#include "app/window/qt/OrvoMainView.hpp"
#include "app/window/qt/OrvoMainWindow.hpp"
#include "app/window/qt/OrvoTopBar.hpp"
#include "core/loudness/LoudnessNormalization.hpp"
#include "ui/support/RenderOutput.hpp"
#include "ui/switches/qt/SmallSwitch.hpp"
#include "ui/theme/DesignTokens.hpp"
#include "ui/theme/qt/QtColor.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <future>
#include <iterator>
#include <memory>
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
using testing::LibrarySong;
using testing::playbackLog;

/// A limit for decoding an hour of sound in the application under AddressSanitizer with every core busy.
constexpr auto decodeLimit = 240s;
/// A limit for the application to end once it quits. It lets go of the songs it
/// holds, and this build (unoptimized, under AddressSanitizer) walks an hour of
/// samples one by one to destroy them, as decoding them walked them to make them.
constexpr auto quitLimit = decodeLimit;
/// Frames of an hour at 48 kHz: the end the engine reports for an hour-long song.
constexpr std::int64_t anHourOfFrames = 3600LL * 48000;

/// How many times the text occurs in the log.
std::size_t occurrences(const std::string& log, const std::string& text) {
    std::size_t count = 0;
    for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++count;
    return count;
}

/// The engine's account says a song of this many frames plays, past its start.
bool rendersSongOf(const std::string& log, std::int64_t endSample) {
    const std::string end = " end=" + std::to_string(endSample) + " ";
    for (std::size_t at = log.find(end); at != std::string::npos; at = log.find(end, at + 1)) {
        const std::size_t line = log.rfind('\n', at);
        const std::string head = log.substr(line == std::string::npos ? 0 : line + 1, at - line);
        if (head.find(" RENDER #") != std::string::npos && head.find(" playing pos=") != std::string::npos &&
            head.find(" pos=0 ") == std::string::npos)
            return true;
    }
    return false;
}

/// The processor time the process has used so far, all its threads together.
double cpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    // The fields after the command's name, which ends with the last ')'.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::vector<std::string> values{std::istream_iterator<std::string>(fields), {}};
    if (values.size() < 13) return 0;
    return static_cast<double>(std::stoll(values[11]) + std::stoll(values[12])) /
           static_cast<double>(::sysconf(_SC_CLK_TCK));
}

/// Waits until the process keeps less than most of one core busy for two seconds:
/// a decode, which keeps a core busy by itself, no longer runs.
bool decodesDone(pid_t pid, std::chrono::seconds limit) {
    return eventually(
        [&] {
            const double before = cpuSeconds(pid);
            std::this_thread::sleep_for(2s);
            return cpuSeconds(pid) - before < 2 * 0.8;
        },
        limit);
}

/// Whether some stretch of 10 ms was at the level.
bool heard(const std::vector<double>& levels, double level) {
    return std::any_of(levels.begin(), levels.end(), [&](double at) { return std::abs(at - level) < 0.01; });
}

/// A song of one constant level, measured at `loudness`.
struct LevelSong {
    std::string title;
    double seconds;
    double level;
    double loudness = -15;
};

class OrvoSongDecodesEndToEnd : public testing::OnDesktop<> {
protected:
    /// Starts the application on a library of the songs, and waits until it has
    /// loaded the song titled `loaded`.
    std::unique_ptr<Launch> launch(const std::vector<LevelSong>& songs, bool fullMode, double crossfadeMilliseconds,
                                   const std::string& loaded) {
        std::vector<LibrarySong> library;
        for (const LevelSong& song : songs) {
            const fs::path file = home.path() / (song.title + ".wav");
            testing::writeLevelWav(file, song.seconds, song.level);
            library.push_back({song.title, file, song.seconds, song.loudness});
        }
        testing::writeLibrary(libraryFolder(), library, fullMode, crossfadeMilliseconds);
        // The library's media hold the only link to the songs' data.
        for (const LibrarySong& song : library) fs::remove(song.file);
        auto app = std::make_unique<Launch>(
            *desktop, home.path(), std::vector<std::string>{"CADENZIO_ORVO_LIBRARY=" + libraryFolder().string()});
        EXPECT_FALSE(app->awaitWindow().empty());
        EXPECT_TRUE(eventually(
            [&] { return playbackLog(home.path()).find("LOAD «" + loaded + "»") != std::string::npos; }, 120s))
            << loaded << " is not loaded";
        return app;
    }
    fs::path libraryFolder() const { return home.path() / "library"; }

    /// Quits, answering a question about the music with "Quit" and, with unsaved
    /// changes, the next one with "Don't save".
    void requestQuit(Launch& app) {
        const std::string question = "Cadenzio Orvo";
        app.activate();
        app.key("ctrl+q");
        std::vector<std::string> asked;
        ASSERT_TRUE(eventually(
            [&] {
                asked = desktop->windowsNamed(question);
                return !asked.empty() || desktop->windowsNamed(Launch::title()).empty();
            },
            10s));
        if (asked.empty()) return; // nothing played: it quit without asking
        desktop->press(asked.front(), "Return");
        const auto another = [&] {
            const std::vector<std::string> now = desktop->windowsNamed(question);
            return !now.empty() && now.front() != asked.front();
        };
        if (eventually(another, 3s)) desktop->press(desktop->windowsNamed(question).front(), "ctrl+d");
    }

    /// Where the loudness-evening switch stands in the window of a Full-mode
    /// playlist with a 4 s crossfade: the same window, laid out in this process at the same size.
    static QPoint eveningSwitch() {
        test::OfflineModel offline({.seconds = {10, 10}, .mode = PlaylistAdvanceMode::automatic, .crossfadeMs = 4000});
        OrvoMainWindow replica(*offline.changes, std::nullopt, {});
        replica.resize(1280, 720);
        replica.show();
        test::eventually([&] { return !replica.mainView()->isAnimating(); });
        const SmallSwitch* evening = replica.mainView()->topBar()->eveningSwitch();
        return evening->mapTo(&replica, QPoint(evening->width() / 4, evening->height() / 2));
    }
};

TEST_F(OrvoSongDecodesEndToEnd, AnEditWhileTheNextSongIsPreparedLeavesItDecodedOnceAndHeardAsEdited) {
    // Full mode with a 4 s crossfade: a short opener into an hour-long song whose
    // preparation begins as the application starts; loudness evening is switched
    // on while it runs, and the opener ends before it is done.
    const QPoint evening = eveningSwitch();
    const std::unique_ptr<Launch> launched =
        launch({{"Opener", 6, 0.2}, {"Long", 3600, 0.4, -12}, {"Third", 5, 0.1}}, true, 4000, "Opener");
    Launch& app = *launched;
    app.activate();
    app.key("space");
    app.click(evening);
    desktop->x({"xdotool", "mousemove", "0", "0"}); // the pointer off the switch
    const QColor accent = toQColor(DesignTokens(AppTheme::dark).accent());
    const bool switchedOn =
        eventually([&] { return test::colorsClose(desktop->shot(app.window).pixelColor(evening), accent, 12); }, 10s);
    test::saveRender(desktop->shot(app.window), "orvo-e2e-evening-switched-on");
    ASSERT_TRUE(switchedOn) << "loudness evening was not switched on at " << evening.x() << "," << evening.y() << ": "
                            << desktop->shot(app.window).pixelColor(evening).name().toStdString();

    // Once its decode is done the long song plays, decoded once, at its evened level.
    ASSERT_TRUE(eventually([&] { return rendersSongOf(playbackLog(home.path()), anHourOfFrames); }, decodeLimit))
        << "the long song never played";
    const std::vector<double> levels = levelsEvery10ms(desktop->record(home.path() / "long-song.wav", 3));
    const double gain = std::pow(10.0, LoudnessNormalization::gain(-12, -3, -15).decibels / 20);
    ASSERT_GT(levels.size(), 100u);
    EXPECT_NEAR(levels[levels.size() / 2], 0.4 * gain, 0.01) << "the edit is not heard";
    ASSERT_TRUE(decodesDone(app.process->pid(), decodeLimit));
    EXPECT_EQ(occurrences(playbackLog(home.path()), "LOAD «Long»"), 1u) << "the long song was decoded twice";
    requestQuit(app);
    EXPECT_TRUE(app.ends(quitLimit));
}

TEST_F(OrvoSongDecodesEndToEnd, AChangeOfMindPlaysTheLatestChoiceAfterItsOwnDecodeAndNeverTheSongAbandoned) {
    // Single mode: a song plays; the operator chooses an hour-long song nobody
    // prepared, then at once a short one.
    const std::unique_ptr<Launch> launched = launch({{"Playing", 60, 0.2},
                                                     {"Next", 5, 0.1},
                                                     {"Abandoned", 3600, 0.4},
                                                     {"After Abandoned", 5, 0.15},
                                                     {"Chosen", 20, 0.3},
                                                     {"After Chosen", 5, 0.25}},
                                                    false, 0, "Next");
    Launch& app = *launched;
    app.activate();
    app.key("space");
    ASSERT_TRUE(eventually([&] { return rendersSongOf(playbackLog(home.path()), 60 * 48000); }, 30s));

    auto recording = std::async(std::launch::async, [&] { return desktop->record(home.path() / "choices.wav", 12); });
    std::this_thread::sleep_for(1s); // the recorder's start
    // The hour-long song is chosen, then the short one two rows below it.
    app.activate();
    for (const char* key : {"Down", "Down", "Return", "Down", "Down", "Return"}) app.key(key);
    const std::vector<double> levels = levelsEvery10ms(recording.get());

    EXPECT_TRUE(heard(levels, 0.3)) << "the chosen song did not sound after its own decode";
    EXPECT_FALSE(heard(levels, 0.4)) << "the abandoned song sounded";
    ASSERT_TRUE(
        eventually([&] { return playbackLog(home.path()).find("LOAD «After Chosen»") != std::string::npos; }, 60s))
        << "the song after the chosen one is not prepared next";
    EXPECT_EQ(playbackLog(home.path()).find("LOAD «Abandoned»"), std::string::npos)
        << "the abandoned song was decoded to its end";
    requestQuit(app);
    EXPECT_TRUE(app.ends(quitLimit));
}

TEST_F(OrvoSongDecodesEndToEnd, FadeOutWhileALongSongIsPreparedFadesWhatSoundsAtOnceAndNothingStartsAfterIt) {
    // Single mode: a song plays; the operator chooses an hour-long song nobody
    // prepared, and a second later fades out.
    const std::unique_ptr<Launch> launched =
        launch({{"Playing", 60, 0.2}, {"Next", 5, 0.1}, {"Long", 3600, 0.4}}, false, 0, "Next");
    Launch& app = *launched;
    app.activate();
    app.key("space");
    ASSERT_TRUE(eventually([&] { return rendersSongOf(playbackLog(home.path()), 60 * 48000); }, 30s));

    auto recording = std::async(std::launch::async, [&] { return desktop->record(home.path() / "fade.wav", 10); });
    std::this_thread::sleep_for(1s); // the recorder's start
    app.activate();
    for (const char* key : {"Down", "Down", "Return"}) app.key(key);
    std::this_thread::sleep_for(1s);
    app.key("ctrl+f");
    const std::vector<double> levels = levelsEvery10ms(recording.get());

    // The fade takes 4 s: the last second and a half of the recording is quiet.
    ASSERT_GT(levels.size(), 300u);
    EXPECT_TRUE(heard(levels, 0.2)) << "the song was not heard before the fade";
    EXPECT_LT(*std::max_element(levels.end() - 150, levels.end()), 0.01)
        << "the fade-out waits for the chosen song's decode";
    ASSERT_TRUE(decodesDone(app.process->pid(), decodeLimit));
    EXPECT_FALSE(rendersSongOf(playbackLog(home.path()), anHourOfFrames)) << "the chosen song started after the fade";
    requestQuit(app);
    EXPECT_TRUE(app.ends(quitLimit));
}

TEST_F(OrvoSongDecodesEndToEnd, AQuitWhileALongSongIsPreparedLetsANewStartHaveItsWindow) {
    const std::unique_ptr<Launch> launched = launch({{"Short", 30, 0.2}, {"Long", 3600, 0.4}}, false, 0, "Short");
    Launch& app = *launched;
    app.activate();
    app.key("space");
    app.key("Right"); // the hour-long song: "Preparing…"
    requestQuit(app);
    ASSERT_TRUE(eventually([&] { return desktop->windowsNamed(Launch::title()).empty(); }, 30s));

    // Started while the first one shuts down: it is the first instance now.
    Launch again(*desktop, home.path(), {"CADENZIO_ORVO_LIBRARY=" + libraryFolder().string()});
    EXPECT_FALSE(again.awaitWindow().empty()) << "the new start found no window";
    EXPECT_TRUE(app.ends(quitLimit)) << "the first instance did not end";
    requestQuit(again);
    EXPECT_TRUE(again.ends(quitLimit));
}

} // namespace
} // namespace cadenzio
