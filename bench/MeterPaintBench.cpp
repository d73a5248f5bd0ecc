// What painting the output meters costs: 64 LED meters repainted per frame, as
// a 64-channel meter view redraws at 30 frames per second, and the whole output
// meters bar with 64 channels. The counter "coreShareAt30fps" is the share of
// one core that 30 such frames a second take.
#include "core/levels/MeterScale.hpp"
#include "support/ViewBench.hpp"
#include "ui/meters/qt/LEDMeterPainter.hpp"
#include "ui/meters/qt/OutputMetersBarView.hpp"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace cadenzio {
namespace {

constexpr int channels = 64;

/// Levels that move from frame to frame like music on 64 outputs.
std::vector<double> levelsOfFrame(int frame) {
    std::vector<double> levels(channels);
    for (int i = 0; i < channels; ++i)
        levels[static_cast<std::size_t>(i)] =
            MeterScale::positionFromLinearPeak(0.5 + 0.45 * std::sin(0.37 * frame + 0.7 * i));
    return levels;
}

void reportCoreShare(benchmark::State& state) { bench::reportShareOfFrames(state, "coreShareAt30fps", 30); }

/// Columns of meters 11 pt wide and `height` high with 2 pt between them.
void BM_PaintLEDMeterColumns(benchmark::State& state) {
    const int height = static_cast<int>(state.range(0));
    QImage frame(channels * 13, height, QImage::Format_ARGB32_Premultiplied);
    const LEDMeterColors colors = LEDMeterColors::from(DesignTokens());
    int index = 0;
    for (auto _ : state) {
        const std::vector<double> levels = levelsOfFrame(index++);
        frame.fill(Qt::black);
        QPainter painter(&frame);
        for (int i = 0; i < channels; ++i)
            LEDMeterPainter::draw(painter, QRectF(i * 13.0, 0, 11, height), levels[static_cast<std::size_t>(i)],
                                  colors);
        painter.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
    reportCoreShare(state);
}
BENCHMARK(BM_PaintLEDMeterColumns)->Arg(23)->Arg(120)->Arg(300)->Unit(benchmark::kMicrosecond);

/// The output meters bar of a 64-output card, `width` pt wide, with clip marks,
/// numbers, the performance indicator and the trim knob, repainted whole.
void BM_PaintOutputMetersBar64(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    OutputMetersBarView bar([](double) {}, [] {});
    bar.resize(width, 34);
    OutputMetersBarView::Values values;
    values.trimDecibels = 0;
    values.showsPerformance = true;
    values.performance.stats = PerformanceStats{};
    values.clipping.assign(channels, false);
    QImage frame(bar.size(), QImage::Format_ARGB32_Premultiplied);
    int index = 0;
    for (auto _ : state) {
        values.levels = levelsOfFrame(index);
        values.clipping[static_cast<std::size_t>(index % channels)] = true;
        ++index;
        bar.setValues(values);
        bar.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
    reportCoreShare(state);
}
BENCHMARK(BM_PaintOutputMetersBar64)->Arg(600)->Arg(1200)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace cadenzio
