// Time from process start to the first painted window: the application over an
// empty library beside a plain Qt Widgets window on the same machine (and their
// ratio), and the application over a playlist of 500 songs. Each run starts the
// probe program afresh with a home of its own, on the offscreen platform unless
// QT_QPA_PLATFORM names another; the probe prints the monotonic clock at the end
// of its first paint.
#include "support/OrvoModelBench.hpp"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

long long monotonicNanoseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

/// Seconds from starting the probe to the end of its first paint; none when it failed.
std::optional<double> firstPaintSeconds(const std::string& kind, const std::optional<fs::path>& library) {
    const fs::path home = fs::temp_directory_path() / ("cadenzio-startup-bench-" + std::to_string(::getpid()));
    fs::create_directories(home / "run");
    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable) variables.emplace_back(*variable);
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
        variables.push_back(std::string(name) + "=" + (home / name).string());
    variables.push_back("XDG_RUNTIME_DIR=" + (home / "run").string());
    if (!std::getenv("QT_QPA_PLATFORM")) variables.emplace_back("QT_QPA_PLATFORM=offscreen");
    variables.push_back("CADENZIO_ORVO_LIBRARY=" + (library ? *library : home / "empty-library").string());
    std::vector<char*> environment;
    for (std::string& variable : variables) environment.push_back(variable.data());
    environment.push_back(nullptr);

    int pipe[2];
    if (::pipe(pipe) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe[0]);
    std::string program = CADENZIO_ORVO_FIRST_PAINT_PROBE;
    std::string argument = kind;
    char* const arguments[] = {program.data(), argument.data(), nullptr};

    const long long started = monotonicNanoseconds();
    pid_t child = -1;
    const int spawned = ::posix_spawn(&child, program.c_str(), &actions, nullptr, arguments, environment.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    std::string printed;
    char buffer[64];
    for (ssize_t count; spawned == 0 && (count = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        printed.append(buffer, static_cast<std::size_t>(count));
    ::close(pipe[0]);
    int status = 0;
    if (spawned == 0) ::waitpid(child, &status, 0);
    fs::remove_all(home);
    if (spawned != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || printed.empty()) return std::nullopt;
    return static_cast<double>(std::stoll(printed) - started) / 1e9;
}

void BM_FirstPaintEmptyLibraryBesidePlainQt(benchmark::State& state) {
    double orvoTotal = 0, plainTotal = 0;
    for (auto _ : state) {
        const std::optional<double> plain = firstPaintSeconds("plain", std::nullopt);
        const std::optional<double> orvo = firstPaintSeconds("orvo", std::nullopt);
        if (!plain || !orvo) {
            state.SkipWithError("the probe did not paint");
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
BENCHMARK(BM_FirstPaintEmptyLibraryBesidePlainQt)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_FirstPaint500Songs(benchmark::State& state) {
    const cadenzio::bench::BenchLibrary library(500, 180, 2);
    for (auto _ : state) {
        const std::optional<double> orvo = firstPaintSeconds("orvo", library.path());
        if (!orvo) {
            state.SkipWithError("the probe did not paint");
            return;
        }
        state.SetIterationTime(*orvo);
    }
}
BENCHMARK(BM_FirstPaint500Songs)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
