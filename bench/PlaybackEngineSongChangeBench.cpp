// Changes of song with a real render thread: the engine plays into a dummy JACK
// server of its own (48 kHz, 256-frame periods of 5.33 ms, no real-time priority).
//
// BM_RenderAcrossJump: a jump from a playing song to a short one, from a song of
// 60 minutes (1.4 GB of decoded samples let go at the jump) and, for comparison,
// from a short song. The time is the longest render of the cycles from the jump
// to two seconds after it, which must stay within "period_ms"; "dropouts" counts
// the periods the device missed meanwhile. Over the same two seconds:
// "heartbeat_ms" is the longest tick of the main thread (the window's
// heartbeat), and "addressSpaceWait_ms" the longest time another thread of the
// process took to map and unmap 256 KiB, as an allocator growing its heap does.
//
// BM_CommandToFirstSound: a short song plays and the operator starts a song of 5
// or 60 minutes that nothing has prepared yet (a WAV or MP3 file at 48 kHz): the
// time from the command to the first buffer of the new song, decode included.
//
// BM_CommandToFirstSoundUnderLoad: the same for a WAV of 60 minutes, on the idle
// machine and with every core kept busy by other work at normal priority
// ("busy"): the song either nothing has prepared (a cue two rows down) or the
// next song, whose preparation began with the song that plays ("next": the
// operator goes on to it at once).
#include "audio/engine/PlaybackEngine.hpp"
#include "audio/engine/threading/ManualMainQueue.hpp"
#include "audio/support/CountingDeviceSystem.hpp"
#include "audio/support/JackTestServer.hpp"
#include "audio/support/TestJackSystem.hpp"
#include "core/showfiles/ShowBundleIO.hpp"
#include "support/ChildProcess.hpp"

#include <benchmark/benchmark.h>

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace cadenzio;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int periodFrames = 256;

double milliseconds(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

/// A song whose one stereo track has no file: in a show that uses placeholder
/// audio it plays a tone as long as the song.
Song toneSong(const std::string& title, double seconds) {
    Song song;
    song.id = Uuid::random();
    song.title = title;
    song.durationSeconds = seconds;
    song.tracks.emplace_back(Uuid::random(), "Guide", TrackKind::audioStereo, std::nullopt, OutputRouting{},
                             TrackMixState{}, std::nullopt);
    return song;
}

Song fileSong(const std::string& title, double seconds, const std::string& file) {
    Song song = toneSong(title, seconds);
    song.tracks.front().mediaRelativePath = file;
    return song;
}

struct JackRig {
    JackRig() : counting(jack), engine(queue, counting, PlaybackEngine::noMIDIOutput, {}) {
        engine.configureAudioBuffer(periodFrames);
    }

    /// Loads the songs (their files in `show`'s media folder, or placeholder tones
    /// without one) and starts the audio on `server`, stopped on the first song.
    void start(const testing::PrivateJackServer& server, const std::vector<Song>& songs,
               const std::optional<std::filesystem::path>& show = std::nullopt) {
        ShowDocument document;
        document.manifest.sampleRate = 48000;
        document.manifest.usesRehearsalPlaceholderAudio = !show;
        document.songs = songs;
        Playlist playlist;
        playlist.id = Uuid::random();
        for (const Song& song : songs) playlist.items.push_back({Uuid::random(), song.id, std::nullopt, false});
        document.playlists.push_back(playlist);
        engine.load(document, show, std::nullopt, std::nullopt);
        ::setenv("JACK_DEFAULT_SERVER", server.name().c_str(), 1);
        engine.selectOutputDevice("jack:" + server.name());
        engine.startAudio();
    }

    /// One tick of the application: what the engine handed to the main thread.
    Clock::duration tick() {
        const auto start = Clock::now();
        engine.serviceTransport(2400);
        queue.runPending();
        return Clock::now() - start;
    }

    /// Ticks every 50 ms until the condition holds; the longest tick, or none
    /// when the time ran out.
    std::optional<Clock::duration> tickUntil(const std::function<bool()>& done, Clock::duration limit) {
        const auto end = Clock::now() + limit;
        Clock::duration longest{};
        while (!done()) {
            if (Clock::now() > end) return std::nullopt;
            longest = std::max(longest, tick());
            queue.runUntil(done, 50ms);
        }
        return longest;
    }
    Clock::duration tickFor(Clock::duration duration) {
        const auto end = Clock::now() + duration;
        return *tickUntil([&] { return Clock::now() >= end; }, duration + 1s);
    }

    testing::TestJackSystem jack;
    testing::CountingDeviceSystem counting;
    ManualMainQueue queue;
    PlaybackEngine engine;
};

/// A thread that maps, touches and unmaps 256 KiB every half millisecond, as an
/// allocator growing and trimming its heap does, and keeps its longest round.
class AddressSpaceProbe {
public:
    AddressSpaceProbe()
        : thread_([this] {
              constexpr std::size_t bytes = 256 * 1024;
              while (running_.load()) {
                  const auto start = Clock::now();
                  void* block = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
                  if (block != MAP_FAILED) {
                      static_cast<volatile char*>(block)[0] = 1;
                      ::munmap(block, bytes);
                  }
                  const auto took = Clock::now() - start;
                  if (took > longest_.load()) longest_ = took;
                  std::this_thread::sleep_for(500us);
              }
          }) {}
    ~AddressSpaceProbe() {
        running_ = false;
        thread_.join();
    }
    Clock::duration longest() const { return longest_.load(); }

private:
    std::atomic<bool> running_{true};
    std::atomic<Clock::duration> longest_{};
    std::thread thread_;
};

/// Plays song 0 for a second, jumps to song 1 (short) and follows the render
/// cycles for two seconds; `fromSeconds` is the length of song 0.
void BM_RenderAcrossJump(benchmark::State& state) {
    const double fromSeconds = static_cast<double>(state.range(0));
    testing::PrivateJackServer server("cadenzio-bench-" + std::to_string(::getpid()), periodFrames);
    if (!server.waitUntilAnswering()) {
        state.SkipWithError("the JACK server did not start");
        return;
    }
    double longestRender = 0, longestTick = 0, longestWait = 0;
    std::int64_t dropouts = 0;
    for (auto _ : state) {
        JackRig rig;
        rig.start(server, {toneSong("From", fromSeconds), toneSong("To", 20), toneSong("Spare", 20)});
        rig.engine.submit(TransportCommand::Play{});
        if (!rig.tickUntil([&] { return rig.engine.snapshot().state == TransportState::playing; }, 5s)) {
            state.SkipWithError("playback did not start");
            return;
        }
        rig.tickFor(1s);
        const std::size_t firstCycle = rig.counting.renderCycles.seen();
        const std::int64_t dropoutsBefore = rig.engine.audioEngine().dropoutCount();
        std::optional<Clock::duration> tick;
        Clock::duration wait{};
        {
            const AddressSpaceProbe probe;
            rig.engine.submit(TransportCommand::CueIndex{1});
            const auto jumped = Clock::now();
            tick = rig.tickUntil([&] { return rig.engine.snapshot().playlistIndex == 1; }, 5s);
            if (tick) tick = std::max(*tick, rig.tickFor(2s - (Clock::now() - jumped)));
            wait = probe.longest();
        }
        dropouts += rig.engine.audioEngine().dropoutCount() - dropoutsBefore;
        rig.engine.stopAudio();
        if (!tick) {
            state.SkipWithError("the jump did not happen");
            return;
        }
        const auto cycles = rig.counting.renderCycles.cycles();
        std::uint64_t longest = 0;
        for (std::size_t i = firstCycle; i < cycles.size(); ++i)
            longest = std::max(longest, cycles[i].renderNanoseconds);
        state.SetIterationTime(static_cast<double>(longest) * 1e-9);
        longestRender = std::max(longestRender, static_cast<double>(longest) * 1e-6);
        longestTick = std::max(longestTick, milliseconds(*tick));
        longestWait = std::max(longestWait, milliseconds(wait));
    }
    state.counters["longest_ms"] = longestRender;
    state.counters["period_ms"] = 1000.0 * periodFrames / 48000;
    state.counters["dropouts"] = static_cast<double>(dropouts);
    state.counters["heartbeat_ms"] = longestTick;
    state.counters["addressSpaceWait_ms"] = longestWait;
}
BENCHMARK(BM_RenderAcrossJump)
    ->ArgNames({"fromSeconds"})
    ->Arg(20)
    ->Arg(3600)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

/// A show folder of the benchmark's own, with stereo pink noise at 48 kHz made
/// by ffmpeg once per run and kept for the whole run.
class SongFiles {
public:
    static SongFiles& shared() {
        static SongFiles files;
        return files;
    }
    ~SongFiles() { std::filesystem::remove_all(show_); }
    const std::filesystem::path& show() const { return show_; }

    /// The file's name in the media folder.
    std::string song(std::int64_t minutes, const std::string& extension) {
        const std::string name = "song-" + std::to_string(minutes) + "min." + extension;
        const auto path = ShowBundleIO::mediaDirectory(show_) / name;
        if (std::filesystem::exists(path)) return name;
        std::filesystem::create_directories(path.parent_path());
        testing::ChildProcess ffmpeg({"ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y", "-f", "lavfi",
                                      "-i", "anoisesrc=d=" + std::to_string(minutes * 60) + ":c=pink:r=48000:a=0.3",
                                      "-ac", "2", "-c:a", extension == "mp3" ? "libmp3lame" : "pcm_s16le",
                                      path.string()});
        if (ffmpeg.wait() != 0) throw std::runtime_error("ffmpeg could not make " + name);
        return name;
    }

private:
    SongFiles() = default;
    std::filesystem::path show_ =
        std::filesystem::temp_directory_path() / ("cadenzio-bench-songs-" + std::to_string(::getpid()));
};

/// Submits the command and ticks until the first buffer of the item has played; the
/// seconds it took, or none after two minutes.
std::optional<double> secondsToFirstSound(JackRig& rig, TransportCommand command, std::int64_t item,
                                          Clock::duration limit = 120s) {
    const auto start = Clock::now();
    rig.engine.submit(std::move(command));
    // The first buffer of the new song has played once its clock has moved.
    const auto sounds = [&] {
        const TransportSnapshot snapshot = rig.engine.snapshot();
        return snapshot.playlistIndex == item && snapshot.state == TransportState::playing &&
               snapshot.samplePosition > 0;
    };
    while (!sounds()) {
        if (Clock::now() - start > limit) return std::nullopt;
        rig.tick();
        rig.queue.runUntil(sounds, 1ms);
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

/// Takes the time to the first sound as the iteration's and keeps the slowest; false,
/// with the benchmark skipped, when the song never sounded.
bool timeIteration(benchmark::State& state, std::optional<double> seconds, double& slowest) {
    if (!seconds) {
        state.SkipWithError("the new song never sounded");
        return false;
    }
    state.SetIterationTime(*seconds);
    slowest = std::max(slowest, *seconds);
    return true;
}

/// Threads that keep every core busy with work of their own at normal priority while they live.
class BusyCores {
public:
    BusyCores() {
        for (unsigned i = 0; i < std::max(1u, std::thread::hardware_concurrency()); ++i)
            threads_.emplace_back([this] {
                std::uint64_t spin = 0;
                while (running_.load(std::memory_order_relaxed)) benchmark::DoNotOptimize(spin += 1);
            });
    }
    ~BusyCores() {
        running_ = false;
        for (std::thread& thread : threads_) thread.join();
    }

private:
    std::atomic<bool> running_{true};
    std::vector<std::thread> threads_;
};

void BM_CommandToFirstSound(benchmark::State& state, const std::string& extension) {
    const std::int64_t minutes = state.range(0);
    testing::PrivateJackServer server("cadenzio-bench-" + std::to_string(::getpid()), periodFrames);
    if (!server.waitUntilAnswering()) {
        state.SkipWithError("the JACK server did not start");
        return;
    }
    SongFiles& files = SongFiles::shared();
    const std::string opener = files.song(1, "wav");
    const std::string target = files.song(minutes, extension);
    double slowest = 0;
    for (auto _ : state) {
        JackRig rig;
        // The song after the opener is preloaded at once; the one after it is not.
        rig.start(server,
                  {fileSong("Opener", 60, opener), fileSong("Next", 60, opener),
                   fileSong("Long", static_cast<double>(minutes * 60), target)},
                  files.show());
        rig.engine.submit(TransportCommand::Play{});
        if (!rig.tickUntil([&] { return rig.engine.snapshot().state == TransportState::playing; }, 5s)) {
            state.SkipWithError("playback did not start");
            return;
        }
        rig.tickFor(500ms);
        if (!timeIteration(state, secondsToFirstSound(rig, TransportCommand::CueIndex{2}, 2), slowest)) return;
        rig.engine.stopAudio();
    }
    state.counters["slowest_s"] = slowest;
}
BENCHMARK_CAPTURE(BM_CommandToFirstSound, wav, std::string("wav"))
    ->ArgNames({"minutes"})
    ->Arg(5)
    ->Arg(60)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_CommandToFirstSound, mp3, std::string("mp3"))
    ->ArgNames({"minutes"})
    ->Arg(5)
    ->Arg(60)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_CommandToFirstSoundUnderLoad(benchmark::State& state) {
    const bool busy = state.range(0) != 0;
    const bool next = state.range(1) != 0;
    testing::PrivateJackServer server("cadenzio-bench-" + std::to_string(::getpid()), periodFrames);
    if (!server.waitUntilAnswering()) {
        state.SkipWithError("the JACK server did not start");
        return;
    }
    SongFiles& files = SongFiles::shared();
    const std::string opener = files.song(1, "wav");
    const std::string hour = files.song(60, "wav");
    double slowest = 0;
    for (auto _ : state) {
        std::optional<BusyCores> load;
        if (busy) load.emplace();
        JackRig rig;
        std::vector<Song> songs = {fileSong("Opener", 60, opener), fileSong("Hour", 3600, hour)};
        // Without a song between them the hour is the next song, prepared from the start.
        if (!next) songs.insert(songs.begin() + 1, fileSong("Between", 60, opener));
        rig.start(server, songs, files.show());
        rig.engine.submit(TransportCommand::Play{});
        if (!rig.tickUntil([&] { return rig.engine.snapshot().state == TransportState::playing; }, 5min)) {
            state.SkipWithError("playback did not start");
            return;
        }
        const std::int64_t item = next ? 1 : 2;
        const TransportCommand command = next ? TransportCommand(TransportCommand::CueNext{})
                                              : TransportCommand(TransportCommand::CueIndex{item});
        if (!timeIteration(state, secondsToFirstSound(rig, command, item, 10min), slowest)) return;
        rig.engine.stopAudio();
    }
    state.counters["slowest_s"] = slowest;
}
BENCHMARK(BM_CommandToFirstSoundUnderLoad)
    ->ArgNames({"busy", "next"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace
