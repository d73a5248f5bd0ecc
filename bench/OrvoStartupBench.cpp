// Time from starting a program to its first painted window: the application
// (cadenzio-orvo as installed) over an empty library and over a library of 500
// distinct songs it imported itself, each beside a plain Qt Widgets window that
// links none of our libraries, started the same way in the same run (and their
// ratio). Both are watched from outside, on an X server of the benchmark's own
// (Xvfb): the clock stops when the server sees the first drawing into the
// program's window. Each start has a home of its own; the sound card is whatever
// JACK server the environment names, as for a user.
//
// Beside them, the share of a core the application takes while it stands
// stopped over those 500 songs.
//
// The 500-song library is made once into the build folder: 500 distinct 8-second
// MP3 tones, added by the application's own demonstration import, which measures
// them and writes their waveform cache.
#include "app/model/OrvoWaveformCache.hpp"
#include "audio/support/MediaFixtures.hpp"
#include "core/library/OrvoLibrary.hpp"
#include "core/showfiles/ShowBundleIO.hpp"
#include "support/FirstPaintWatch.hpp"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kLibrarySongs = 500;
constexpr auto kPaintLimit = 30s;
/// How long the application may finish starting after its first paint before it is
/// ended: ended while it opens its JACK client, it may leave JACK's shared metadata
/// locked, and every later JACK client on the machine then waits for ever.
constexpr auto kRestOfStartUp = 1500ms;

/// Starts the program with the arguments and the environment; throws when it cannot.
pid_t spawn(const std::vector<std::string>& arguments, std::vector<std::string> environment,
            const posix_spawn_file_actions_t* actions = nullptr) {
    std::vector<char*> argv;
    std::vector<std::string> copy = arguments;
    for (std::string& argument : copy) argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& variable : environment) envp.push_back(variable.data());
    envp.push_back(nullptr);
    pid_t child = -1;
    if (::posix_spawnp(&child, argv[0], actions, nullptr, argv.data(), envp.data()) != 0)
        throw std::runtime_error("cannot start " + arguments[0]);
    return child;
}

std::size_t countOf(char** variables) {
    std::size_t count = 0;
    while (variables[count]) ++count;
    return count;
}

void end(pid_t child) {
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

/// An Xvfb server on a free display, ended with the object.
class VirtualDisplay {
public:
    VirtualDisplay() {
        int pipe[2];
        if (::pipe(pipe) != 0) throw std::runtime_error("no pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, pipe[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        try {
            server_ = spawn(
                {"Xvfb", "-displayfd", std::to_string(pipe[1]), "-screen", "0", "1920x1080x24", "-nolisten", "tcp"},
                std::vector<std::string>(environ, environ + countOf(environ)), &actions);
        } catch (...) {
            posix_spawn_file_actions_destroy(&actions);
            ::close(pipe[0]);
            ::close(pipe[1]);
            throw;
        }
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipe[1]);
        std::string number;
        char c = 0;
        while (::read(pipe[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(pipe[0]);
        if (number.empty()) {
            end(server_);
            throw std::runtime_error("Xvfb did not start");
        }
        name_ = ":" + number;
    }
    ~VirtualDisplay() {
        ::kill(server_, SIGTERM);
        ::waitpid(server_, nullptr, 0);
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    const std::string& name() const { return name_; }

private:
    pid_t server_ = -1;
    std::string name_;
};

/// The display and its watch, made on first use and kept for the whole run.
struct Screen {
    VirtualDisplay display;
    cadenzio::bench::FirstPaintWatch watch{display.name()};

    static Screen& shared() {
        static Screen screen;
        return screen;
    }
};

/// A fresh home (settings, data, state, runtime folder) for one start, removed afterwards.
class Home {
public:
    Home() : path_(fs::temp_directory_path() / ("cadenzio-startup-bench-" + std::to_string(::getpid()))) {
        fs::remove_all(path_);
        fs::create_directories(path_ / "run");
        fs::permissions(path_ / "run", fs::perms::owner_all, fs::perm_options::replace);
    }
    ~Home() { fs::remove_all(path_); }
    Home(const Home&) = delete;
    Home& operator=(const Home&) = delete;

    /// This process's environment with the display, the home's folders and the variables given.
    std::vector<std::string> environment(const std::string& display, const std::vector<std::string>& extra) const {
        std::vector<std::string> variables;
        for (char** variable = environ; *variable; ++variable) {
            const std::string text = *variable;
            const std::string name = text.substr(0, text.find('='));
            if (name != "DISPLAY" && name != "WAYLAND_DISPLAY" && name != "QT_QPA_PLATFORM" &&
                !name.starts_with("XDG_"))
                variables.push_back(text);
        }
        variables.push_back("DISPLAY=" + display);
        variables.emplace_back("QT_QPA_PLATFORM=xcb");
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"})
            variables.push_back(std::string(name) + "=" + (path_ / name).string());
        variables.push_back("XDG_RUNTIME_DIR=" + (path_ / "run").string());
        variables.insert(variables.end(), extra.begin(), extra.end());
        return variables;
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

/// Seconds from starting the program to the first drawing into its window; none
/// when it drew nothing within the limit. The program is ended right after.
std::optional<double> firstPaintSeconds(const std::string& program, const std::optional<fs::path>& library) {
    Screen& screen = Screen::shared();
    const Home home;
    const fs::path folder = library.value_or(home.path() / "empty-library");
    screen.watch.forgetEarlierPaints();
    const Clock::time_point started = Clock::now();
    const pid_t child =
        spawn({program}, home.environment(screen.display.name(), {"CADENZIO_ORVO_LIBRARY=" + folder.string()}));
    const std::optional<Clock::time_point> painted = screen.watch.awaitFirstPaint(kPaintLimit);
    if (painted && program == CADENZIO_ORVO_EXECUTABLE) std::this_thread::sleep_for(kRestOfStartUp);
    end(child);
    if (!painted) return std::nullopt;
    return std::chrono::duration<double>(*painted - started).count();
}

/// The library's untitled working folder holds every song, measured, and their waveforms.
bool isImported(const fs::path& library) {
    using namespace cadenzio;
    const fs::path folder = ShowBundleIO::defaultBundleURL(OrvoLibrary::bundleName, library);
    try {
        const ShowDocument document = ShowBundleIO::load(folder);
        if (document.songs.size() != kLibrarySongs) return false;
        for (const Song& song : document.songs)
            if (!song.measuredLoudnessLUFS || !song.tags) return false;
    } catch (const std::exception&) {
        return false;
    }
    return OrvoWaveformCache::load(folder).size() == kLibrarySongs;
}

/// The library of 500 songs the application imported, made on first use.
fs::path importedLibrary() {
    const fs::path root = fs::path(CADENZIO_BENCH_CACHE) / "startup-library-500";
    const fs::path library = root / "library";
    if (fs::exists(root / "complete")) return library;
    fs::remove_all(root);
    const fs::path songs = root / "songs";
    fs::create_directories(songs);
    for (int i = 0; i < kLibrarySongs; ++i) {
        // A tone of its own pitch and swell per song, a little apart in each channel.
        const double pitch = 110 * std::pow(2.0, i / 60.0);
        const double swell = 0.2 + 0.01 * (i % 37);
        char source[256];
        std::snprintf(source, sizeof source,
                      "aevalsrc=0.3*sin(2*PI*%.3f*t)*(0.7+0.3*sin(2*PI*%.2f*t))|0.3*sin(2*PI*%.3f*t+1)*(0.7+0.3*sin(2*"
                      "PI*%.2f*t)):s=44100:d=8",
                      pitch, swell, pitch, swell);
        char name[32];
        std::snprintf(name, sizeof name, "Song %03d.mp3", i + 1);
        cadenzio::test::ffmpeg({"-f", "lavfi", "-i", source, "-c:a", "libmp3lame", "-b:a", "128k", "-metadata",
                                std::string("title=") + fs::path(name).stem().string(), "-metadata",
                                "artist=Band " + std::to_string(i % 23 + 1), (songs / name).string()});
    }
    Screen& screen = Screen::shared();
    const Home home;
    const pid_t child = spawn({CADENZIO_ORVO_EXECUTABLE},
                              home.environment(screen.display.name(), {"CADENZIO_ORVO_LIBRARY=" + library.string(),
                                                                       "CADENZIO_ORVO_IMPORT=" + songs.string()}));
    const Clock::time_point limit = Clock::now() + 20min;
    bool imported = false;
    while (!imported && Clock::now() < limit) {
        std::this_thread::sleep_for(1s);
        imported = isImported(library);
    }
    end(child);
    if (!imported) throw std::runtime_error("the application did not import the songs");
    fs::remove_all(songs);
    std::FILE* marker = std::fopen((root / "complete").c_str(), "w");
    if (marker) std::fclose(marker);
    return library;
}

/// Runs the plain window and the application in turn, timing the application.
void timeBesidePlainQt(benchmark::State& state, const std::optional<fs::path>& library) {
    double orvoTotal = 0, plainTotal = 0;
    for (auto _ : state) {
        const std::optional<double> plain = firstPaintSeconds(CADENZIO_PLAIN_QT_WINDOW, library);
        const std::optional<double> orvo = firstPaintSeconds(CADENZIO_ORVO_EXECUTABLE, library);
        if (!plain || !orvo) {
            state.SkipWithError("a window did not paint");
            return;
        }
        state.SetIterationTime(*orvo);
        orvoTotal += *orvo;
        plainTotal += *plain;
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["orvo_ms"] = orvoTotal / runs * 1000;
    state.counters["plain_qt_ms"] = plainTotal / runs * 1000;
    state.counters["ratio"] = orvoTotal / plainTotal;
}

void BM_FirstPaintEmptyLibraryBesidePlainQt(benchmark::State& state) {
    try {
        timeBesidePlainQt(state, std::nullopt);
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
}
BENCHMARK(BM_FirstPaintEmptyLibraryBesidePlainQt)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_FirstPaint500SongsBesidePlainQt(benchmark::State& state) {
    try {
        timeBesidePlainQt(state, importedLibrary());
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
}
BENCHMARK(BM_FirstPaint500SongsBesidePlainQt)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

/// Clock ticks of user and system time the process has used; none once it is gone.
std::optional<long long> cpuTicks(pid_t process) {
    std::FILE* file = std::fopen(("/proc/" + std::to_string(process) + "/stat").c_str(), "r");
    if (!file) return std::nullopt;
    char line[1024] = {};
    const bool read = std::fgets(line, sizeof line, file) != nullptr;
    std::fclose(file);
    // The fields after the command name (which may hold blanks) end with ')'.
    const char* rest = read ? std::strrchr(line, ')') : nullptr;
    if (!rest) return std::nullopt;
    long long user = 0, system = 0;
    if (std::sscanf(rest + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lld %lld", &user, &system) != 2)
        return std::nullopt;
    return user + system;
}

/// The application over the 500 songs, stopped, once its start-up is over: the
/// share of one core it takes, over ten seconds.
void BM_CpuWhileStopped500Songs(benchmark::State& state) {
    try {
        const fs::path library = importedLibrary();
        Screen& screen = Screen::shared();
        double total = 0;
        for (auto _ : state) {
            const Home home;
            screen.watch.forgetEarlierPaints();
            const pid_t child =
                spawn({CADENZIO_ORVO_EXECUTABLE},
                      home.environment(screen.display.name(), {"CADENZIO_ORVO_LIBRARY=" + library.string()}));
            const bool painted = screen.watch.awaitFirstPaint(kPaintLimit).has_value();
            std::this_thread::sleep_for(3s);
            const std::optional<long long> before = cpuTicks(child);
            const Clock::time_point from = Clock::now();
            std::this_thread::sleep_for(10s);
            const std::optional<long long> after = cpuTicks(child);
            const double seconds = std::chrono::duration<double>(Clock::now() - from).count();
            end(child);
            if (!painted || !before || !after) {
                state.SkipWithError("the application did not run");
                return;
            }
            total += static_cast<double>(*after - *before) / static_cast<double>(::sysconf(_SC_CLK_TCK)) / seconds;
        }
        state.counters["cpu_percent_of_a_core"] = total / static_cast<double>(state.iterations()) * 100;
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
}
BENCHMARK(BM_CpuWhileStopped500Songs)->Unit(benchmark::kSecond)->Iterations(3);

} // namespace
