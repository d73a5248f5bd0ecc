// How long the heartbeat's thread stands still while a playlist file is opened
// whose working folder is still current but lost its audio: 500 MB in ten songs,
// which the opening takes back from the file. The model runs on fake devices;
// the benchmark is its event loop, running the heartbeat and the turns the model
// asks for one at a time until the file is open, and reports the longest of
// them ("longest_step_ms") beside the whole opening (the benchmark's time).
// The heartbeat comes every 50 ms: a step longer than that holds it up.
#include "audio/support/WavFile.hpp"
#include "core/library/OrvoLibrary.hpp"
#include "core/showfiles/ShowBundleIO.hpp"
#include "core/showfiles/ShowPackage.hpp"
#include "support/OrvoModelBench.hpp"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace cadenzio;
using Clock = std::chrono::steady_clock;

constexpr int kSongs = 10;
/// 50 MB of 32-bit float stereo at 48 kHz.
constexpr double kSongSeconds = 50e6 / (48000.0 * 2 * 4);

/// Turns of the event loop that the model asks for, run when the benchmark says.
class LoopScheduler final : public OrvoScheduler {
public:
    void repeatEvery(double, std::function<void()>) override {}
    void after(double, std::function<void()>) override {}
    void soon(std::function<void()> task) override { turns.push_back(std::move(task)); }

    std::deque<std::function<void()>> turns;
};

/// A library, and a playlist file of ten 50 MB songs whose working folder in the
/// library is current; removed afterwards.
class LostAudio {
public:
    LostAudio() : root_(fs::temp_directory_path() / ("cadenzio-opening-bench-" + std::to_string(::getpid()))) {
        const fs::path made = root_ / "made.cadenzio";
        ShowDocument document = OrvoLibrary::newDocument("Playlist");
        for (int i = 0; i < kSongs; ++i) {
            const std::string name = "song-" + std::to_string(i) + ".wav";
            testing::writeFloatWav(ShowBundleIO::mediaDirectory(made) / name, 48000, 2,
                                   testing::constantSamples(kSongSeconds, 48000, 2, 0.1f + 0.05f * i));
            OrvoLibrary::addSong(document, "Song " + std::to_string(i), name, 2, kSongSeconds,
                                 std::vector<SongTag>{});
        }
        ShowBundleIO::save(document, made);
        file_ = root_ / "Tour.cadenzioorvo";
        ShowPackage::pack(made, file_, ShowPackage::Kind::orvoPlaylist);
        fs::remove_all(made);
        working_ = OrvoModel::prepareWorkingFolder(file_, library() / "Open").folder;
    }
    ~LostAudio() { fs::remove_all(root_); }

    fs::path library() const { return root_ / "library"; }
    const fs::path& file() const { return file_; }
    void loseTheAudio() const {
        for (const fs::directory_entry& entry : fs::directory_iterator(ShowBundleIO::mediaDirectory(working_)))
            fs::remove(entry.path());
    }

private:
    fs::path root_, file_, working_;
};

void BM_OpenAFileWhoseFolderLostItsAudio(benchmark::State& state) {
    const LostAudio setting;
    testing::FakeDeviceSystem devices;
    double longest = 0;
    for (auto _ : state) {
        setting.loseTheAudio();
        auto scheduler = std::make_shared<LoopScheduler>();
        OrvoModelPorts ports = bench::benchModelPorts(setting.library(), devices);
        ports.scheduler = scheduler;
        OrvoModel model(std::move(ports));
        const auto opening = Clock::now();

        const auto step = [&](const std::function<void()>& run) {
            const auto start = Clock::now();
            run();
            longest = std::max(longest, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        };
        step([&] { model.openPlaylist(setting.file()); });
        while (model.playlistFileURL() != setting.file()) {
            step([&] { model.tick(); });
            while (!scheduler->turns.empty()) {
                const std::function<void()> turn = std::move(scheduler->turns.front());
                scheduler->turns.pop_front();
                step(turn);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - opening).count());
    }
    state.counters["longest_step_ms"] = longest;
}
BENCHMARK(BM_OpenAFileWhoseFolderLostItsAudio)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
