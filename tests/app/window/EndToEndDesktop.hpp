// The desktop the end-to-end tests run the real application on: an X server of
// their own (Xvfb with the openbox window manager) and a dummy JACK server of its
// own, a launch of the application with a home of its own, X clients (xdotool,
// xprop, xwininfo, ffmpeg's screen grab) run against that display, and the suite
// that holds the desktop.
#pragma once

#include "app/window/qt/OrvoMainWindow.hpp"
#include "audio/support/JackTestServer.hpp"
#include "support/ChildProcess.hpp"
#include "support/ScratchFolder.hpp"

#include <QImage>
#include <QRect>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace cadenzio::endtoend {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::ChildProcess;
using testing::ScratchFolder;

/// Runs a program to its end and returns what it wrote to its standard output.
inline std::string output(const std::vector<std::string>& arguments, std::chrono::milliseconds limit = 20s) {
    static int counter = 0;
    const fs::path file = fs::temp_directory_path() /
                          ("cadenzio-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".txt");
    {
        ChildProcess program(arguments, file);
        program.wait(limit);
    }
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    fs::remove(file);
    return text.str();
}

inline bool eventually(const std::function<bool()>& done, std::chrono::milliseconds limit = 30s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        std::this_thread::sleep_for(100ms);
    }
    return done();
}

/// The X server, its window manager and the JACK server every test of the suite shares.
class Desktop {
public:
    Desktop() : jack("cadenzio-e2e-" + std::to_string(::getpid())) {
        xvfb = std::make_unique<ChildProcess>(
            std::vector<std::string>{"Xvfb", "-displayfd", "1", "-screen", "0", "1600x1000x24", "-nolisten", "tcp"},
            scratch.path() / "display");
        eventually([&] { return !readDisplay().empty(); }, 10s);
        display = ":" + readDisplay();
        windowManager =
            std::make_unique<ChildProcess>(std::vector<std::string>{"env", "DISPLAY=" + display, "openbox"});
        eventually([&] { return !x({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}).empty(); }, 10s);
        jack.waitUntilAnswering();
    }

    /// Runs an X client on this display.
    std::string x(std::vector<std::string> arguments) const {
        arguments.insert(arguments.begin(), {"env", "DISPLAY=" + display});
        return output(arguments);
    }
    /// The windows whose name is exactly `name`.
    std::vector<std::string> windowsNamed(const std::string& name) const {
        std::vector<std::string> ids;
        std::istringstream lines(x({"xdotool", "search", "--onlyvisible", "--name", "^" + name + "$"}));
        for (std::string line; std::getline(lines, line);)
            if (!line.empty()) ids.push_back(line);
        return ids;
    }
    /// The window's inside on the screen.
    QRect frameOf(const std::string& window) const {
        const std::string info = x({"xwininfo", "-id", window});
        const auto number = [&](const std::string& label) {
            const std::size_t at = info.find(label);
            return at == std::string::npos ? -1 : std::stoi(info.substr(at + label.size()));
        };
        return {number("Absolute upper-left X:"), number("Absolute upper-left Y:"), number("Width:"),
                number("Height:")};
    }
    QImage screenshot() const {
        const fs::path file = scratch.path() / "screen.png";
        output({"ffmpeg", "-loglevel", "error", "-y", "-f", "x11grab", "-video_size", "1600x1000", "-i", display,
                "-frames:v", "1", file.string()});
        return QImage(QString::fromStdString(file.string()));
    }
    /// What the window shows now.
    QImage shot(const std::string& window) const { return screenshot().copy(frameOf(window)); }

    ScratchFolder scratch;
    testing::PrivateJackServer jack;
    std::unique_ptr<ChildProcess> xvfb;
    std::unique_ptr<ChildProcess> windowManager;
    std::string display;

private:
    std::string readDisplay() const {
        std::ifstream in(scratch.path() / "display");
        std::string number;
        std::getline(in, number);
        return number;
    }
};

/// One launch of the application with a home of its own.
class Launch {
public:
    Launch(const Desktop& desktop, const fs::path& home, std::vector<std::string> environment,
           std::vector<std::string> arguments = {})
        : desktop_(desktop), home_(home) {
        fs::create_directories(home / "run");
        ::chmod((home / "run").c_str(), S_IRWXU);
        std::vector<std::string> command{
            "env", "DISPLAY=" + desktop.display, "QT_QPA_PLATFORM=xcb", "HOME=" + home.string(),
            "XDG_CONFIG_HOME=" + (home / "config").string(), "XDG_DATA_HOME=" + (home / "data").string(),
            "XDG_STATE_HOME=" + (home / "state").string(), "XDG_RUNTIME_DIR=" + (home / "run").string(),
            "JACK_DEFAULT_SERVER=" + desktop.jack.name(), "LC_ALL=C.UTF-8", "LANGUAGE=en",
            // Qt and the X libraries keep what they made until the end.
            "ASAN_OPTIONS=detect_leaks=0"};
        command.insert(command.end(), environment.begin(), environment.end());
        command.emplace_back(CADENZIO_ORVO_EXECUTABLE);
        command.insert(command.end(), arguments.begin(), arguments.end());
        process = std::make_unique<ChildProcess>(command, home / "output.txt");
    }

    /// Waits for the window and resizes it to 1280 × 720.
    std::string awaitWindow() {
        EXPECT_TRUE(eventually([&] { return !desktop_.windowsNamed(title()).empty(); }, 60s));
        const std::vector<std::string> windows = desktop_.windowsNamed(title());
        if (windows.empty()) return {};
        window = windows.front();
        desktop_.x({"xdotool", "windowsize", "--sync", window, "1280", "720"});
        activate();
        return window;
    }
    void activate() const { desktop_.x({"xdotool", "windowactivate", "--sync", window}); }
    void key(const std::string& keys) const { desktop_.x({"xdotool", "key", "--clearmodifiers", keys}); }
    /// A click at a point of the window's inside.
    void click(QPoint at) const {
        const QRect frame = desktop_.frameOf(window);
        desktop_.x({"xdotool", "mousemove", "--sync", std::to_string(frame.x() + at.x()),
                    std::to_string(frame.y() + at.y()), "click", "1"});
    }
    static std::string title() { return OrvoMainWindow::title().toStdString(); }

    std::unique_ptr<ChildProcess> process;
    std::string window;

private:
    const Desktop& desktop_;
    fs::path home_;
};

/// A suite of tests on a desktop of its own, started before its first test and
/// ended after its last; each test has a home folder of its own.
class DesktopSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite() { desktop = new Desktop; }
    static void TearDownTestSuite() {
        delete desktop;
        desktop = nullptr;
    }

    static inline Desktop* desktop = nullptr;
    ScratchFolder home;
};

} // namespace cadenzio::endtoend
