// From a cue to sound, for a five-minute MP3 that is not decoded yet, with the
// machine idle and while the application model measures 50 five-minute songs
// (25 FLAC, 25 MP3) it has just added to the playlist on every core. Each
// measurement starts a model of its own over a fresh library whose playlist
// holds three such MP3s, measured already: the first is current, the second
// preloaded, the third is cued. "Sound" is the engine playing the cued song
// past its first frame; with no sound card the heartbeat moves the transport.
// The two cases alternate, several rounds each; the counters are the medians
// and "ratio" is the busy median over the idle one.
//
// The songs are made once with ffmpeg into "cadenzio-cue-bench" in the
// temporary folder and reused by later runs.
#include "support/OrvoModelBench.hpp"

#include "app/model/OrvoWaveformCache.hpp"
#include "audio/support/MediaFixtures.hpp"
#include "core/library/OrvoLibrary.hpp"
#include "core/showfiles/ShowBundleIO.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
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
constexpr int kRounds = 3;
/// A song decoded for the player: stereo float at 48 kHz.
constexpr std::int64_t kSongBytes = std::int64_t{kSongSeconds} * 48000 * 2 * 4;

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

/// Seconds from the cue of the third song to its sound; none, with the reason,
/// when something did not happen or the analysis was over before the song sounded.
std::optional<double> cueToSound(const std::vector<fs::path>& cueSongs, const std::vector<fs::path>* analysed,
                                 std::string& failure) {
    const fs::path library = freshLibrary(cueSongs);
    testing::FakeDeviceSystem devices; // no card: the heartbeat moves the transport
    std::optional<double> seconds;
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
        if (analysed) {
            model.importFiles(*analysed);
            const auto measuring = [&] { return !model.importProgress() && model.loudnessPending() > 0; };
            if (!tickUntil(model, measuring, std::chrono::seconds(600))) {
                failure = "the songs were not added";
                return std::nullopt;
            }
        }
        const Uuid cued = OrvoLibrary::playlist(model.document())->items[2].songID;
        const auto start = Clock::now();
        model.requestJump(2, true);
        const auto sounds = [&] {
            const TransportSnapshot& now = model.snapshot();
            return now.currentSongID == cued && now.state == TransportState::playing && now.samplePosition > 0;
        };
        if (tickUntil(model, sounds, std::chrono::seconds(60)))
            seconds = std::chrono::duration<double>(Clock::now() - start).count();
        else
            failure = "the cued song did not sound";
        if (seconds && analysed && model.loudnessPending() == 0) {
            failure = "the analysis ended before the cued song sounded";
            seconds.reset();
        }
    }
    fs::remove_all(library);
    return seconds;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_CueToSoundDuringAnalysis(benchmark::State& state) {
    std::vector<fs::path> cueSongs;
    for (int i = 0; i < 3; ++i) cueSongs.push_back(makeSong("Cue " + std::to_string(i + 1) + ".mp3", 100 + i));
    std::vector<fs::path> analysed;
    for (int i = 0; i < kAnalysedSongs; ++i)
        analysed.push_back(makeSong("Song " + std::to_string(i + 1) + (i % 2 == 0 ? ".flac" : ".mp3"), i + 1));

    for (auto _ : state) {
        std::vector<double> idle;
        std::vector<double> busy;
        for (int round = 0; round < kRounds; ++round) {
            std::string failure;
            const std::optional<double> quiet = cueToSound(cueSongs, nullptr, failure);
            const std::optional<double> measuring = quiet ? cueToSound(cueSongs, &analysed, failure) : std::nullopt;
            if (!quiet || !measuring) {
                state.SkipWithError(failure.c_str());
                return;
            }
            idle.push_back(*quiet);
            busy.push_back(*measuring);
        }
        state.SetIterationTime(median(busy));
        state.counters["idle_ms"] = 1000 * median(idle);
        state.counters["analysing_ms"] = 1000 * median(busy);
        state.counters["ratio"] = median(busy) / median(idle);
        state.counters["worst_analysing_ms"] = 1000 * *std::max_element(busy.begin(), busy.end());
    }
    state.counters["songs_analysed"] = kAnalysedSongs;
}
BENCHMARK(BM_CueToSoundDuringAnalysis)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
