// Adding songs and measuring them, beside loudgain (libebur128 and FFmpeg) on
// the same files in the same run: 50 synthesized five-minute stereo songs, 25
// FLAC and 25 MP3. Each side runs alone in a process of its own, so that each
// has the whole machine and its peak memory (the kernel's high-water mark of the
// process) is its own:
//  - "model": the application model adds the files to an empty playlist and
//    measures loudness, peak, tags and waveforms, the way the window does it;
//    after the import the player decodes the first song, ready to play, which
//    the model's memory includes ("player_MiB" says how much of it that is).
//    "longest_tick_ms" is the longest heartbeat of the main thread meanwhile.
//  - "pipeline": the same classification, copying and measuring on the same
//    worker threads, without the model and its player.
//  - "loudgain": loudgain over the files (track gain, no tags) in as many
//    processes at once as the model has measuring workers, every n-th file each;
//    its time is until the last one ends, its memory all their peaks added up.
// "speedup" is loudgain's time over ours. Every side is started through a small
// launcher that reads the peak memory of that program alone when it ends (a
// child of the benchmark itself would carry the benchmark's own peak with it). The media scan's memory is also shown
// for one file of 1, 5 and 20 minutes: it stays flat as the file grows.
//
// The songs are made once, from the demonstration songs with noise, into
// "cadenzio-import-bench" in the temporary folder, and reused by later runs.
#include "app/model/OrvoImportCopy.hpp"
#include "app/model/OrvoImportItem.hpp"
#include "app/model/OrvoMediaScan.hpp"
#include "app/model/OrvoModel.hpp"
#include "app/model/OrvoWorkPool.hpp"
#include "audio/device/FakeAudioDevice.hpp"
#include "audio/engine/threading/ManualMainQueue.hpp"
#include "audio/support/MediaFixtures.hpp"
#include "audio/synthesis/OrvoDemoSongs.hpp"
#include "core/io/AtomicFile.hpp"
#include "core/tags/AudioTagReader.hpp"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using namespace cadenzio;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kSongs = 50;
constexpr int kSongSeconds = 300;

fs::path benchFolder() { return fs::temp_directory_path() / "cadenzio-import-bench"; }

std::string seconds(int value) { return std::to_string(value); }

/// A song of `length` seconds: a demonstration song looped, with pink noise of
/// its own level so that no two files are alike, as FLAC or MP3.
fs::path makeSong(const fs::path& file, std::size_t demo, int length, int noiseSeed) {
    if (fs::exists(file)) return file;
    const fs::path source = benchFolder() / ("demo-" + std::to_string(demo % OrvoDemoSongs::titles.size()) + ".wav");
    if (!fs::exists(source)) {
        fs::create_directories(benchFolder());
        const fs::path written =
            OrvoDemoSongs::write(benchFolder() / "demo", 44100)[demo % OrvoDemoSongs::titles.size()];
        fs::copy_file(written, source, fs::copy_options::overwrite_existing);
    }
    std::vector<std::string> arguments = {"-stream_loop",
                                          "-1",
                                          "-i",
                                          source.string(),
                                          "-f",
                                          "lavfi",
                                          "-i",
                                          "anoisesrc=c=pink:a=0.03:seed=" + std::to_string(noiseSeed) +
                                              ":d=" + seconds(length),
                                          "-filter_complex",
                                          "[0:a][1:a]amix=inputs=2:duration=shortest:normalize=0",
                                          "-t",
                                          seconds(length),
                                          "-ar",
                                          "44100"};
    test::encodeSong(std::move(arguments), file);
    return file;
}

std::vector<fs::path> benchSongs() {
    std::vector<fs::path> files;
    const fs::path folder = benchFolder() / "songs";
    fs::create_directories(folder);
    for (int i = 0; i < kSongs; ++i) {
        const std::string name = "Song " + std::to_string(i + 1) + (i % 2 == 0 ? ".flac" : ".mp3");
        files.push_back(makeSong(folder / name, static_cast<std::size_t>(i), kSongSeconds, i + 1));
    }
    return files;
}

// The child processes ---------------------------------------------------------------------

/// Answers the import's questions with their first choice (there are none for these files).
class FirstChoice final : public OrvoQuestionPresenter {
public:
    std::optional<std::size_t> present(const OrvoQuestion&) override { return 0; }
};

/// Adds the files to the empty playlist of a new library through the model and
/// waits, heartbeat by heartbeat, until every song is measured.
int runModel(const fs::path& library, const std::vector<fs::path>& files) {
    testing::FakeDeviceSystem devices;
    devices.add("fake:card", 2);
    OrvoModelPorts ports;
    ports.settings = SettingsStore::inMemory();
    ports.environment = OrvoEnvironment{};
    ports.environment.libraryFolder = library;
    ports.environment.isTestHost = true; // the heartbeat is driven below
    ports.devices = &devices;
    ports.makeMIDIOutput = PlaybackEngine::noMIDIOutput;
    ports.questions = std::make_shared<FirstChoice>();
    ports.remotePort = 0;
    ports.advertisesRemote = false;
    OrvoModel model(std::move(ports));

    const auto start = Clock::now();
    Clock::duration longestTick{};
    model.importFiles(files);
    const auto measured = [&] {
        if (model.importProgress() || model.loudnessPending() > 0 || model.isReadingTags()) return false;
        if (model.document().songs.size() != files.size()) return false;
        return std::all_of(model.document().songs.begin(), model.document().songs.end(), [&](const Song& song) {
            return song.measuredLoudnessLUFS && !model.waveform(song).isEmpty();
        });
    };
    while (!measured()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const auto tickStart = Clock::now();
        model.tick();
        longestTick = std::max(longestTick, Clock::now() - tickStart);
    }
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    // Let the player's decode of the first song finish, so that its memory counts.
    while (model.engine().hasPendingSubmissions()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        model.tick();
    }
    std::printf("%f %f %lld\n", elapsed, std::chrono::duration<double, std::milli>(longestTick).count(),
                static_cast<long long>(model.engine().loadedSongMemory().bytes));
    return 0;
}

/// The same work without the model: every file classified, copied and
/// measured on the same worker threads, the tags read.
int runPipeline(const fs::path& library, const std::vector<fs::path>& files) {
    ManualMainQueue mainQueue;
    OrvoWorkPool importWorkers(mainQueue, BackgroundQueue::Priority::background);
    OrvoWorkPool analysisWorkers(mainQueue, BackgroundQueue::Priority::background);
    const fs::path working = library / "Library.cadenzio";
    const auto start = Clock::now();
    std::size_t done = 0;
    std::size_t failed = 0;
    for (const fs::path& file : files) {
        importWorkers.post([&, file]() -> std::function<void()> {
            const OrvoImportItem item = OrvoImportItem::classify(file);
            const bool isVideo = item.kind.value == OrvoImportItem::Kind::Case::video;
            const std::optional<OrvoImportCopy::Copied> copied = OrvoImportCopy::copy(file, isVideo, working).copied;
            return [&, copied] {
                if (!copied) {
                    ++done;
                    ++failed;
                    return;
                }
                const fs::path media = working / "media" / copied->mediaRelativePath;
                analysisWorkers.post([&, media, mono = copied->channelCount == 1]() -> std::function<void()> {
                    const bool measured = OrvoMediaScan::scan(media, mono).has_value();
                    AudioTagReader::read(media);
                    return [&, measured] {
                        ++done;
                        if (!measured) ++failed;
                    };
                });
            };
        });
    }
    if (!mainQueue.runUntil([&] { return done == files.size(); }, std::chrono::minutes(30)) || failed > 0) return 1;
    std::printf("%f 0 0\n", std::chrono::duration<double>(Clock::now() - start).count());
    return 0;
}

int runScan(const fs::path& file) {
    const auto start = Clock::now();
    const auto result = OrvoMediaScan::scan(file, false);
    if (!result) return 1;
    std::printf("%f 0 0\n", std::chrono::duration<double>(Clock::now() - start).count());
    return 0;
}

// The parent ------------------------------------------------------------------------------

struct ChildRun {
    double seconds = 0;       ///< as the child measured it (the wall time for loudgain)
    double longestTickMs = 0; ///< the model's longest heartbeat
    double playerBytes = 0;   ///< the player's decoded songs
    double peakMiB = 0;       ///< the child's peak resident memory
    bool ok = false;
};

/// This benchmark's program, which the launcher starts again for a side of ours.
std::string selfPath() { return fs::read_symlink("/proc/self/exe").string(); }

/// A child started through the peak memory launcher, its output going to a file.
struct StartedChild {
    pid_t pid = -1;
    fs::path output;
    fs::path figure;
    Clock::time_point start;
};

StartedChild startChild(const std::vector<std::string>& arguments) {
    static int started = 0;
    StartedChild child;
    const std::string stem = "child-" + std::to_string(::getpid()) + "-" + std::to_string(started++);
    child.output = benchFolder() / (stem + ".txt");
    child.figure = benchFolder() / (stem + ".peak");
    std::vector<std::string> launched = {CADENZIO_PEAK_MEMORY_LAUNCHER, child.figure.string()};
    launched.insert(launched.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (const std::string& argument : launched) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, child.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    child.start = Clock::now();
    if (posix_spawn(&child.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) child.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

/// Waits for the child; the figures it printed (when it prints them) and the peak
/// memory of the program alone.
ChildRun finishChild(const StartedChild& child, bool readsFigures) {
    ChildRun run;
    if (child.pid < 0) return run;
    int status = 0;
    while (::waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
    }
    run.seconds = std::chrono::duration<double>(Clock::now() - child.start).count();
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    const std::optional<std::string> peak = readWholeFile(child.figure);
    long kibibytes = 0;
    if (!peak || std::sscanf(peak->c_str(), "%ld", &kibibytes) != 1) run.ok = false;
    run.peakMiB = static_cast<double>(kibibytes) / 1024;
    if (readsFigures && run.ok) {
        const std::optional<std::string> text = readWholeFile(child.output);
        double figures[3] = {};
        if (!text || std::sscanf(text->c_str(), "%lf %lf %lf", &figures[0], &figures[1], &figures[2]) != 3)
            run.ok = false;
        run.seconds = figures[0];
        run.longestTickMs = figures[1];
        run.playerBytes = figures[2];
    }
    std::error_code ignored;
    fs::remove(child.output, ignored);
    fs::remove(child.figure, ignored);
    return run;
}

ChildRun runChild(const std::vector<std::string>& arguments, bool readsFigures) {
    return finishChild(startChild(arguments), readsFigures);
}

/// loudgain over the files in as many processes at once as the model measures songs
/// at once, each process given every n-th file: the wall time until the last one
/// ends, and the peak memories of all of them added up.
ChildRun runLoudgains(const std::vector<fs::path>& files, std::size_t processes) {
    std::vector<StartedChild> started;
    for (std::size_t first = 0; first < std::min(processes, files.size()); ++first) {
        std::vector<std::string> arguments = {"loudgain", "-q", "-O"};
        for (std::size_t i = first; i < files.size(); i += processes) arguments.push_back(files[i].string());
        started.push_back(startChild(arguments));
    }
    const auto start = Clock::now();
    ChildRun all;
    all.ok = true;
    for (const StartedChild& child : started) {
        const ChildRun one = finishChild(child, false);
        all.ok = all.ok && one.ok;
        all.peakMiB += one.peakMiB;
    }
    all.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return all;
}

std::vector<std::string> withFiles(std::vector<std::string> arguments, const std::vector<fs::path>& files) {
    for (const fs::path& file : files) arguments.push_back(file.string());
    return arguments;
}

/// A new, empty library folder for one run of ours.
fs::path freshLibrary(const std::string& name) {
    const fs::path library = benchFolder() / name;
    fs::remove_all(library);
    fs::create_directories(library);
    return library;
}

constexpr double kMiB = 1024.0 * 1024.0;

/// How many songs the model measures at once.
std::size_t analysisWorkers() {
    ManualMainQueue queue;
    return OrvoWorkPool(queue, BackgroundQueue::Priority::utility).threadCount();
}

void BM_ImportAndAnalysisBesideLoudgain(benchmark::State& state) {
    const std::vector<fs::path> files = benchSongs();
    const std::size_t workers = analysisWorkers();
    for (auto _ : state) {
        const fs::path library = freshLibrary("model-library");
        const ChildRun model = runChild(withFiles({selfPath(), "--model", library.string()}, files), true);
        fs::remove_all(library);
        const fs::path pipelineLibrary = freshLibrary("pipeline-library");
        const ChildRun pipeline =
            runChild(withFiles({selfPath(), "--pipeline", pipelineLibrary.string()}, files), true);
        fs::remove_all(pipelineLibrary);
        const ChildRun loudgain = runLoudgains(files, workers);
        if (!model.ok || !pipeline.ok || !loudgain.ok) {
            state.SkipWithError("a run failed (is loudgain installed?)");
            return;
        }
        state.SetIterationTime(model.seconds);
        state.counters["model_s"] = model.seconds;
        state.counters["pipeline_s"] = pipeline.seconds;
        state.counters["loudgain_s"] = loudgain.seconds;
        state.counters["speedup_model"] = loudgain.seconds / model.seconds;
        state.counters["speedup_pipeline"] = loudgain.seconds / pipeline.seconds;
        state.counters["model_peak_MiB"] = model.peakMiB;
        state.counters["player_MiB"] = model.playerBytes / kMiB;
        state.counters["pipeline_peak_MiB"] = pipeline.peakMiB;
        state.counters["loudgain_peak_MiB"] = loudgain.peakMiB;
        state.counters["longest_tick_ms"] = model.longestTickMs;
        // What the launcher itself leaves in every peak figure.
        state.counters["launcher_floor_MiB"] = runChild({"true"}, false).peakMiB;
    }
    state.counters["songs"] = kSongs;
    state.counters["loudgain_processes"] = static_cast<double>(workers);
}
BENCHMARK(BM_ImportAndAnalysisBesideLoudgain)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_MediaScanMemoryByLength(benchmark::State& state) {
    const auto minutes = static_cast<int>(state.range(0));
    const fs::path file =
        makeSong(benchFolder() / ("scan-" + std::to_string(minutes) + "min.flac"), 3, minutes * 60, 1000 + minutes);
    for (auto _ : state) {
        const ChildRun scan = runChild({selfPath(), "--scan", file.string()}, true);
        if (!scan.ok) {
            state.SkipWithError("the scan failed");
            return;
        }
        state.SetIterationTime(scan.seconds);
        state.counters["peak_MiB"] = scan.peakMiB;
        // What the decoded song alone would take in memory.
        state.counters["whole_decode_MiB"] = minutes * 60.0 * 44100 * 2 * 4 / kMiB;
    }
}
BENCHMARK(BM_MediaScanMemoryByLength)
    ->Arg(1)
    ->Arg(5)
    ->Arg(20)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (argc >= 3) {
        const std::string mode = argv[1];
        std::vector<fs::path> files(argv + 3, argv + argc);
        if (mode == "--model") return runModel(argv[2], files);
        if (mode == "--pipeline") return runPipeline(argv[2], files);
        if (mode == "--scan") return runScan(argv[2]);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
