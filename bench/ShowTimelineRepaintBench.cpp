// What the show timeline costs while a song plays: the 64-track, ten-minute show
// song of the view tests in a 1600 × 900 window, shown offscreen with about a
// dozen rows on screen. One run moves the playhead on by one 50 ms tick and
// lets the window repaint what changed (the strips where the line was and is,
// the played part of the timecode lanes, the faders that follow a curve). For
// comparison, a repaint of the whole visible timeline, as after scrolling, and
// a host that hands over all its values again on every tick instead of the
// playhead alone. The counter "frameShare" is the share of a 60 Hz frame that one
// run takes.
#include "support/ViewBench.hpp"
#include "ui/showtimeline/ShowTimelineFixtures.hpp"
#include "ui/showtimeline/qt/MarovendaTimelineView.hpp"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>


namespace cadenzio {
namespace {

constexpr double tickSeconds = 0.05;

void reportFrameShare(benchmark::State& state) { bench::reportShareOfFrames(state, "frameShare", 60); }

struct ShownTimeline {
    test::ShowSong show;
    MarovendaTimelineView view;
    double playhead = 95;

    ShownTimeline() {
        view.resize(1600, 900);
        view.setTimeline(show.timeline);
        view.show();
        QApplication::processEvents();
    }
    void tick() {
        playhead += tickSeconds;
        // Played through the trim and round again.
        if (playhead > 570) playhead = 20;
        view.setPlayheadSeconds(playhead);
    }
};

void BM_RepaintAfterPlayheadMove(benchmark::State& state) {
    ShownTimeline timeline;
    for (auto _ : state) {
        timeline.tick();
        QApplication::processEvents();
    }
    reportFrameShare(state);
}
BENCHMARK(BM_RepaintAfterPlayheadMove)->Unit(benchmark::kMillisecond);

void BM_RepaintWholeVisibleTimeline(benchmark::State& state) {
    ShownTimeline timeline;
    QImage frame(timeline.view.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        timeline.tick();
        frame.fill(Qt::black);
        timeline.view.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
    reportFrameShare(state);
}
BENCHMARK(BM_RepaintWholeVisibleTimeline)->Unit(benchmark::kMillisecond);

void BM_HostUpdateOfAllValues(benchmark::State& state) {
    ShownTimeline timeline;
    for (auto _ : state) {
        timeline.playhead += tickSeconds;
        if (timeline.playhead > 570) timeline.playhead = 20;
        timeline.show.timeline.playheadSeconds = timeline.playhead;
        timeline.view.setTimeline(timeline.show.timeline);
        QApplication::processEvents();
    }
    reportFrameShare(state);
}
BENCHMARK(BM_HostUpdateOfAllValues)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace cadenzio
