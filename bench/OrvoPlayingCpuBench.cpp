// What the real application costs while it plays: the Release executable under an
// X server of the benchmark's own (Xvfb with openbox, a session bus of its own)
// plays into the JACK server named by JACK_DEFAULT_SERVER (the shared dummy server
// "cadenzio-dev" when unset), while mpv plays the same file to the same server, as
// a person runs it. Both processes' CPU time (user and system, every thread) is
// read over the same interval. Cases: 50 and 500 songs played by hand, 50 songs in
// Full mode with 4 s crossfades (short songs, so that songs change and cross-fade
// during the interval), and 500 songs standing stopped. Counters: "orvo_core_pct"
// and "mpv_core_pct" (per cent of one core) and "times_mpv", the first over the
// second; "orvo_main_thread_core_pct" is the application's main thread alone (the
// heartbeat and the window, without the sound card's threads). The library is made of distinct songs measured already
// (support/DistinctSongLibrary), so that nothing is measured in the background.
#include "audio/support/JackRecording.hpp"
#include "core/product/AppVersion.hpp"
#include "support/ChildProcess.hpp"
#include "support/DistinctSongLibrary.hpp"

#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace cadenzio {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::ChildProcess;
using Clock = std::chrono::steady_clock;

constexpr auto measuredInterval = 10s;

std::string readText(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Runs a program to its end and returns what it wrote to its standard output.
std::string output(const std::vector<std::string>& arguments, std::chrono::milliseconds limit = 20s) {
    static int counter = 0;
    const fs::path file = fs::temp_directory_path() /
                          ("cadenzio-cpu-bench-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    {
        ChildProcess program(arguments, file);
        program.wait(limit);
    }
    std::string text = readText(file);
    fs::remove(file);
    return text;
}

bool eventually(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = Clock::now() + limit;
    while (Clock::now() < end) {
        if (done()) return true;
        std::this_thread::sleep_for(100ms);
    }
    return done();
}

/// The CPU time the process has used so far, every thread, user and system; or, given
/// the `thread` file of /proc, that thread's alone.
double cpuSeconds(pid_t pid, const std::string& thread = "stat") {
    const std::string stat = readText("/proc/" + std::to_string(pid) + "/" + thread);
    // The fields after the command's name, which ends at the last ')': state is field 3.
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    unsigned long long user = 0, system = 0;
    for (int index = 3; fields >> field; ++index) {
        if (index == 14) user = std::stoull(field);
        if (index == 15) {
            system = std::stoull(field);
            break;
        }
    }
    return static_cast<double>(user + system) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

std::string jackServer() {
    const char* name = std::getenv("JACK_DEFAULT_SERVER");
    return name && *name ? name : "cadenzio-dev";
}

/// The X server, its window manager and a session bus, shared by every case of the run.
class Desktop {
public:
    Desktop() : home_(fs::temp_directory_path() / ("cadenzio-cpu-bench-home-" + std::to_string(::getpid()))) {
        fs::create_directories(home_ / "run");
        ::chmod((home_ / "run").c_str(), S_IRWXU);
        xvfb_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{"Xvfb", "-displayfd", "1", "-screen", "0", "1600x1000x24", "-nolisten", "tcp"},
            home_ / "display");
        eventually([&] { return !firstLine(home_ / "display").empty(); }, 10s);
        display_ = ":" + firstLine(home_ / "display");
        windowManager_ =
            std::make_unique<ChildProcess>(std::vector<std::string>{"env", "DISPLAY=" + display_, "openbox"});
        eventually([&] { return !x({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}).empty(); }, 10s);
        bus_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{"dbus-daemon", "--session", "--nofork", "--print-address=1"}, home_ / "bus");
        eventually([&] { return !firstLine(home_ / "bus").empty(); }, 10s);
        busAddress_ = firstLine(home_ / "bus");
    }
    ~Desktop() {
        bus_.reset();
        windowManager_.reset();
        xvfb_.reset();
        fs::remove_all(home_);
    }

    bool ready() const {
        return !display_.empty() && display_ != ":" && !busAddress_.empty() &&
               output({"env", "JACK_DEFAULT_SERVER=" + jackServer(), "jack_lsp"}).find("system:") != std::string::npos;
    }
    /// The environment of a program on this desktop, with a home of its own.
    std::vector<std::string> environment(const fs::path& home) const {
        return {"env",
                "DISPLAY=" + display_,
                "QT_QPA_PLATFORM=xcb",
                "HOME=" + home.string(),
                "XDG_CONFIG_HOME=" + (home / "config").string(),
                "XDG_DATA_HOME=" + (home / "data").string(),
                "XDG_STATE_HOME=" + (home / "state").string(),
                "XDG_CACHE_HOME=" + (home / "cache").string(),
                "XDG_RUNTIME_DIR=" + (home_ / "run").string(),
                "DBUS_SESSION_BUS_ADDRESS=" + busAddress_,
                "JACK_DEFAULT_SERVER=" + jackServer(),
                "LC_ALL=C.UTF-8",
                "LANGUAGE=en"};
    }
    /// Runs an X client on this display.
    std::string x(std::vector<std::string> arguments) const {
        arguments.insert(arguments.begin(), {"env", "DISPLAY=" + display_});
        return output(arguments);
    }
    std::string windowNamed(const std::string& name) const {
        std::istringstream lines(x({"xdotool", "search", "--onlyvisible", "--name", "^" + name + "$"}));
        std::string line;
        std::getline(lines, line);
        return line;
    }

private:
    static std::string firstLine(const fs::path& file) {
        std::ifstream in(file);
        std::string line;
        std::getline(in, line);
        return line;
    }

    fs::path home_;
    std::unique_ptr<ChildProcess> xvfb_;
    std::unique_ptr<ChildProcess> windowManager_;
    std::unique_ptr<ChildProcess> bus_;
    std::string display_;
    std::string busAddress_;
};

Desktop& desktop() {
    static Desktop shared;
    return shared;
}

/// The root mean square of what the application's first two JACK outputs play over a second.
double playedLevel(const fs::path& folder) {
    std::string client;
    std::istringstream ports(output({"env", "JACK_DEFAULT_SERVER=" + jackServer(), "jack_lsp"}));
    for (std::string line; std::getline(ports, line);)
        if (line.starts_with("Cadenzio") && line.ends_with(":out_1")) client = line.substr(0, line.size() - 6);
    if (client.empty()) return 0;
    const fs::path file = folder / "played.wav";
    std::vector<std::string> command = testing::jackRecordCommand(client, 2, 1, file);
    command.insert(command.begin(), {"env", "JACK_DEFAULT_SERVER=" + jackServer()});
    ChildProcess(command).wait(10s);
    double sum = 0;
    std::size_t count = 0;
    for (const auto& channel : testing::readJackRecording(file))
        for (const double sample : channel) {
            sum += sample * sample;
            ++count;
        }
    return count ? std::sqrt(sum / static_cast<double>(count)) : 0;
}

void measure(benchmark::State& state, const bench::DistinctSongLibrary::Shape& shape, bool plays) {
    const Desktop& screen = desktop();
    if (!screen.ready()) {
        state.SkipWithError(("no X server, session bus or JACK server (" + jackServer() + ")").c_str());
        return;
    }
    const bench::DistinctSongLibrary library(shape);
    const fs::path home = library.path() / "home";
    std::vector<std::string> command = screen.environment(home);
    command.push_back("CADENZIO_ORVO_LIBRARY=" + library.path().string());
    command.push_back(CADENZIO_ORVO_EXECUTABLE);
    ChildProcess app(command);
    const std::string title = std::string("Cadenzio Orvo ") + AppVersion::orvoMarketing;
    std::string window;
    if (!eventually([&] { return !(window = screen.windowNamed(title)).empty(); }, 60s)) {
        state.SkipWithError("the window did not show");
        return;
    }
    screen.x({"xdotool", "windowsize", "--sync", window, "1280", "720"});
    screen.x({"xdotool", "windowactivate", "--sync", window});
    // Start-up (the sound card, the first decode) is over.
    std::this_thread::sleep_for(4s);

    std::unique_ptr<ChildProcess> mpv;
    if (plays) {
        screen.x({"xdotool", "key", "--clearmodifiers", "space"});
        if (!(playedLevel(home) > 1e-3)) {
            state.SkipWithError("the application does not play");
            return;
        }
        std::vector<std::string> peer = screen.environment(home / "mpv");
        for (const char* argument :
             {"mpv", "--no-config", "--no-video", "--no-terminal", "--ao=jack", "--loop-file=inf"})
            peer.emplace_back(argument);
        peer.push_back(library.firstSong().string());
        mpv = std::make_unique<ChildProcess>(peer);
        const auto mpvPlays = [] {
            return output({"env", "JACK_DEFAULT_SERVER=" + jackServer(), "jack_lsp"}).find("mpv:") != std::string::npos;
        };
        if (!eventually(mpvPlays, 10s)) {
            state.SkipWithError("mpv does not play (is it installed?)");
            return;
        }
        std::this_thread::sleep_for(2s);
    }

    // The main thread: the heartbeat and the window, without the sound card's threads.
    const std::string mainThread = "task/" + std::to_string(app.pid()) + "/stat";
    double ours = 0, ourMain = 0, theirs = 0, wall = 0;
    for (auto _ : state) {
        const double mainStart = cpuSeconds(app.pid(), mainThread);
        const double ourStart = cpuSeconds(app.pid());
        const double theirStart = mpv ? cpuSeconds(mpv->pid()) : 0;
        const auto start = Clock::now();
        std::this_thread::sleep_for(measuredInterval);
        const double ourEnd = cpuSeconds(app.pid());
        const double mainEnd = cpuSeconds(app.pid(), mainThread);
        const double theirEnd = mpv ? cpuSeconds(mpv->pid()) : 0;
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(elapsed);
        ours += ourEnd - ourStart;
        ourMain += mainEnd - mainStart;
        theirs += theirEnd - theirStart;
        wall += elapsed;
    }
    state.counters["orvo_core_pct"] = 100 * ours / wall;
    state.counters["orvo_main_thread_core_pct"] = 100 * ourMain / wall;
    if (mpv) {
        state.counters["mpv_core_pct"] = 100 * theirs / wall;
        state.counters["times_mpv"] = ours / theirs;
    }
    state.counters["songs"] = shape.songs;
}

void BM_Playing50Songs(benchmark::State& state) { measure(state, {.songs = 50}, true); }
BENCHMARK(BM_Playing50Songs)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_Playing500Songs(benchmark::State& state) { measure(state, {.songs = 500}, true); }
BENCHMARK(BM_Playing500Songs)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_PlayingFullModeWithCrossfades(benchmark::State& state) {
    measure(state,
            {.songs = 50,
             .firstSeconds = 8,
             .otherSeconds = 8,
             .mode = PlaylistAdvanceMode::automatic,
             .crossfadeMilliseconds = 4000},
            true);
}
BENCHMARK(BM_PlayingFullModeWithCrossfades)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_Stopped500Songs(benchmark::State& state) { measure(state, {.songs = 500}, false); }
BENCHMARK(BM_Stopped500Songs)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
} // namespace cadenzio
