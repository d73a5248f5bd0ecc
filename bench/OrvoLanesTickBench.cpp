// What one 50 ms tick of the playlist's lane list costs with 500 songs: the
// window rebuilding the 500 lanes from its songs (texts copied, waveforms
// shared) and the list comparing them with the last ones, alone and together
// with the refresh of the rows on screen; a repaint of all the visible lanes
// (ten rows 1200 pt wide, the playing one among them), as after scrolling; and
// what a tick repaints, the playing song's row; and a whole tick as the window
// runs it while only the transport moves (the list takes the transport's values,
// the window system repaints what changed). The counter "tickShare" is the share
// of the 50 ms tick that one run takes.
#include "core/waveform/OrvoWaveform.hpp"
#include "support/ViewBench.hpp"
#include "ui/lanes/OrvoLanesListState.hpp"
#include "ui/lanes/qt/LanePopover.hpp"
#include "ui/lanes/qt/OrvoLaneRow.hpp"
#include "ui/lanes/qt/OrvoLanesView.hpp"

#include <QApplication>
#include <QImage>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace cadenzio {
namespace {

constexpr int songCount = 500;
constexpr double tickSeconds = 0.05;

/// What the window keeps of one playlist entry and its song.
struct SongSource {
    Uuid entryID = Uuid::random();
    Uuid songID = Uuid::random();
    std::string title;
    std::string fileName;
    std::string caption;
    std::string gainCaption;
    std::string detail;
    std::string tagLine;
    std::vector<SongTag> tags;
    std::shared_ptr<const OrvoWaveform> waveform;
};

std::vector<SongSource> songs() {
    std::vector<SongSource> result;
    for (int i = 0; i < songCount; ++i) {
        std::vector<float> peaks(OrvoWaveform::points);
        std::vector<float> rms(OrvoWaveform::points);
        for (std::size_t p = 0; p < peaks.size(); ++p) {
            peaks[p] = static_cast<float>(0.5 + 0.45 * std::sin(0.013 * static_cast<double>(p) + i));
            rms[p] = peaks[p] * 0.5f;
        }
        SongSource song;
        song.title = "Song number " + std::to_string(i + 1) + " of the evening";
        song.fileName = "song-" + std::to_string(i + 1) + ".wav";
        song.caption = "3:36";
        song.gainCaption = "−2.5 dB";
        song.detail = "Measured −13.5 LUFS · evened to −16 LUFS";
        song.tagLine = "Artist " + std::to_string(i % 17) + " – " + song.title;
        song.tags = {{"artist", "Artist " + std::to_string(i % 17)}, {"title", song.title}};
        song.waveform = std::make_shared<const OrvoWaveform>(OrvoWaveform{std::move(peaks), std::move(rms)});
        result.push_back(std::move(song));
    }
    return result;
}

/// The window's rebuild on a tick: every lane anew from the songs, the playhead moved on.
OrvoLanesViewInputs rebuild(const std::vector<SongSource>& sources, int current, double playhead) {
    OrvoLanesViewInputs inputs;
    inputs.lanes.reserve(sources.size());
    for (const SongSource& song : sources) {
        inputs.lanes.push_back(OrvoLane{
            .id = song.entryID,
            .songID = song.songID,
            .title = song.title,
            .volume = 1,
            .sourceSeconds = 240,
            .trimStartSeconds = 12,
            .trimEndSeconds = 228,
            .peaks = LaneEnvelope::peaksOf(song.waveform),
            .rms = LaneEnvelope::rmsOf(song.waveform),
            .caption = song.caption,
            .gainCaption = song.gainCaption,
            .detail = song.detail,
            .crossfadeZoneSeconds = 4,
            .crossfadeInSeconds = 4,
            .fadeInSeconds = 1,
            .fadeOutSeconds = 3,
            .fileName = song.fileName,
            .tagLine = song.tagLine,
            .tags = song.tags,
        });
    }
    inputs.currentIndex = current;
    inputs.nextIndex = current + 1;
    inputs.isPlaying = true;
    inputs.playheadSeconds = playhead;
    inputs.onPlay = [](int) {};
    inputs.onVolume = [](const Uuid&, double) {};
    inputs.onTrim = [](const Uuid&, std::optional<double>, std::optional<double>) {};
    inputs.onFade = [](const Uuid&, std::optional<double>, std::optional<double>) {};
    inputs.onFadeAll = [](std::optional<double>, std::optional<double>) {};
    inputs.onScrub = [](const TimelineScrubEvent&) {};
    inputs.onRename = [](const Uuid&, const std::string&) {};
    inputs.onRemove = [](int) {};
    inputs.onToggleSkipped = [](int) {};
    inputs.onMove = [](int, int) {};
    inputs.onDropFiles = [](const std::vector<std::filesystem::path>&, int) {};
    inputs.onAddFiles = [] {};
    inputs.onToggleSelected = [](int) {};
    inputs.onSelectRange = [](int) {};
    return inputs;
}

/// A list 1200 × 640 shown offscreen with the playing song (row 250) at its top.
struct ShownList {
    std::vector<SongSource> sources = songs();
    OrvoLanesView view{[](double, std::function<void()>) {}, nullptr};
    double playhead = 20;

    ShownList() {
        view.resize(1200, 640);
        view.setInputs(rebuild(sources, 250, playhead));
        view.show();
        QApplication::processEvents();
        view.verticalScrollBar()->setValue(250 * 64);
        QApplication::processEvents();
    }
    void tick() {
        playhead += tickSeconds;
        view.setInputs(rebuild(sources, 250, playhead));
    }
    /// The window's tick while only the transport moves: the lanes stay, the playhead goes on.
    void moveTransport() {
        playhead += tickSeconds;
        OrvoLanesViewInputs transport;
        transport.currentIndex = 250;
        transport.nextIndex = 251;
        transport.isPlaying = true;
        transport.playheadSeconds = playhead;
        view.setTransport(transport);
    }
};

void BM_RebuildAndCompare500Lanes(benchmark::State& state) {
    const std::vector<SongSource> sources = songs();
    OrvoLanesListState list([](double, std::function<void()>) {});
    list.setInputs(rebuild(sources, 250, 0));
    double playhead = 0;
    for (auto _ : state) {
        playhead += tickSeconds;
        const std::vector<int> changed = list.setInputs(rebuild(sources, 250, playhead));
        benchmark::DoNotOptimize(changed.data());
    }
    bench::reportShareOfFrames(state, "tickShare", 1 / tickSeconds);
}
BENCHMARK(BM_RebuildAndCompare500Lanes)->Unit(benchmark::kMillisecond);

void BM_TickOf500LaneListWithRowsOnScreen(benchmark::State& state) {
    ShownList list;
    for (auto _ : state) list.tick();
    bench::reportShareOfFrames(state, "tickShare", 1 / tickSeconds);
}
BENCHMARK(BM_TickOf500LaneListWithRowsOnScreen)->Unit(benchmark::kMillisecond);

void BM_RepaintVisibleLanes(benchmark::State& state) {
    ShownList list;
    QImage frame(list.view.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        state.PauseTiming();
        list.tick();
        state.ResumeTiming();
        frame.fill(Qt::black);
        list.view.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
    bench::reportShareOfFrames(state, "tickShare", 1 / tickSeconds);
}
BENCHMARK(BM_RepaintVisibleLanes)->Unit(benchmark::kMillisecond);

/// What a tick of playback repaints: the playing song's row, where the playhead moved.
void BM_RepaintOfOneTick(benchmark::State& state) {
    ShownList list;
    OrvoLaneRow* playing = list.view.row(250);
    QImage frame(playing->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        state.PauseTiming();
        list.tick();
        state.ResumeTiming();
        frame.fill(Qt::black);
        playing->render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
    bench::reportShareOfFrames(state, "tickShare", 1 / tickSeconds);
}
BENCHMARK(BM_RepaintOfOneTick)->Unit(benchmark::kMillisecond);

/// A whole tick of playback as the window runs it: the list takes where the transport
/// stands, and the window system repaints what changed (the strip around the playhead).
void BM_TickAsTheWindowFollowsPlayback(benchmark::State& state) {
    ShownList list;
    for (auto _ : state) {
        list.moveTransport();
        QApplication::processEvents();
    }
    bench::reportShareOfFrames(state, "tickShare", 1 / tickSeconds);
}
BENCHMARK(BM_TickAsTheWindowFollowsPlayback)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace cadenzio
