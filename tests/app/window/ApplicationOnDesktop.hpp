// What the end-to-end tests of the real application stand on: an X server of
// their own (Xvfb with the openbox window manager) and a dummy JACK server of
// their own, the launches of the application, each with its own home, XDG
// folders and runtime folder, the programs that drive it as a person would
// (xdotool), read back what its fields hold (through the clipboard), record what
// it plays (jack_rec) and take screenshots.
#pragma once

#include "audio/support/JackTestServer.hpp"
#include "support/ChildProcess.hpp"
#include "support/ScratchFolder.hpp"

#include <QImage>
#include <QPoint>
#include <QRect>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace cadenzio::testing {

/// Runs a program to its end and returns what it wrote to its standard output.
std::string output(const std::vector<std::string>& arguments,
                   std::chrono::milliseconds limit = std::chrono::seconds(20));

/// Polls the condition every 0.1 s; false when it still does not hold after `limit`.
bool eventually(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(30));

/// The root mean square of the recorded samples.
double rms(const std::vector<std::vector<double>>& channels);
/// The level of the first channel over stretches of 10 ms (at 48 kHz), from the
/// first to the last; the recorder's first 100 ms are left out.
std::vector<double> levelsEvery10ms(const std::vector<std::vector<double>>& channels);

/// The X server, its window manager and the JACK server the tests of a suite share.
class Desktop {
public:
    Desktop();

    /// Runs an X client on this display.
    std::string x(std::vector<std::string> arguments) const;
    /// Activates the window and types the keys (as xdotool names them) into it.
    void press(const std::string& window, const std::string& keys) const;
    /// The windows whose name is exactly `name`.
    std::vector<std::string> windowsNamed(const std::string& name) const;
    /// Waits for the file panel titled `panel` and types `path` into its name field
    /// until the field holds the whole path; fails when it never does.
    ::testing::AssertionResult typePath(const std::string& panel, const std::filesystem::path& path) const;
    /// Presses Return in the file panel titled `panel` and waits for it to close;
    /// fails when it stays open.
    ::testing::AssertionResult acceptPanel(const std::string& panel) const;
    /// The path typed into the panel, then the panel accepted.
    ::testing::AssertionResult enterPath(const std::string& panel, const std::filesystem::path& path) const;
    /// The window's inside on the screen.
    QRect frameOf(const std::string& window) const;
    QImage screenshot() const;
    /// What the window shows now.
    QImage shot(const std::string& window) const { return screenshot().copy(frameOf(window)); }
    /// Records the first two JACK outputs of the application into `file` and reads them back.
    std::vector<std::vector<double>> record(const std::filesystem::path& file, int seconds) const;

    ScratchFolder scratch;
    PrivateJackServer jack;
    std::unique_ptr<ChildProcess> xvfb;
    std::unique_ptr<ChildProcess> windowManager;
    std::string display;

private:
    std::string readDisplay() const;
};

/// One launch of the application with a home of its own.
class Launch {
public:
    Launch(const Desktop& desktop, const std::filesystem::path& home, std::vector<std::string> environment,
           std::vector<std::string> arguments = {});

    /// Waits for the window and resizes it to 1280 × 720.
    std::string awaitWindow();
    void activate() const;
    void key(const std::string& keys) const;
    /// Presses `keys` in the window until the file panel titled `panel` opens: while
    /// the application saves, by itself too, the commands that open panels are off.
    ::testing::AssertionResult openPanel(const std::string& keys, const std::string& panel) const;
    /// A click at a point of the window's inside.
    void click(QPoint at) const;
    static std::string title();
    /// Waits at most `limit` for the application to end. It fails unless the
    /// application exited with status 0, and then says how it ended (with the
    /// stacks of its threads when it was still running), with the crash records
    /// in its home and what it wrote last to its error output.
    ::testing::AssertionResult ends(std::chrono::milliseconds limit);

    std::unique_ptr<ChildProcess> process;
    std::string window;

private:
    const Desktop& desktop_;
    std::filesystem::path home_;
    std::filesystem::path errors_;
};

/// A show folder "made" under `home` of two songs, "Harbour Lights" and "Second",
/// each `seconds` long.
std::filesystem::path tourFolder(const std::filesystem::path& home, double seconds);

/// A suite of tests on a desktop of its own, started before its first test and
/// ended after its last; each test has a home folder of its own.
template <class Base = ::testing::Test>
class OnDesktop : public Base {
protected:
    static void SetUpTestSuite() { desktop = new Desktop; }
    static void TearDownTestSuite() {
        delete desktop;
        desktop = nullptr;
    }

    /// A show folder of two songs, "Harbour Lights" and "Second", in the home.
    std::filesystem::path tourFolder(double seconds = 20) const { return testing::tourFolder(home.path(), seconds); }

    static inline Desktop* desktop = nullptr;
    ScratchFolder home;
};

/// The working folder the application unpacked a playlist file into, once it holds a document.
std::filesystem::path workingFolderIn(const std::filesystem::path& library);

} // namespace cadenzio::testing
