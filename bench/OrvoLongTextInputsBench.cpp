// What the main window's inputs cost when a song's title, or a value of its
// file's tags, is one letter with 64, 128 or 256 KB of combining marks out of
// canonical order (alternating U+0301 and U+0316), beside an ordinary song: the
// transport header's inputs, made on every snapshot and meter publication (twice
// a tick while music plays), and the lanes' inputs, made on every refresh of the
// lanes. Each is timed as the window makes it while the document stays, after an
// edit of the document that leaves the songs' texts as they are (a fader moved),
// and with the songs' texts new to it (a playlist opened, a song renamed). A long
// text must cost what an ordinary one does; the counter "tickShare" is the share
// of the 50 ms tick that one run takes, for the header two runs.
#include "app/window/OrvoLanesBuilder.hpp"
#include "app/window/OrvoSongTexts.hpp"
#include "app/window/OrvoTransportAreaInputs.hpp"
#include "core/library/OrvoLibrary.hpp"
#include "support/OrvoModelBench.hpp"
#include "support/ViewBench.hpp"

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace cadenzio {
namespace {

constexpr double tickSeconds = 0.05;
constexpr int laneSongs = 10;

/// One letter with about `bytes` of marks.
std::string marks(std::size_t bytes) {
    std::string text = "a";
    for (std::size_t i = 0; i < bytes / 4; ++i) text += "\u0301\u0316";
    return text;
}

struct Texts {
    std::string title = "Harbour Lights";
    std::vector<SongTag> tags{{"artist", "Nova"}, {"title", "Harbour Lights"}};
};

Texts textsOf(int kind) {
    Texts texts;
    switch (kind) {
    case 1: texts.title = marks(64 * 1024); break;
    case 2: texts.title = marks(128 * 1024); break;
    case 3: texts.title = marks(256 * 1024); break;
    case 4: texts.tags = {{"artist", marks(256 * 1024)}, {"title", "Harbour Lights"}}; break;
    default: break;
    }
    return texts;
}

const char* const kindNames[] = {"ordinary", "title 'a' + 64 KB of marks", "title 'a' + 128 KB of marks",
                                 "title 'a' + 256 KB of marks", "artist tag 'a' + 256 KB of marks"};

void give(Song& song, const Texts& texts) {
    song.title = texts.title;
    song.tags = texts.tags;
}

/// A model over a library whose first song, the current one, has the texts.
struct CurrentSong {
    explicit CurrentSong(const Texts& texts)
        : library(2, 10, 10, [&](ShowDocument& document) { give(document.songs.front(), texts); }),
          model(bench::benchModelPorts(library.path(), devices)) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!model.snapshot().currentSongID && std::chrono::steady_clock::now() < deadline) {
            model.tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    bench::BenchLibrary library;
    testing::FakeDeviceSystem devices;
    OrvoModel model;
};

/// What the window's texts know when the inputs are made.
enum class Moment { documentAsBefore, afterAnEdit, textsNew };

void headerInputs(benchmark::State& state, Moment moment) {
    const auto kind = static_cast<int>(state.range(0));
    state.SetLabel(kindNames[kind]);
    CurrentSong current(textsOf(kind));
    if (!current.model.snapshot().currentSongID) {
        state.SkipWithError("the first song did not load");
        return;
    }
    OrvoSongTexts kept;
    for (auto _ : state) {
        OrvoSongTexts fresh;
        OrvoSongTexts& texts = moment == Moment::textsNew ? fresh : kept;
        if (moment == Moment::afterAnEdit) texts.forgetChanged(current.model.document());
        const OrvoTransportAreaInputs inputs = OrvoTransportAreaInputs::of(current.model, texts, {});
        benchmark::DoNotOptimize(inputs.header.songTagLine.data());
    }
    bench::reportShareOfFrames(state, "tickShare", 2 / tickSeconds);
}

void laneInputs(benchmark::State& state, Moment moment) {
    const auto kind = static_cast<int>(state.range(0));
    state.SetLabel(kindNames[kind]);
    const Texts given = textsOf(kind);
    ShowDocument document = OrvoLibrary::newDocument("Evening");
    for (int i = 0; i < laneSongs; ++i) {
        OrvoLibrary::addSong(document, "Song", "media/song-" + std::to_string(i + 1) + ".wav", 2, 180);
        give(document.songs.back(), given);
    }
    OrvoSongTexts kept;
    for (auto _ : state) {
        OrvoSongTexts fresh;
        OrvoSongTexts& texts = moment == Moment::textsNew ? fresh : kept;
        if (moment == Moment::afterAnEdit) texts.forgetChanged(document);
        const std::vector<OrvoLane> lanes =
            OrvoLanesBuilder::lanes({.document = &document, .isFullMode = true, .texts = &texts});
        benchmark::DoNotOptimize(lanes.data());
    }
    bench::reportShareOfFrames(state, "tickShare", 1 / tickSeconds);
}

void BM_HeaderInputs(benchmark::State& state) { headerInputs(state, Moment::documentAsBefore); }
void BM_HeaderInputsAfterAnEdit(benchmark::State& state) { headerInputs(state, Moment::afterAnEdit); }
void BM_HeaderInputsOfNewTexts(benchmark::State& state) { headerInputs(state, Moment::textsNew); }
void BM_LaneInputsOfTenSongs(benchmark::State& state) { laneInputs(state, Moment::documentAsBefore); }
void BM_LaneInputsOfTenSongsAfterAnEdit(benchmark::State& state) { laneInputs(state, Moment::afterAnEdit); }
void BM_LaneInputsOfTenSongsOfNewTexts(benchmark::State& state) { laneInputs(state, Moment::textsNew); }

BENCHMARK(BM_HeaderInputs)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HeaderInputsAfterAnEdit)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HeaderInputsOfNewTexts)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LaneInputsOfTenSongs)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LaneInputsOfTenSongsAfterAnEdit)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LaneInputsOfTenSongsOfNewTexts)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace cadenzio
