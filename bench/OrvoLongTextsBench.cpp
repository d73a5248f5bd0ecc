// What the playing song's row and the transport header cost when the document
// gives them a text far beyond any real name: a file name of one character that
// carries 100 KB or 1 MB of combining accents, a title of 1 MB of letters and a
// title of one letter with 1 MB of accents, beside an ordinary row. Each is
// drawn whole (as after scrolling) and followed through a tick of playback (the
// playhead moves on, the window system repaints what changed). A long text must
// cost what an ordinary one does; the counter "tickShare" is the share of the
// 50 ms tick that one run takes.
#include "support/ViewBench.hpp"
#include "ui/lanes/qt/LanePopover.hpp"
#include "ui/lanes/qt/OrvoLaneRow.hpp"
#include "ui/lanes/qt/ZeloTransportHeaderView.hpp"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace cadenzio {
namespace {

constexpr double tickSeconds = 0.05;

std::string repeated(const std::string& piece, std::size_t times) {
    std::string text;
    text.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) text += piece;
    return text;
}

/// One letter with `bytes` of combining acute accents: a single character.
std::string accented(std::size_t bytes) { return "a" + repeated("\xCC\x81", bytes / 2); }

struct Texts {
    std::string title = "Harbour Lights";
    std::string fileName = "02 Harbour Lights.wav";
};

Texts textsOf(int kind) {
    Texts texts;
    switch (kind) {
    case 1: texts.fileName = accented(100'000); break;
    case 2: texts.fileName = accented(1'000'000); break;
    case 3: texts.title = repeated("x", 1'000'000); break;
    case 4: texts.title = accented(1'000'000); break;
    default: break;
    }
    return texts;
}

const char* const kindNames[] = {"ordinary", "fileName 'a' + 100 KB of accents", "fileName 'a' + 1 MB of accents",
                                 "title 1 MB of letters", "title 'a' + 1 MB of accents"};

std::vector<float> waveform() {
    std::vector<float> values(2000);
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<float>(0.5 + 0.4 * ((i * 37) % 100) / 100.0);
    return values;
}

/// The playing song's row, 900 pt wide, shown offscreen.
struct PlayingRow {
    explicit PlayingRow(const Texts& texts) {
        lane.id = Uuid::random();
        lane.songID = Uuid::random();
        lane.title = texts.title;
        lane.sourceSeconds = 240;
        lane.trimStartSeconds = 12;
        lane.trimEndSeconds = 228;
        const auto shared =
            std::make_shared<const OrvoWaveform>(OrvoWaveform{waveform(), std::vector<float>(2000, 0.3f)});
        lane.peaks = LaneEnvelope::peaksOf(shared);
        lane.rms = LaneEnvelope::rmsOf(shared);
        lane.caption = "3:36";
        lane.fileName = texts.fileName;
        lane.fadeInSeconds = 2;
        lane.fadeOutSeconds = 3;
        row.resize(900, 64);
        row.setInputs(inputs());
        row.show();
        QApplication::processEvents();
    }
    OrvoLaneRowInputs inputs() const {
        OrvoLaneRowInputs inputs;
        inputs.lane = lane;
        inputs.isCurrent = inputs.isPlaying = true;
        inputs.playheadSeconds = playhead;
        inputs.songCount = 5;
        inputs.onFade = [](std::optional<double>, std::optional<double>) {};
        return inputs;
    }
    void tick() {
        playhead += tickSeconds;
        row.setInputs(inputs());
        QApplication::processEvents();
    }

    OrvoLane lane;
    double playhead = 20;
    OrvoLaneRow row;
};

/// The transport header playing the song, 1000 pt wide, shown offscreen.
struct PlayingHeader {
    explicit PlayingHeader(const Texts& texts) : title(texts.title) {
        header.resize(1000, 90);
        header.setInputs(inputs());
        header.show();
        QApplication::processEvents();
    }
    ZeloTransportHeaderInputs inputs() const {
        ZeloTransportHeaderInputs inputs;
        inputs.songTitle = title;
        inputs.playlistName = "Playlist";
        inputs.snapshot.sampleRate = 48000;
        inputs.snapshot.samplePosition = static_cast<std::int64_t>(playhead * 48000);
        inputs.songDuration = 240;
        inputs.playlistTotalDuration = 3600;
        inputs.isPlaying = true;
        inputs.playlistRemaining = 3000 - playhead;
        return inputs;
    }
    void tick() {
        playhead += tickSeconds;
        header.setInputs(inputs());
        QApplication::processEvents();
    }

    std::string title;
    double playhead = 20;
    ZeloTransportHeaderView header;
};

template <class Shown>
void render(benchmark::State& state) {
    const auto kind = static_cast<int>(state.range(0));
    state.SetLabel(kindNames[kind]);
    Shown shown(textsOf(kind));
    QWidget& widget = [&]() -> QWidget& {
        if constexpr (std::is_same_v<Shown, PlayingRow>)
            return shown.row;
        else
            return shown.header;
    }();
    QImage frame(widget.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        frame.fill(Qt::black);
        widget.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
}

template <class Shown>
void tick(benchmark::State& state) {
    const auto kind = static_cast<int>(state.range(0));
    state.SetLabel(kindNames[kind]);
    Shown shown(textsOf(kind));
    for (auto _ : state) shown.tick();
    bench::reportShareOfFrames(state, "tickShare", 1 / tickSeconds);
}

void BM_RenderOfThePlayingRow(benchmark::State& state) { render<PlayingRow>(state); }
void BM_TickOfThePlayingRow(benchmark::State& state) { tick<PlayingRow>(state); }
void BM_RenderOfTheTransportHeader(benchmark::State& state) { render<PlayingHeader>(state); }
void BM_TickOfTheTransportHeader(benchmark::State& state) { tick<PlayingHeader>(state); }

BENCHMARK(BM_RenderOfThePlayingRow)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TickOfThePlayingRow)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderOfTheTransportHeader)->Arg(0)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TickOfTheTransportHeader)->Arg(0)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace cadenzio
