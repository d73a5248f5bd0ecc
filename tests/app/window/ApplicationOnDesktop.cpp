/*
 * Runs the built application on a virtual X display and operates it from outside with command-line
 * tools, whose printed text is read back as the result. A Desktop brings up the display, window
 * manager and JACK server that a Launch then points the application at. A Launch needs
 * awaitWindow() before its window can be activated or clicked, because that call finds the
 * window's id. The application reacts in its own time, so steps poll with eventually() instead of
 * trusting that a key press has taken effect.
 */
#include "app/window/ApplicationOnDesktop.hpp"

#include "app/model/support/ModelRig.hpp"
#include "app/window/qt/OrvoMainWindow.hpp"
#include "audio/support/JackRecording.hpp"
#include "core/library/OrvoLibrary.hpp"
#include "core/showfiles/ShowBundleIO.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <thread>

namespace cadenzio::testing {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Sends the program's output to a temporary file and reads it back once the child object is gone.
// The process id and counter keep the names of parallel test processes and successive calls apart.
// The exit status is not passed on, so callers judge by the text alone.
std::string output(const std::vector<std::string>& arguments, std::chrono::milliseconds limit) {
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

// The limit is checked only between calls, so a slow condition can overrun it. The last call after
// the deadline catches a condition that came true during the final sleep.
bool eventually(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        std::this_thread::sleep_for(100ms);
    }
    return done();
}

// Pools the samples of all channels instead of averaging a level per channel: {0.5, -0.5} and {0,
// 0} give sqrt(0.5 / 4), about 0.354. No samples give 0, not a division by zero.
double rms(const std::vector<std::vector<double>>& channels) {
    double sum = 0;
    std::size_t count = 0;
    for (const auto& channel : channels)
        for (double sample : channel) {
            sum += sample * sample;
            ++count;
        }
    return count ? std::sqrt(sum / static_cast<double>(count)) : 0;
}

std::vector<double> levelsEvery10ms(const std::vector<std::vector<double>>& channels) {
    // 480 samples are 10 ms at 48 kHz, so the first 100 ms are left out. Only the first channel is
    // measured, and an incomplete last stretch is dropped: 6000 samples give two levels, from 4800
    // and 5280, and the last 240 are unused.
    constexpr std::size_t stretch = 480, skipped = 4800;
    std::vector<double> levels;
    if (channels.empty()) return levels;
    const std::vector<double>& samples = channels.front();
    for (std::size_t start = skipped; start + stretch <= samples.size(); start += stretch)
        levels.push_back(rms({std::vector<double>(samples.begin() + static_cast<std::ptrdiff_t>(start),
                                                  samples.begin() + static_cast<std::ptrdiff_t>(start + stretch))}));
    return levels;
}

Desktop::Desktop() : jack("cadenzio-e2e-" + std::to_string(::getpid())) {
    // Xvfb chooses a free display number itself and writes it to descriptor 1, which goes to the
    // "display" file that readDisplay() reads. The number must be there before any X client can be
    // started.
    xvfb = std::make_unique<ChildProcess>(
        std::vector<std::string>{"Xvfb", "-displayfd", "1", "-screen", "0", "1600x1000x24", "-nolisten", "tcp"},
        scratch.path() / "display");
    eventually([&] { return !readDisplay().empty(); }, 10s);
    display = ":" + readDisplay();
    // Activating a window, as xdotool does below, is a request to a window manager, so the bare X
    // server is not enough.
    windowManager = std::make_unique<ChildProcess>(std::vector<std::string>{"env", "DISPLAY=" + display, "openbox"});
    eventually([&] { return !x({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}).empty(); }, 10s);
    jack.waitUntilAnswering();
}

// The display is set through env for the tool alone; the test process keeps its own environment.
std::string Desktop::x(std::vector<std::string> arguments) const {
    arguments.insert(arguments.begin(), {"env", "DISPLAY=" + display});
    return output(arguments);
}

// The keys go to whichever window has the focus, so the call first waits until the window is
// active.
void Desktop::press(const std::string& window, const std::string& keys) const {
    x({"xdotool", "windowactivate", "--sync", window});
    x({"xdotool", "key", "--clearmodifiers", keys});
}

std::vector<std::string> Desktop::windowsNamed(const std::string& name) const {
    std::vector<std::string> ids;
    // xdotool takes the name as a regular expression. The anchors keep "Open" from also matching
    // "Open Recent", but special characters within the name still act as such.
    std::istringstream lines(x({"xdotool", "search", "--onlyvisible", "--name", "^" + name + "$"}));
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) ids.push_back(line);
    return ids;
}

::testing::AssertionResult Desktop::typePath(const std::string& panel, const fs::path& path) const {
    std::vector<std::string> open;
    // The assignment inside the condition keeps the ids from the successful poll, so open.front()
    // is valid below.
    if (!eventually([&] { return !(open = windowsNamed(panel)).empty(); }))
        return ::testing::AssertionFailure() << "no panel \"" << panel << "\" opened";
    // A panel of a busy application can miss typed keys (Qt then says "File not
    // found" of a file that is there): the field is typed over until, copied to the
    // clipboard, it reads back the whole path.
    const auto holdsPath = [&] {
        x({"xdotool", "windowactivate", "--sync", open.front()});
        x({"xdotool", "key", "--clearmodifiers", "ctrl+a"});
        x({"xdotool", "type", "--delay", "20", path.string()});
        x({"xdotool", "key", "--clearmodifiers", "ctrl+a", "ctrl+c"});
        // The comparison is exact: one lost character, or a line end added by the helper, fails
        // the attempt and the path is typed again.
        return x({"env", "QT_QPA_PLATFORM=xcb", "ASAN_OPTIONS=detect_leaks=0", CADENZIO_PRINT_CLIPBOARD}) ==
               path.string();
    };
    if (!eventually(holdsPath))
        return ::testing::AssertionFailure() << "the name field of \"" << panel << "\" never held " << path;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult Desktop::acceptPanel(const std::string& panel) const {
    const std::vector<std::string> open = windowsNamed(panel);
    if (open.empty()) return ::testing::AssertionFailure() << "no panel \"" << panel << "\" is open";
    press(open.front(), "Return");
    // Acceptance is judged by the panel's disappearance, not by the key having been sent.
    if (!eventually([&] { return windowsNamed(panel).empty(); }))
        return ::testing::AssertionFailure()
               << "\"" << panel << "\" stayed open after Return (" << windowsNamed(panel).size()
               << " windows of that name: a message of the panel is one)";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult Desktop::enterPath(const std::string& panel, const fs::path& path) const {
    ::testing::AssertionResult typed = typePath(panel, path);
    // Return is pressed only once the field holds the path; otherwise the typing failure is passed
    // on unchanged.
    return typed ? acceptPanel(panel) : typed;
}

QRect Desktop::frameOf(const std::string& window) const {
    const std::string info = x({"xwininfo", "-id", window});
    // Takes the number after a label in xwininfo's text; stoi skips the blanks and stops at the
    // line's end. A missing label gives -1, so a window that has vanished yields -1 in all four
    // places.
    const auto number = [&](const std::string& label) {
        const std::size_t at = info.find(label);
        return at == std::string::npos ? -1 : std::stoi(info.substr(at + label.size()));
    };
    return {number("Absolute upper-left X:"), number("Absolute upper-left Y:"), number("Width:"), number("Height:")};
}

QImage Desktop::screenshot() const {
    const fs::path file = scratch.path() / "screen.png";
    // The size repeats the screen given to Xvfb in the constructor; the two must change together,
    // as a grab cannot reach beyond the screen.
    output({"ffmpeg", "-loglevel", "error", "-y", "-f", "x11grab", "-video_size", "1600x1000", "-i", display,
            "-frames:v", "1", file.string()});
    return QImage(QString::fromStdString(file.string()));
}

std::vector<std::vector<double>> Desktop::record(const fs::path& file, int seconds) const {
    std::string client;
    std::istringstream ports(output({"env", "JACK_DEFAULT_SERVER=" + jack.name(), "jack_lsp"}));
    for (std::string line; std::getline(ports, line);)
        if (line.starts_with("Cadenzio") && line.ends_with(":out_1")) client = line.substr(0, line.size() - 6);
    // This marks the test as failed but does not stop the recording attempt below.
    EXPECT_FALSE(client.empty()) << "the application has no JACK outputs";
    std::vector<std::string> command = jackRecordCommand(client, 2, seconds, file);
    command.insert(command.begin(), {"env", "JACK_DEFAULT_SERVER=" + jack.name()});
    ChildProcess recorder(command);
    // The ten extra seconds leave the recorder time to start, connect and finish its file.
    recorder.wait(std::chrono::seconds(seconds + 10));
    return readJackRecording(file);
}

// Gives an empty string while the file is missing or still empty, which is what the constructor
// polls for.
std::string Desktop::readDisplay() const {
    std::ifstream in(scratch.path() / "display");
    std::string number;
    std::getline(in, number);
    return number;
}

Launch::Launch(const Desktop& desktop, const fs::path& home, std::vector<std::string> environment,
               std::vector<std::string> arguments)
    : desktop_(desktop), home_(home) {
    static int launches = 0;
    // The counter runs across the whole test process, so a second launch on the same home keeps
    // the first one's error output; output.txt has a fixed name.
    errors_ = home / ("errors-" + std::to_string(++launches) + ".txt");
    // XDG_RUNTIME_DIR has to be accessible to its owner alone, so its mode is set explicitly,
    // whatever the umask.
    fs::create_directories(home / "run");
    ::chmod((home / "run").c_str(), S_IRWXU);
    std::vector<std::string> command{
        "env", "DISPLAY=" + desktop.display, "QT_QPA_PLATFORM=xcb", "HOME=" + home.string(),
        "XDG_CONFIG_HOME=" + (home / "config").string(), "XDG_DATA_HOME=" + (home / "data").string(),
        "XDG_STATE_HOME=" + (home / "state").string(), "XDG_RUNTIME_DIR=" + (home / "run").string(),
        "JACK_DEFAULT_SERVER=" + desktop.jack.name(), "LC_ALL=C.UTF-8", "LANGUAGE=en",
        // Qt and the X libraries keep what they made until the end.
        "ASAN_OPTIONS=detect_leaks=0"};
    // The caller's variables follow the defaults because env lets the last assignment of a name
    // win: "LANGUAGE=de" here overrides "LANGUAGE=en". The first word that is not an assignment is
    // the program, so the executable comes after all of them.
    command.insert(command.end(), environment.begin(), environment.end());
    command.emplace_back(CADENZIO_ORVO_EXECUTABLE);
    command.insert(command.end(), arguments.begin(), arguments.end());
    process = std::make_unique<ChildProcess>(command, home / "output.txt", errors_);
}

std::string Launch::awaitWindow() {
    EXPECT_TRUE(eventually([&] { return !desktop_.windowsNamed(title()).empty(); }, 60s));
    const std::vector<std::string> windows = desktop_.windowsNamed(title());
    // When no window appeared, the expectation above has already failed the test, and `window`
    // stays as it was.
    if (windows.empty()) return {};
    window = windows.front();
    // A fixed size gives click positions the same meaning in every run.
    desktop_.x({"xdotool", "windowsize", "--sync", window, "1280", "720"});
    activate();
    return window;
}

void Launch::activate() const { desktop_.x({"xdotool", "windowactivate", "--sync", window}); }

void Launch::key(const std::string& keys) const { desktop_.x({"xdotool", "key", "--clearmodifiers", keys}); }

::testing::AssertionResult Launch::openPanel(const std::string& keys, const std::string& panel) const {
    // A shortcut sent to a busy application can get lost, so each attempt activates the window and
    // presses the keys again. The 5 s wait inside gives a slow panel time to appear before the
    // keys are repeated.
    const auto opened = [&] {
        activate();
        key(keys);
        return eventually([&] { return !desktop_.windowsNamed(panel).empty(); }, 5s);
    };
    if (eventually(opened)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << keys << " never opened the panel \"" << panel << "\"";
}

void Launch::click(QPoint at) const {
    // The point is relative to the window, whose place is asked anew for each click: (20, 30) in a
    // window at (100, 50) is clicked at (120, 80).
    const QRect frame = desktop_.frameOf(window);
    desktop_.x({"xdotool", "mousemove", "--sync", std::to_string(frame.x() + at.x()),
                std::to_string(frame.y() + at.y()), "click", "1"});
}

std::string Launch::title() { return OrvoMainWindow::title().toStdString(); }

::testing::AssertionResult Launch::ends(std::chrono::milliseconds limit) {
    std::string stacks;
    // The stacks can only be read while the process is alive, so gdb attaches after the limit has
    // passed but before the wait(0ms) below.
    if (!process->endsWithin(limit)) {
        // Each thread with its innermost frames, a line each at most as wide as a screen.
        std::istringstream lines(
            output({"gdb", "-p", std::to_string(process->pid()), "-batch", "-ex", "thread apply all bt 12"}, 60s));
        for (std::string line; std::getline(lines, line);)
            if (line.starts_with("Thread ") || line.starts_with("#")) stacks += line.substr(0, 200) + "\n";
        process->wait(0ms);
    }
    if (process->exitStatus() == 0) return ::testing::AssertionSuccess();
    // Only the end of a long file is reported: 10000 bytes give the last 6000, a shorter file is
    // given whole.
    constexpr std::size_t shown = 6000;
    const auto tail = [](const fs::path& file) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        const std::string all = text.str();
        return all.size() > shown ? all.substr(all.size() - shown) : all;
    };
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    failure << "the application " << process->ending() << "\n" << stacks;
    std::error_code error;
    // With the error code, a missing folder gives an empty loop instead of an exception, so an
    // ending without crash records is still reported.
    for (const auto& record : fs::directory_iterator(home_ / "state" / "Cadenzio" / "DiagnosticReports", error))
        failure << "its crash record " << record.path().filename().string() << ":\n" << tail(record.path()) << "\n";
    return failure << "its error output ends:\n" << tail(errors_);
}

fs::path tourFolder(const fs::path& home, double seconds) {
    const fs::path made = home / "made";
    ShowDocument document = OrvoLibrary::newDocument("Tour");
    ModelRig::addSong(document, made, "Harbour Lights", seconds);
    ModelRig::addSong(document, made, "Second", seconds);
    // Saved after both songs were added, so the bundle on disk lists the two of them.
    ShowBundleIO::save(document, made);
    return made;
}

fs::path workingFolderIn(const fs::path& library) {
    // Iterating over a missing folder would throw; an empty path instead lets a caller poll before
    // the application has created it.
    if (!fs::is_directory(library / "Open")) return {};
    // A folder counts only once its manifest exists. If several qualify, which one is returned
    // depends on the unspecified directory order.
    for (const auto& entry : fs::directory_iterator(library / "Open"))
        if (entry.path().extension() == ".cadenzio" && fs::exists(entry.path() / "manifest.json")) return entry.path();
    return {};
}

} // namespace cadenzio::testing
