// Adding songs and measuring them, beside two peers on the same files in the same
// run: 50 synthesized five-minute stereo songs, 25 FLAC and 25 MP3. The sides run
// one after the other, each alone on the machine, in an order that turns from
// round to round; the counters are the medians of the rounds.
//  - "model": the application model adds the files to an empty playlist and
//    measures loudness, peak, tags and waveforms, the way the window does it;
//    after the import the player decodes the first song, ready to play, which
//    the model's memory includes ("player_MiB" says how much of it that is).
//    "longest_tick_ms" is the longest heartbeat of the main thread meanwhile.
//  - "pipeline": the same classification, copying and measuring on the same
//    worker threads, without the model and its player.
//  - "peer": cadenzio_loudness_peer, which decodes each file with FFmpeg and
//    measures its integrated loudness and sample peak with libebur128, nothing
//    more, in as many processes as the model has measuring workers, each taking
//    the next file when it is free, as the workers do. Ours does that and more:
//    it also copies each file, reads its tags and draws its waveform. The two
//    must find the same integrated loudness for every file.
//  - "loudgain": loudgain over the files (track gain, no tags), which also finds
//    each file's true peak (four times oversampled) and loudness range, in as
//    many processes; it takes its files as arguments, so each process is dealt
//    an equal share of the FLAC and of the MP3 files.
// Our times run from the offer of the files to the last song measured, as the
// model's process sees them; a peer's from the start of its processes to the end
// of the last ("peer_start_s" is how long its processes take with no file).
// "peer_over_model" and the like are the one's time over the other's. "_CPU_s" is
// a side's CPU time (user and system, over all its processes and threads, ours
// from the child's start to its end): the work it did, whatever else the machine
// runs. The times need an otherwise idle machine: the model's workers run in the
// idle scheduling class and wait for every other program. Memory is each side's
// largest proportional set size (PSS: a page that processes share counts as a
// share of it), read while it runs and summed over a peer's processes. The media
// scan's peak memory is also shown for one file of 1, 5 and 20 minutes: it stays
// flat as the file grows.
//
// The songs are made once, from the demonstration songs with noise, into
// "cadenzio-import-bench-stereo" in the temporary folder, and reused by later runs;
// they are read once before the first round, so that every side finds them in
// the page cache.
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
#include "support/ProportionalMemory.hpp"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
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

fs::path benchFolder() { return fs::temp_directory_path() / "cadenzio-import-bench-stereo"; }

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
    std::vector<std::string> arguments = {
        "-stream_loop", "-1", "-i", source.string(), "-f", "lavfi", "-i",
        "anoisesrc=c=pink:a=0.03:seed=" + std::to_string(noiseSeed) + ":d=" + seconds(length), "-filter_complex",
        // Stereo noise, so that the mix keeps the song's two sides.
        "[1:a]aformat=channel_layouts=stereo[noise];"
        "[0:a][noise]amix=inputs=2:duration=shortest:normalize=0",
        "-t", seconds(length), "-ar", "44100"};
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
    std::printf("%f %f %lld %f\n", elapsed, std::chrono::duration<double, std::milli>(longestTick).count(),
                static_cast<long long>(model.engine().loadedSongMemory().bytes), bench::ownProportionalMiB());
    // What it measured, for the comparison with the peer.
    for (const Song& song : model.document().songs)
        std::printf("%f\t%s\n", *song.measuredLoudnessLUFS, song.title.c_str());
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
            const std::optional<OrvoImportCopy::Copied> copied =
                OrvoImportCopy::copy(file, isVideo, working, 48000).copied;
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
    std::printf("%f 0 0 %f\n", std::chrono::duration<double>(Clock::now() - start).count(),
                bench::ownProportionalMiB());
    return 0;
}

int runScan(const fs::path& file) {
    const auto start = Clock::now();
    const auto result = OrvoMediaScan::scan(file, false);
    if (!result) return 1;
    std::printf("%f\n", std::chrono::duration<double>(Clock::now() - start).count());
    return 0;
}

// The parent ------------------------------------------------------------------------------

/// This benchmark's program, started again for a side of ours.
std::string selfPath() { return fs::read_symlink("/proc/self/exe").string(); }

/// A program started with its output going to a file of its own.
struct StartedChild {
    pid_t pid = -1;
    fs::path output;
};

/// Starts the program (found on PATH) with its standard input from `input`, or
/// from /dev/null when none is given.
StartedChild startChild(const std::vector<std::string>& arguments, int input = -1) {
    static int started = 0;
    StartedChild child;
    child.output = benchFolder() / ("child-" + std::to_string(::getpid()) + "-" + std::to_string(started++) + ".txt");
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (input >= 0)
        posix_spawn_file_actions_adddup2(&actions, input, 0);
    else
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, child.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (posix_spawnp(&child.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) child.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

/// Waits until the child has ended, leaving it to be reaped.
void awaitEnd(const StartedChild& child) {
    siginfo_t info{};
    if (child.pid > 0)
        while (::waitid(P_PID, static_cast<id_t>(child.pid), &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
        }
}

/// Reaps the ended child: what it printed, or none unless it exited with 0; adds
/// the CPU time it used, in seconds, to `cpuSeconds` when given.
std::optional<std::string> reap(const StartedChild& child, double* cpuSeconds = nullptr) {
    if (child.pid < 0) return std::nullopt;
    int status = 0;
    rusage usage{};
    while (::wait4(child.pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    const auto seconds = [](const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6; };
    if (cpuSeconds) *cpuSeconds += seconds(usage.ru_utime) + seconds(usage.ru_stime);
    std::optional<std::string> output = readWholeFile(child.output);
    std::error_code ignored;
    fs::remove(child.output, ignored);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return output;
}

/// Programs run together: the time from the first start to the last end, the
/// largest sum of their PSS, the CPU time they used together, and what each
/// printed (none for one that failed).
struct GroupRun {
    double seconds = 0;
    double pssMiB = 0;
    double cpuSeconds = 0;
    std::vector<std::optional<std::string>> outputs;
};

/// Starts the programs, all with the same standard input, calls `started` once
/// they run (the input may then be fed) and waits for them to end.
GroupRun runGroup(const std::vector<std::vector<std::string>>& commands, int input = -1,
                  const std::function<void()>& started = {}) {
    GroupRun run;
    bench::ProportionalMemoryWatch watch;
    const auto start = Clock::now();
    std::vector<StartedChild> children;
    for (const std::vector<std::string>& command : commands) {
        children.push_back(startChild(command, input));
        if (children.back().pid > 0) watch.add(children.back().pid);
    }
    if (started) started();
    for (const StartedChild& child : children) {
        awaitEnd(child);
        watch.remove(child.pid);
    }
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    run.pssMiB = watch.peakMiB();
    for (const StartedChild& child : children) run.outputs.push_back(reap(child, &run.cpuSeconds));
    return run;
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

/// The integrated loudness a side found, by song title (the file's name without
/// its extension).
using Loudness = std::map<std::string, double>;

/// A side of ours in a child process over a fresh library ("--model" or "--pipeline").
struct OurRun {
    bool ok = false;
    double seconds = 0;       ///< as the child measured it
    double longestTickMs = 0; ///< the model's longest heartbeat
    double playerMiB = 0;     ///< the player's decoded songs
    double pssMiB = 0;
    double cpuSeconds = 0; ///< the whole child's, from its start to its end
    Loudness loudness;     ///< the model's only
};

OurRun runOurs(const std::string& mode, const std::vector<fs::path>& files) {
    const fs::path library = freshLibrary(mode.substr(2) + "-library");
    const GroupRun group = runGroup({withFiles({selfPath(), mode, library.string()}, files)});
    fs::remove_all(library);
    OurRun run;
    if (!group.outputs.front()) return run;
    std::istringstream lines(*group.outputs.front());
    double playerBytes = 0;
    double finalPssMiB = 0;
    if (!(lines >> run.seconds >> run.longestTickMs >> playerBytes >> finalPssMiB)) return run;
    run.playerMiB = playerBytes / kMiB;
    run.cpuSeconds = group.cpuSeconds;
    // The model's last step, the player's decode, may end too close to its exit
    // for a sample to see it: the child reads its own PSS then.
    run.pssMiB = std::max(group.pssMiB, finalPssMiB);
    lines.ignore(1);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t tab = line.find('\t');
        if (tab != std::string::npos) run.loudness[line.substr(tab + 1)] = std::stod(line.substr(0, tab));
    }
    run.ok = true;
    return run;
}

/// A peer's processes: their time, their PSS and, for the loudness peer, what it found.
struct PeerRun {
    bool ok = false;
    double seconds = 0;
    double pssMiB = 0;
    double cpuSeconds = 0;
    Loudness loudness;
};

/// The loudness peer in `processes` processes that share one queue of files: a
/// packet socket on their standard input, one path a message.
PeerRun runLoudnessPeers(const std::vector<fs::path>& files, std::size_t processes) {
    PeerRun run;
    int queue[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, queue) != 0) return run;
    bool sent = true;
    const GroupRun group =
        runGroup(std::vector(processes, std::vector<std::string>{CADENZIO_LOUDNESS_PEER}), queue[0], [&] {
            ::close(queue[0]);
            for (const fs::path& file : files) {
                const std::string path = file.string();
                sent = sent &&
                       ::send(queue[1], path.data(), path.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(path.size());
            }
            ::close(queue[1]);
        });
    run.ok = sent;
    run.seconds = group.seconds;
    run.pssMiB = group.pssMiB;
    run.cpuSeconds = group.cpuSeconds;
    for (const std::optional<std::string>& output : group.outputs) {
        if (!output) {
            run.ok = false;
            continue;
        }
        std::istringstream lines(*output);
        for (std::string line; std::getline(lines, line);) {
            const std::size_t tab = line.find('\t');
            const std::size_t pathTab = line.find('\t', tab + 1);
            if (pathTab != std::string::npos)
                run.loudness[fs::path(line.substr(pathTab + 1)).stem().string()] = std::stod(line.substr(0, tab));
        }
    }
    return run;
}

/// loudgain in `processes` processes, each given an equal share of the files of
/// each kind: the files in order of their extension, dealt out in turn.
PeerRun runLoudgains(std::vector<fs::path> files, std::size_t processes) {
    std::stable_sort(files.begin(), files.end(),
                     [](const fs::path& a, const fs::path& b) { return a.extension() < b.extension(); });
    std::vector<std::vector<std::string>> commands(std::min(processes, files.size()),
                                                   std::vector<std::string>{"loudgain", "-q", "-O"});
    for (std::size_t i = 0; i < files.size(); ++i) commands[i % commands.size()].push_back(files[i].string());
    const GroupRun group = runGroup(commands);
    PeerRun run;
    run.ok = std::all_of(group.outputs.begin(), group.outputs.end(), [](const auto& output) { return output; });
    run.seconds = group.seconds;
    run.pssMiB = group.pssMiB;
    run.cpuSeconds = group.cpuSeconds;
    return run;
}

/// Reads every file through once, so that each side finds them in the page cache.
void readThrough(const std::vector<fs::path>& files) {
    std::vector<char> block(1 << 20);
    for (const fs::path& file : files)
        for (std::ifstream in(file, std::ios::binary);
             in.read(block.data(), static_cast<std::streamsize>(block.size()));) {
        }
}

/// The song on which the model's loudness and the peer's differ most, and by how
/// much in LU; infinitely much for a song that one of them did not measure.
struct LoudnessDifference {
    std::string song;
    double lu = 0;
};

LoudnessDifference largestDifference(const Loudness& ours, const Loudness& peer, const std::vector<fs::path>& files) {
    LoudnessDifference largest;
    for (const fs::path& file : files) {
        const std::string song = file.stem().string();
        const auto mine = ours.find(song);
        const auto theirs = peer.find(song);
        const double lu =
            mine == ours.end() || theirs == peer.end() ? HUGE_VAL : std::abs(mine->second - theirs->second);
        if (lu >= largest.lu) largest = {song, lu};
    }
    return largest;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

constexpr int kRounds = 3;
/// The most the two sides' integrated loudness may differ, in LU.
constexpr double kLoudnessTolerance = 0.01;

void BM_ImportAndAnalysisBesidePeers(benchmark::State& state) {
    const std::vector<fs::path> files = benchSongs();
    const std::size_t workers = analysisWorkers();
    readThrough(files);
    for (auto _ : state) {
        std::map<std::string, std::vector<double>> figures;
        double longestTickMs = 0;
        double largestLoudnessDifference = 0;
        std::string failure;
        Loudness modelLoudness;
        Loudness peerLoudness;
        const std::vector<std::function<bool()>> sides = {
            [&] {
                const OurRun model = runOurs("--model", files);
                figures["model_s"].push_back(model.seconds);
                figures["model_PSS_MiB"].push_back(model.pssMiB);
                figures["model_CPU_s"].push_back(model.cpuSeconds);
                figures["player_MiB"].push_back(model.playerMiB);
                longestTickMs = std::max(longestTickMs, model.longestTickMs);
                modelLoudness = model.loudness;
                return model.ok;
            },
            [&] {
                const OurRun pipeline = runOurs("--pipeline", files);
                figures["pipeline_s"].push_back(pipeline.seconds);
                figures["pipeline_PSS_MiB"].push_back(pipeline.pssMiB);
                figures["pipeline_CPU_s"].push_back(pipeline.cpuSeconds);
                return pipeline.ok;
            },
            [&] {
                const PeerRun peer = runLoudnessPeers(files, workers);
                figures["peer_s"].push_back(peer.seconds);
                figures["peer_PSS_MiB"].push_back(peer.pssMiB);
                figures["peer_CPU_s"].push_back(peer.cpuSeconds);
                peerLoudness = peer.loudness;
                const PeerRun idle = runLoudnessPeers({}, workers);
                figures["peer_start_s"].push_back(idle.seconds);
                return peer.ok && idle.ok;
            },
            [&] {
                const PeerRun loudgain = runLoudgains(files, workers);
                figures["loudgain_s"].push_back(loudgain.seconds);
                figures["loudgain_PSS_MiB"].push_back(loudgain.pssMiB);
                figures["loudgain_CPU_s"].push_back(loudgain.cpuSeconds);
                return loudgain.ok;
            },
        };
        for (int round = 0; round < kRounds; ++round) {
            for (std::size_t i = 0; i < sides.size(); ++i)
                if (!sides[(i + static_cast<std::size_t>(round)) % sides.size()]()) {
                    state.SkipWithError("a side failed (are loudgain and the loudness peer there?)");
                    return;
                }
            const LoudnessDifference difference = largestDifference(modelLoudness, peerLoudness, files);
            if (difference.lu > kLoudnessTolerance) {
                const std::string reason = "the model and the peer measured \"" + difference.song + "\" " +
                                           std::to_string(difference.lu) + " LU apart";
                state.SkipWithError(reason.c_str());
                return;
            }
            largestLoudnessDifference = std::max(largestLoudnessDifference, difference.lu);
        }
        for (const auto& [name, values] : figures) state.counters[name] = median(values);
        state.SetIterationTime(median(figures["model_s"]));
        state.counters["peer_over_model"] = median(figures["peer_s"]) / median(figures["model_s"]);
        state.counters["peer_over_pipeline"] = median(figures["peer_s"]) / median(figures["pipeline_s"]);
        state.counters["loudgain_over_model"] = median(figures["loudgain_s"]) / median(figures["model_s"]);
        state.counters["longest_tick_ms"] = longestTickMs;
        state.counters["loudness_difference_LU"] = largestLoudnessDifference;
    }
    state.counters["songs"] = kSongs;
    state.counters["peer_processes"] = static_cast<double>(workers);
}
BENCHMARK(BM_ImportAndAnalysisBesidePeers)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_MediaScanMemoryByLength(benchmark::State& state) {
    const auto minutes = static_cast<int>(state.range(0));
    const fs::path file =
        makeSong(benchFolder() / ("scan-" + std::to_string(minutes) + "min.flac"), 3, minutes * 60, 1000 + minutes);
    for (auto _ : state) {
        // Started through the launcher, which reads the peak memory of the scan's
        // program alone (a child of the benchmark would carry the benchmark's own
        // high-water mark with it).
        const fs::path figure = benchFolder() / ("scan-peak-" + std::to_string(::getpid()));
        const StartedChild scan =
            startChild({CADENZIO_PEAK_MEMORY_LAUNCHER, figure.string(), selfPath(), "--scan", file.string()});
        awaitEnd(scan);
        const std::optional<std::string> seconds = reap(scan);
        const std::optional<std::string> peak = readWholeFile(figure);
        std::error_code ignored;
        fs::remove(figure, ignored);
        if (!seconds || !peak) {
            state.SkipWithError("the scan failed");
            return;
        }
        state.SetIterationTime(std::stod(*seconds));
        state.counters["peak_MiB"] = std::stod(*peak) / 1024; // in KiB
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
