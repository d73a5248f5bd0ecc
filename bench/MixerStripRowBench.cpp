// What the group mixer row costs with 64 groups whose meters move every frame,
// as a show screen refreshes it 30 times a second: the row is evaluated anew
// (every query closure asked, each strip compared and its meter laid out again)
// and the strips' meters are painted; and, as an upper bound, the same with all
// 64 strips painted whole every frame. The counter "coreShareAt30fps" is the
// share of one core that 30 such frames a second take.
#include "core/levels/MeterScale.hpp"
#include "support/ViewBench.hpp"
#include "ui/mixer/qt/MixerStripRowView.hpp"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollArea>

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <vector>

namespace cadenzio {
namespace {

constexpr int groupCount = 64;

void reportCoreShare(benchmark::State& state) { bench::reportShareOfFrames(state, "coreShareAt30fps", 30); }

/// A host with 64 groups whose meters read like music at the current frame.
struct LiveHost {
    LiveHost() {
        for (int i = 0; i < groupCount; ++i) {
            TrackGroup group;
            group.id = Uuid::random();
            group.name = "Group " + std::to_string(i + 1);
            group.outputLayout = i % 4 == 3 ? GroupOutputLayout::mono : GroupOutputLayout::stereo;
            group.routing.outputChannelStart = 2 * i;
            index[group.id] = i;
            groups.push_back(group);
        }
    }

    MixerStripRowView::Options options() {
        MixerStripRowView::Options options;
        options.songID = Uuid::random();
        options.groups = groups;
        options.memberCount = [](const Uuid&) { return 2; };
        options.meterTravel = [this](const Uuid& id, GroupMeterChannel channel) {
            const int i = index.at(id) + (channel == GroupMeterChannel::right ? 17 : 0);
            return MeterScale::positionFromLinearPeak(0.5 + 0.45 * std::sin(0.37 * frame + 0.7 * i));
        };
        options.meterIsClipping = [this](const Uuid& id, GroupMeterChannel) {
            return (frame + index.at(id)) % 50 == 0;
        };
        options.canAddGroup = true;
        return options;
    }

    std::vector<TrackGroup> groups;
    std::map<Uuid, int> index;
    int frame = 0;
};

/// The row's content (every strip), the meters' region of it, and an image to paint into.
struct RowUnderTest {
    RowUnderTest() : row(host.options()) {
        row.resize(1264, 228);
        row.show();
        QApplication::processEvents();
        content = row.scrollArea()->widget();
        for (int i = 0; i < groupCount; ++i) meters += row.strip(i)->meterRegion().translated(row.strip(i)->pos());
        frame = QImage(content->size(), QImage::Format_ARGB32_Premultiplied);
        frame.fill(Qt::black);
    }

    LiveHost host;
    MixerStripRowView row;
    QWidget* content = nullptr;
    QRegion meters;
    QImage frame;
};

/// The live path: re-evaluate the row with new readings, paint the 64 meters.
void BM_MixerRow64LiveMeters(benchmark::State& state) {
    RowUnderTest test;
    for (auto _ : state) {
        ++test.host.frame;
        test.row.refresh();
        test.content->render(&test.frame, test.meters.boundingRect().topLeft(), test.meters, QWidget::DrawChildren);
        benchmark::DoNotOptimize(test.frame.constBits());
    }
    reportCoreShare(state);
}
BENCHMARK(BM_MixerRow64LiveMeters)->Unit(benchmark::kMicrosecond);

/// The evaluation alone: every query closure asked and each strip compared and its meter laid out.
void BM_MixerRow64Evaluate(benchmark::State& state) {
    RowUnderTest test;
    for (auto _ : state) {
        ++test.host.frame;
        test.row.refresh();
    }
    reportCoreShare(state);
}
BENCHMARK(BM_MixerRow64Evaluate)->Unit(benchmark::kMicrosecond);

/// The upper bound: new readings and all 64 strips painted whole (faders, knobs, names, captions).
void BM_MixerRow64FullRepaint(benchmark::State& state) {
    RowUnderTest test;
    for (auto _ : state) {
        ++test.host.frame;
        test.row.refresh();
        test.content->render(&test.frame, QPoint(), QRegion(), QWidget::DrawChildren);
        benchmark::DoNotOptimize(test.frame.constBits());
    }
    reportCoreShare(state);
}
BENCHMARK(BM_MixerRow64FullRepaint)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace cadenzio
