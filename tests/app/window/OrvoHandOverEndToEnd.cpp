// Second starts of the real application, under an X server of the test's own
// (see ApplicationOnDesktop.hpp). One hands the running one several files at
// once: each playlist file among them is asked about in turn, and every other
// file is named in the window's status line with why it is not opened. One that
// comes while the running one asks whether to quit has its file opened whatever
// the answer. One that gives up waiting says why in a window.
#include "app/model/OrvoModel.hpp"
#include "app/window/ApplicationOnDesktop.hpp"
#include "app/window/MainViewTestSupport.hpp"
#include "app/window/qt/OrvoMainView.hpp"
#include "app/window/qt/OrvoMainWindow.hpp"
#include "app/window/qt/OrvoTopBar.hpp"
#include "app/window/qt/WrappedText.hpp"
#include "audio/support/WavFile.hpp"
#include "core/showfiles/ShowPackage.hpp"
#include "ui/support/RenderOutput.hpp"

#include <QImage>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <thread>

namespace cadenzio {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::eventually;
using testing::Launch;

/// The part of the image whose columns hold anything but the colour of its last
/// column: the background of a box wider than its text, whose first column the
/// text may already cover.
QImage painted(const QImage& image) {
    const int background = image.width() - 1;
    const auto differs = [&](int x) {
        for (int y = 0; y < image.height(); ++y)
            if (image.pixel(x, y) != image.pixel(background, y)) return true;
        return false;
    };
    int left = 0, right = image.width() - 1;
    while (left < right && !differs(left)) ++left;
    while (right > left && !differs(right)) --right;
    return image.copy(left, 0, right - left + 1, image.height());
}

/// The least mean difference of a colour channel between the part and the shot,
/// with the part placed anywhere along the shot's width and within `slack` rows of `top`.
double bestMatch(const QImage& shot, const QImage& part, int top, int slack) {
    const QImage a = shot.convertToFormat(QImage::Format_RGB32), b = part.convertToFormat(QImage::Format_RGB32);
    double best = std::numeric_limits<double>::max();
    for (int y = std::max(0, top - slack); y <= top + slack && y + b.height() <= a.height(); ++y)
        for (int x = 0; x + b.width() <= a.width(); ++x) {
            long long sum = 0;
            for (int row = 0; row < b.height(); ++row) {
                const auto* shotLine = reinterpret_cast<const QRgb*>(a.constScanLine(y + row)) + x;
                const auto* partLine = reinterpret_cast<const QRgb*>(b.constScanLine(row));
                for (int column = 0; column < b.width(); ++column)
                    sum += std::abs(qRed(shotLine[column]) - qRed(partLine[column])) +
                           std::abs(qGreen(shotLine[column]) - qGreen(partLine[column])) +
                           std::abs(qBlue(shotLine[column]) - qBlue(partLine[column]));
            }
            best = std::min(best, static_cast<double>(sum) / (3.0 * b.width() * b.height()));
        }
    return best;
}

/// How many sockets were bound in the folder: the instance's, listening, and
/// one for each launch connected to it. (Qt binds the socket under a name of its
/// own in the folder and renames it into place; the system goes on naming it as bound.)
int socketsIn(const fs::path& folder) {
    std::ifstream table("/proc/net/unix");
    int count = 0;
    for (std::string line; std::getline(table, line);)
        if (line.find(" " + folder.string() + "/") != std::string::npos) ++count;
    return count;
}

class OrvoHandOverEndToEnd : public testing::OnDesktop<> {};

TEST_F(OrvoHandOverEndToEnd, EachFileOfAHandOverIsAskedAboutInTurnOrNamedInTheStatusLine) {
    const fs::path made = tourFolder(60);
    const fs::path tour = home.path() / "Tour.cadenzioorvo";
    ShowPackage::pack(made, tour, ShowPackageKind::orvoPlaylist);
    const fs::path a = home.path() / "A.cadenzioorvo", b = home.path() / "B.cadenzioorvo";
    fs::copy_file(tour, a);
    fs::copy_file(tour, b);
    const fs::path song = home.path() / "Song.wav";
    testing::writeFloatWav(song, 48000, 2, testing::constantSamples(1, 48000, 2, 0.25f));
    const fs::path library = home.path() / "library";
    const std::vector<std::string> environment{"CADENZIO_ORVO_LIBRARY=" + library.string()};
    const std::string question = "Cadenzio Orvo";

    // The status line's text for the song as a window of this process shows it,
    // wide enough for the whole text.
    QImage expected;
    int top = 0;
    {
        test::OfflineModel offline;
        offline.model().openPlaylist(song);
        ASSERT_EQ(offline.model().status(), "“Song.wav” is not a Cadenzio Orvo playlist file.");
        OrvoMainWindow replica(*offline.changes, std::nullopt, {});
        replica.resize(1600, 720);
        replica.show();
        ASSERT_TRUE(test::eventually([&] { return !replica.mainView()->isAnimating(); }));
        const WrappedText* text = replica.mainView()->topBar()->statusText();
        ASSERT_EQ(text->shownText(), text->text()) << "cut short";
        const QRect box(text->mapTo(&replica, QPoint(0, 0)), text->size());
        expected = painted(replica.grab().toImage().copy(box));
        top = box.y();
    }
    test::saveRender(expected, "hand-over-status-expected-dark-en");
    // Mean differences of a channel: the text itself, and the text against a status line without it.
    constexpr double shown = 5, absent = 12;

    Launch app(*desktop, home.path(), environment, {tour.string()});
    ASSERT_FALSE(app.awaitWindow().empty());
    ASSERT_TRUE(eventually([&] { return fs::exists(OrvoModel::workingFolder(tour, library / "Open")); }));
    std::this_thread::sleep_for(1s);
    const double before = bestMatch(desktop->shot(app.window), expected, top, 6);
    EXPECT_GT(before, absent) << "the text shows before the hand-over";
    app.activate();
    app.key("space");
    std::this_thread::sleep_for(2s);

    // One second start with a song and two playlist files.
    {
        Launch handing(*desktop, home.path(), environment, {song.string(), a.string(), b.string()});
        EXPECT_TRUE(handing.ends(30s));
    }
    ASSERT_TRUE(eventually([&] { return !desktop->windowsNamed(question).empty(); })) << "A is asked about";
    const std::vector<std::string> first = desktop->windowsNamed(question);
    ASSERT_EQ(first.size(), 1u) << "one question at a time";
    desktop->press(first.front(), "Escape"); // not A
    std::vector<std::string> next;
    ASSERT_TRUE(eventually([&] { return !(next = desktop->windowsNamed(question)).empty(); }, 15s))
        << "B is asked about in turn";
    desktop->press(next.front(), "Return"); // "Stop and continue"
    ASSERT_TRUE(eventually([&] { return desktop->windowsNamed(question).empty(); }));
    EXPECT_TRUE(eventually([&] { return fs::exists(OrvoModel::workingFolder(b, library / "Open")); })) << "B opens";
    EXPECT_FALSE(fs::exists(OrvoModel::workingFolder(a, library / "Open")));

    // The status line names the song and says why.
    QImage shot;
    double after = 0;
    EXPECT_TRUE(eventually(
        [&] {
            shot = desktop->shot(app.window);
            after = bestMatch(shot, expected, top, 6);
            return after < shown;
        },
        10s))
        << "mean difference " << after << " (" << before << " without the text)";
    test::saveRender(shot, "application-hand-over-named-in-the-status-dark-en");

    app.activate();
    app.key("ctrl+q");
    EXPECT_TRUE(app.ends(30s));
}

TEST_F(OrvoHandOverEndToEnd, AFileHandedOverWhileTheQuitQuestionIsOpenOpensWhicheverTheAnswer) {
    const fs::path made = tourFolder(5);
    const fs::path a = home.path() / "A.cadenzioorvo", b = home.path() / "B.cadenzioorvo";
    ShowPackage::pack(made, a, ShowPackageKind::orvoPlaylist);
    fs::copy_file(a, b);
    const fs::path library = home.path() / "library";
    const std::vector<std::string> environment{"CADENZIO_ORVO_LIBRARY=" + library.string()};
    const fs::path runtime = home.path() / "run";
    const std::string question = "Cadenzio Orvo";
    const auto awaitQuestion = [&] {
        std::vector<std::string> asked;
        EXPECT_TRUE(eventually([&] { return !(asked = desktop->windowsNamed(question)).empty(); }, 15s));
        return asked.empty() ? std::string() : asked.front();
    };

    // An old folder playlist opens as an untitled copy with unsaved changes.
    Launch app(*desktop, home.path(), environment, {made.string()});
    ASSERT_FALSE(app.awaitWindow().empty());
    std::this_thread::sleep_for(2s);
    app.activate();
    app.key("ctrl+q");
    std::string asked = awaitQuestion(); // "Save changes before quitting?"
    ASSERT_FALSE(asked.empty());

    // Cancelled: the running window opens the file handed over meanwhile, and
    // first asks about the changes it would give up (a question of its own).
    {
        Launch handing(*desktop, home.path(), environment, {a.string()});
        ASSERT_TRUE(eventually([&] { return socketsIn(runtime) >= 2 || !handing.process->running(); }));
        desktop->press(asked, "Escape");
        EXPECT_TRUE(handing.ends(30s));
    }
    std::vector<std::string> next;
    ASSERT_TRUE(eventually([&] {
        next = desktop->windowsNamed(question);
        return !next.empty() && next.front() != asked;
    })) << "the running window did not ask to open the file";
    desktop->press(next.front(), "Escape");
    ASSERT_TRUE(eventually([&] { return desktop->windowsNamed(question).empty(); }));

    // "Don’t save": the second start opens its file in a window of its own once
    // the running one has ended.
    app.activate();
    app.key("ctrl+q");
    asked = awaitQuestion();
    ASSERT_FALSE(asked.empty());
    Launch handing(*desktop, home.path(), environment, {b.string()});
    ASSERT_TRUE(eventually([&] { return socketsIn(runtime) >= 2 || !handing.process->running(); }));
    desktop->press(asked, "ctrl+d");
    EXPECT_TRUE(app.ends(30s));
    EXPECT_TRUE(handing.process->running()) << "the second start ended without opening its file";
    ASSERT_FALSE(handing.awaitWindow().empty());
    EXPECT_TRUE(eventually([&] { return fs::exists(OrvoModel::workingFolder(b, library / "Open")); }));
    handing.key("ctrl+q");
    EXPECT_TRUE(handing.ends(30s));
}

TEST_F(OrvoHandOverEndToEnd, AStartThatGivesUpWaitingSaysWhyInAWindow) {
    const fs::path file = home.path() / "Show.cadenzioorvo";
    // In one runtime folder an instance that is still ending holds the lock (the
    // test holds it in its place); in another one listens and never answers.
    fs::create_directories(home.path() / "run");
    const int lock = ::open((home.path() / "run" / "cadenzio-orvo.socket.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC,
                            S_IRUSR | S_IWUSR);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    const testing::ScratchFolder silentHome;
    fs::create_directories(silentHome / "run");
    const fs::path silentSocket = silentHome / "run" / "cadenzio-orvo.socket";
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, silentSocket.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 4), 0);

    Launch waiting(*desktop, home.path(), {}, {file.string()});
    Launch unanswered(*desktop, silentHome.path(), {}, {file.string()});
    // Each says so in a message box of its own, which carries the application's name.
    const auto windowOf = [&](const Launch& launch) {
        for (const std::string& window : desktop->windowsNamed("Cadenzio Orvo"))
            if (desktop->x({"xdotool", "getwindowpid", window}) == std::to_string(launch.process->pid()) + "\n")
                return window;
        return std::string();
    };
    std::string waited, unansweredBox;
    EXPECT_TRUE(eventually([&] { return !(unansweredBox = windowOf(unanswered)).empty(); }, 30s));
    EXPECT_TRUE(eventually([&] { return !(waited = windowOf(waiting)).empty(); }, 60s));
    test::saveRender(desktop->screenshot(), "application-start-gives-up-dark-en");
    for (const std::string& window : {waited, unansweredBox})
        if (!window.empty()) desktop->press(window, "Return");
    EXPECT_EQ(waiting.process->wait(30s), 1);
    EXPECT_EQ(unanswered.process->wait(30s), 1);
    ::close(listener);
    ::close(lock);
}

} // namespace
} // namespace cadenzio
