// From a cue to sound, for a five-minute MP3 that is not decoded yet, with the
// machine idle and while the application model measures 50 five-minute songs
// (25 FLAC, 25 MP3) on every core. Each measurement starts a model of its own over
// a fresh library whose playlist holds three such MP3s, measured already: the
// first is current, the second preloaded, the third is cued. Both cases add the
// same 50 songs to the playlist and differ only in when the cue comes:
//  - "analysing": once every measuring worker runs (each of the threads at the
//    background priority ran for at least half of the last 100 ms);
//  - "idle": once the songs are measured and the process has gone quiet.
// "Sound" is the engine playing the cued song past its first frame; with no sound
// card the heartbeat moves the transport. The two cases alternate, several rounds
// each, in turns; the counters are the medians and "ratio" is the analysing
// median over the idle one. The goal is a ratio of at most 1.2: a run that misses
// it, or cannot measure, is reported as failed and the program exits with 1.
//
// The songs are made once with ffmpeg into "cadenzio-cue-bench" in the
// temporary folder and reused by later runs.
#include "support/OrvoModelBench.hpp"

#include "app/model/OrvoWaveformCache.hpp"
#include "app/model/OrvoWorkPool.hpp"
#include "audio/engine/threading/ManualMainQueue.hpp"
#include "audio/support/MediaFixtures.hpp"
#include "core/library/OrvoLibrary.hpp"
#include "core/showfiles/ShowBundleIO.hpp"

#include <benchmark/benchmark.h>

#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace cadenzio;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kAnalysedSongs = 50;
constexpr int kSongSeconds = 300;
constexpr int kRounds = 7;
constexpr double kGoalRatio = 1.2;
/// A song decoded for the player: stereo float at 48 kHz.
constexpr std::int64_t kSongBytes = std::int64_t{kSongSeconds} * 48000 * 2 * 4;

/// Set when a measurement failed or missed the goal: the program then exits with 1.
bool runFailed = false;

void fail(benchmark::State& state, const std::string& reason) {
    runFailed = true;
    state.SkipWithError(reason.c_str());
}

fs::path benchFolder() { return fs::temp_directory_path() / "cadenzio-cue-bench"; }

/// A tone over pink noise of its own seed, so that no two songs are alike.
fs::path makeSong(const std::string& name, int seed) {
    const fs::path file = benchFolder() / "songs" / name;
    if (fs::exists(file)) return file;
    fs::create_directories(file.parent_path());
    std::vector<std::string> arguments = {
        "-f",
        "lavfi",
        "-i",
        "sine=frequency=" + std::to_string(110 + 20 * seed) + ":duration=" + std::to_string(kSongSeconds),
        "-f",
        "lavfi",
        "-i",
        "anoisesrc=c=pink:a=0.05:seed=" + std::to_string(seed) + ":d=" + std::to_string(kSongSeconds),
        "-filter_complex",
        "[0:a][1:a]amix=inputs=2:normalize=0",
        "-ac",
        "2",
        "-ar",
        "44100"};
    test::encodeSong(std::move(arguments), file);
    return file;
}

/// A fresh library whose playlist holds the three cue songs, measured already,
/// so that nothing but the added songs is measured in the background.
fs::path freshLibrary(const std::vector<fs::path>& cueSongs) {
    const fs::path library = benchFolder() / "library";
    fs::remove_all(library);
    const fs::path folder = ShowBundleIO::defaultBundleURL(OrvoLibrary::bundleName, library);
    const fs::path media = ShowBundleIO::mediaDirectory(folder);
    fs::create_directories(media);
    ShowDocument document = OrvoLibrary::newDocument("Playlist");
    std::vector<std::pair<std::string, OrvoWaveform>> waveforms;
    for (const fs::path& song : cueSongs) {
        fs::copy_file(song, media / song.filename());
        OrvoLibrary::addSong(document, song.stem().string(), song.filename().string(), 2, kSongSeconds,
                             std::vector<SongTag>{});
        waveforms.emplace_back(song.filename().string(), OrvoWaveform{std::vector<float>(OrvoWaveform::points, 0.25f),
                                                                      std::vector<float>(OrvoWaveform::points, 0.25f)});
    }
    for (Song& song : document.songs) {
        song.measuredLoudnessLUFS = -15;
        song.measuredPeakDBFS = -3;
    }
    ShowBundleIO::save(document, folder);
    OrvoWaveformCache::write(folder, {waveforms.begin(), waveforms.end()});
    return library;
}

/// Heartbeats, a millisecond apart, until the condition holds; false after the limit.
bool tickUntil(OrvoModel& model, const std::function<bool()>& done, std::chrono::seconds limit) {
    const auto deadline = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        model.tick();
    }
    return true;
}

/// The time on a core, in seconds, of each thread of this process that runs at the
/// priority of importing and measuring: the idle scheduling class, or nice 19
/// where the system refuses it.
std::map<pid_t, double> backgroundThreadTimes() {
    std::map<pid_t, double> times;
    for (const fs::directory_entry& task : fs::directory_iterator("/proc/self/task")) {
        const pid_t thread = std::stoi(task.path().filename().string());
        errno = 0;
        const int nice = ::getpriority(PRIO_PROCESS, static_cast<id_t>(thread));
        if (::sched_getscheduler(thread) != SCHED_IDLE && !(errno == 0 && nice == 19)) continue;
        std::ifstream schedstat(task.path() / "schedstat");
        double nanoseconds = 0;
        if (schedstat >> nanoseconds) times[thread] = nanoseconds / 1e9;
    }
    return times;
}

double processCPUSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

/// The CPU this process used, a window at a time: `sample()` is true once per
/// window, when the figures of the window just ended are ready.
class CPUWindow {
public:
    explicit CPUWindow(std::chrono::milliseconds length) : length_(length) {}

    bool sample() {
        const auto now = Clock::now();
        if (now - start_ < length_) return false;
        const double seconds = std::chrono::duration<double>(now - start_).count();
        const std::map<pid_t, double> background = backgroundThreadTimes();
        const double process = processCPUSeconds();
        busyBackgroundThreads_ = 0;
        backgroundCores_ = 0;
        for (const auto& [thread, time] : background) {
            const auto before = background_.find(thread);
            const double used = time - (before == background_.end() ? 0 : before->second);
            backgroundCores_ += used / seconds;
            if (used >= seconds / 2) ++busyBackgroundThreads_;
        }
        processCores_ = (process - process_) / seconds;
        background_ = background;
        process_ = process;
        start_ = now;
        return true;
    }
    /// The background threads that ran for at least half of the window.
    std::size_t busyBackgroundThreads() const { return busyBackgroundThreads_; }
    /// The cores the background threads used together.
    double backgroundCores() const { return backgroundCores_; }
    /// The cores the whole process used.
    double processCores() const { return processCores_; }

private:
    std::chrono::milliseconds length_;
    Clock::time_point start_ = Clock::now();
    std::map<pid_t, double> background_ = backgroundThreadTimes();
    double process_ = processCPUSeconds();
    std::size_t busyBackgroundThreads_ = 0;
    double backgroundCores_ = 0;
    double processCores_ = 0;
};

/// One cue's figures: the seconds from the cue to sound, and the cores the
/// background threads used in the window before the cue.
struct Cue {
    double seconds = 0;
    double backgroundCores = 0;
};

/// Adds the songs to the playlist of a new model over a fresh library, waits
/// until every measuring worker runs (`whileAnalysing`) or until the songs are
/// measured and the process is quiet, then cues the third song: its figures, or
/// none with the reason when something did not happen or the analysis was over
/// before the song sounded.
std::optional<Cue> cueToSound(const std::vector<fs::path>& cueSongs, const std::vector<fs::path>& analysed,
                              bool whileAnalysing, std::size_t workers, std::string& failure) {
    const fs::path library = freshLibrary(cueSongs);
    testing::FakeDeviceSystem devices; // no card: the heartbeat moves the transport
    std::optional<Cue> cue;
    {
        OrvoModel model(bench::benchModelPorts(library, devices));
        const auto ready = [&] {
            return model.snapshot().currentSongID && model.engine().loadedSongMemory().bytes > 3 * kSongBytes / 2 &&
                   !model.engine().hasPendingSubmissions();
        };
        if (!tickUntil(model, ready, std::chrono::seconds(120))) {
            failure = "the first song was not loaded and the second preloaded";
            return std::nullopt;
        }
        model.importFiles(analysed);
        const auto added = [&] {
            return !model.importProgress() && model.document().songs.size() == cueSongs.size() + analysed.size();
        };
        if (!tickUntil(model, added, std::chrono::seconds(600))) {
            failure = "the songs were not added";
            return std::nullopt;
        }
        CPUWindow window(std::chrono::milliseconds(100));
        std::size_t mostBusy = 0;
        const auto analysisRuns = [&] {
            if (model.loudnessPending() == 0) return true;
            if (!window.sample()) return false;
            mostBusy = std::max(mostBusy, window.busyBackgroundThreads());
            return window.busyBackgroundThreads() >= workers && ready();
        };
        const auto measuredAndQuiet = [&] {
            return window.sample() && model.loudnessPending() == 0 && !model.isReadingTags() && ready() &&
                   window.processCores() < 0.1;
        };
        if (!tickUntil(model, whileAnalysing ? std::function<bool()>(analysisRuns) : measuredAndQuiet,
                       std::chrono::seconds(600)) ||
            (whileAnalysing && model.loudnessPending() == 0)) {
            failure = whileAnalysing ? "the analysis never ran on every worker, on " + std::to_string(mostBusy) +
                                           " of " + std::to_string(workers) + " at most (is the machine busy?)"
                                     : "the process did not go quiet after the analysis";
            return std::nullopt;
        }
        const Uuid cued = OrvoLibrary::playlist(model.document())->items[2].songID;
        const auto start = Clock::now();
        model.requestJump(2, true);
        const auto sounds = [&] {
            const TransportSnapshot& now = model.snapshot();
            return now.currentSongID == cued && now.state == TransportState::playing && now.samplePosition > 0;
        };
        if (tickUntil(model, sounds, std::chrono::seconds(60)))
            cue = Cue{std::chrono::duration<double>(Clock::now() - start).count(), window.backgroundCores()};
        else
            failure = "the cued song did not sound";
        if (cue && whileAnalysing && model.loudnessPending() == 0) {
            failure = "the analysis ended before the cued song sounded";
            cue.reset();
        }
    }
    fs::remove_all(library);
    return cue;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

/// How many songs the model measures at once.
std::size_t analysisWorkers() {
    ManualMainQueue queue;
    return OrvoWorkPool(queue, BackgroundQueue::Priority::background).threadCount();
}

void BM_CueToSoundDuringAnalysis(benchmark::State& state) {
    std::vector<fs::path> cueSongs;
    for (int i = 0; i < 3; ++i) cueSongs.push_back(makeSong("Cue " + std::to_string(i + 1) + ".mp3", 100 + i));
    std::vector<fs::path> analysed;
    for (int i = 0; i < kAnalysedSongs; ++i)
        analysed.push_back(makeSong("Song " + std::to_string(i + 1) + (i % 2 == 0 ? ".flac" : ".mp3"), i + 1));
    const std::size_t workers = analysisWorkers();

    for (auto _ : state) {
        std::vector<double> idle;
        std::vector<double> busy;
        std::vector<double> busyCores;
        for (int round = 0; round < kRounds; ++round) {
            // The case that goes first takes turns.
            for (const bool whileAnalysing : {round % 2 == 1, round % 2 == 0}) {
                std::string failure;
                const std::optional<Cue> cue = cueToSound(cueSongs, analysed, whileAnalysing, workers, failure);
                if (!cue) {
                    fail(state, failure);
                    return;
                }
                (whileAnalysing ? busy : idle).push_back(cue->seconds);
                if (whileAnalysing) busyCores.push_back(cue->backgroundCores);
            }
        }
        const double ratio = median(busy) / median(idle);
        state.SetIterationTime(median(busy));
        state.counters["idle_ms"] = 1000 * median(idle);
        state.counters["analysing_ms"] = 1000 * median(busy);
        state.counters["ratio"] = ratio;
        state.counters["worst_analysing_ms"] = 1000 * *std::max_element(busy.begin(), busy.end());
        state.counters["analysis_cores_at_cue"] = median(busyCores);
        if (ratio > kGoalRatio) {
            char reason[160];
            std::snprintf(reason, sizeof reason, "goal missed: %.0f ms analysing, %.0f ms idle, ratio %.2f > %.1f",
                          1000 * median(busy), 1000 * median(idle), ratio, kGoalRatio);
            fail(state, reason);
        }
    }
    state.counters["songs_analysed"] = kAnalysedSongs;
    state.counters["workers"] = static_cast<double>(workers);
}
BENCHMARK(BM_CueToSoundDuringAnalysis)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return runFailed ? 1 : 0;
}
