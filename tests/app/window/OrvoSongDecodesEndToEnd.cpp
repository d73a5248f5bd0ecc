// The real application playing into a dummy JACK server while songs that are
// not decoded yet are edited and chosen, with what it plays recorded and its
// playback log read: an edit while the next song is prepared leaves that song
// decoded once and heard as edited; a change of mind plays the latest choice
// after its own decode and never the song abandoned; and a quit while a long
// song is prepared lets a new start have its window. Each song plays one
// constant level, which tells which song sounds; the long songs are an hour of
// sound, whose decode outlasts the keys the test types.
#include "app/window/ApplicationOnDesktop.hpp"
#include "app/window/LibraryOnDisk.hpp"
#include "app/window/MainViewTestSupport.hpp"
#include "app/window/qt/OrvoMainView.hpp"
#include "app/window/qt/OrvoMainWindow.hpp"
#include "app/window/qt/OrvoTopBar.hpp"
#include "audio/support/WavFile.hpp"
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
using testing::LibrarySong;
using testing::levelsEvery10ms;
using testing::playbackLog;

/// A limit for decoding an hour of sound in the application under AddressSanitizer with every core busy.
constexpr auto decodeLimit = 240s;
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

/// A float WAV of one constant level in the home.
fs::path levelFile(const fs::path& home, const std::string& name, double seconds, float level) {
    const fs::path file = home / name;
    testing::writeFloatWav(file, 48000, 2, testing::constantSamples(seconds, 48000, 2, level));
    return file;
}

class OrvoSongDecodesEndToEnd : public testing::OnDesktop<> {
protected:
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
    const fs::path longSong = home.path() / "Long.wav";
    testing::writeLevelWav(longSong, 3600, 0.4);
    const fs::path library = home.path() / "library";
    testing::writeLibrary(library,
                          {{"Opener", levelFile(home.path(), "Opener.wav", 6, 0.2f), 6},
                           {"Long", longSong, 3600, -12},
                           {"Third", levelFile(home.path(), "Third.wav", 5, 0.1f), 5}},
                          true, 4000);
    fs::remove(longSong);
    const QPoint evening = eveningSwitch();
    Launch app(*desktop, home.path(), {"CADENZIO_ORVO_LIBRARY=" + library.string()});
    ASSERT_FALSE(app.awaitWindow().empty());
    ASSERT_TRUE(eventually([&] { return playbackLog(home.path()).find("LOAD «Opener»") != std::string::npos; }, 120s));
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
    EXPECT_EQ(app.process->wait(60s), 0);
}

TEST_F(OrvoSongDecodesEndToEnd, AChangeOfMindPlaysTheLatestChoiceAfterItsOwnDecodeAndNeverTheSongAbandoned) {
    // Single mode: a song plays; the operator chooses an hour-long song nobody
    // prepared, then at once a short one.
    const fs::path abandoned = home.path() / "Abandoned.wav";
    testing::writeLevelWav(abandoned, 3600, 0.4);
    const fs::path library = home.path() / "library";
    testing::writeLibrary(library,
                          {{"Playing", levelFile(home.path(), "Playing.wav", 60, 0.2f), 60},
                           {"Next", levelFile(home.path(), "Next.wav", 5, 0.1f), 5},
                           {"Abandoned", abandoned, 3600},
                           {"After Abandoned", levelFile(home.path(), "AfterAbandoned.wav", 5, 0.15f), 5},
                           {"Chosen", levelFile(home.path(), "Chosen.wav", 20, 0.3f), 20},
                           {"After Chosen", levelFile(home.path(), "AfterChosen.wav", 5, 0.25f), 5}},
                          false);
    fs::remove(abandoned);
    Launch app(*desktop, home.path(), {"CADENZIO_ORVO_LIBRARY=" + library.string()});
    ASSERT_FALSE(app.awaitWindow().empty());
    ASSERT_TRUE(eventually([&] { return playbackLog(home.path()).find("LOAD «Next»") != std::string::npos; }, 120s))
        << "the next song is not prepared";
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
    EXPECT_EQ(app.process->wait(60s), 0);
}

TEST_F(OrvoSongDecodesEndToEnd, AQuitWhileALongSongIsPreparedLetsANewStartHaveItsWindow) {
    const fs::path longSong = home.path() / "Long.wav";
    testing::writeLevelWav(longSong, 3600, 0.4);
    const fs::path library = home.path() / "library";
    testing::writeLibrary(
        library, {{"Short", levelFile(home.path(), "Short.wav", 30, 0.2f), 30}, {"Long", longSong, 3600}}, false);
    fs::remove(longSong);
    Launch app(*desktop, home.path(), {"CADENZIO_ORVO_LIBRARY=" + library.string()});
    ASSERT_FALSE(app.awaitWindow().empty());
    ASSERT_TRUE(eventually([&] { return playbackLog(home.path()).find("LOAD «Short»") != std::string::npos; }, 120s));
    app.activate();
    app.key("space");
    app.key("Right"); // the hour-long song: "Preparing…"
    requestQuit(app);
    ASSERT_TRUE(eventually([&] { return desktop->windowsNamed(Launch::title()).empty(); }, 30s));

    // Started while the first one shuts down: it is the first instance now.
    Launch again(*desktop, home.path(), {"CADENZIO_ORVO_LIBRARY=" + library.string()});
    EXPECT_FALSE(again.awaitWindow().empty()) << "the new start found no window";
    EXPECT_EQ(app.process->wait(60s), 0) << "the first instance did not end";
    requestQuit(again);
    EXPECT_EQ(again.process->wait(60s), 0);
}

} // namespace
} // namespace cadenzio
