// Cost of one refresh of the stage lyrics reader on a 500-line song: parsing the
// text, laying out every row with the real fonts at 56 pt in a 1280 pt wide
// reader, and finding the scroll offset of the line at the playback position,
// which moves on every iteration. Measured with the font measures kept between
// refreshes, as the reader keeps them, and with fresh ones; and with painting the
// visible rows of a 1280 x 720 reader. One frame at 60 Hz is 16.7 ms.
#include "ui/drawing/qt/QtTextMetrics.hpp"
#include "ui/lyrics/LyricsReaderLayout.hpp"
#include "ui/lyrics/qt/LyricsReaderPainter.hpp"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>

namespace {

using namespace cadenzio;

constexpr int kLines = 500;
constexpr double kWidth = 1280;
constexpr double kHeight = 720;

/// The font measures need a GUI application; an offscreen one is enough.
void ensureApplication() {
    static int argc = 1;
    static char name[] = "LyricsReaderLayoutBench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* application = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return new QGuiApplication(argc, argv);
    }();
    (void)application;
}

/// Words of a song in Czech and English, picked at random into lines.
constexpr const char* kWords[] = {
    "kde",
    "domov",
    "m\u016Fj",
    "voda",
    "hu\u010D\u00ED",
    "po",
    "lu\u010Din\u00E1ch",
    "bory",
    "\u0161um\u00ED",
    "po",
    "skalin\u00E1ch",
    "v",
    "sad\u011B",
    "sk\u00E1ve",
    "jarn\u00ED",
    "kv\u011Bt",
    "zemsk\u00FD",
    "r\u00E1j",
    "to",
    "na",
    "pohled",
    "a",
    "to",
    "je",
    "ta",
    "kr\u00E1sn\u00E1",
    "zem\u011B",
    "\u010Desk\u00E1",
    "mezi",
    "zem\u011Bmi",
    "domov",
    "hv\u011Bzdy",
    "amazing",
    "grace",
    "how",
    "sweet",
    "the",
    "sound",
    "that",
    "saved",
    "a",
    "wretch",
    "like",
    "me",
    "I",
    "once",
    "was",
    "lost",
    "but",
    "now",
    "am",
    "found",
    "blind",
    "see",
    "through",
    "many",
    "dangers",
    "toils",
    "and",
    "snares",
    "have",
    "already",
    "come",
    "'tis",
    "hath",
    "brought",
    "safe",
    "thus",
    "far",
    "will",
    "lead",
    "home",
    "river",
    "morning",
    "light",
    "shine",
    "over",
    "every",
    "valley",
    "mountain",
};
constexpr const char* kChords[] = {"G", "D", "Em", "C", "Am", "F", "G/H", "E7", "Dm7", "Hmi", "Cmaj7", "Bb"};

/// `kLines` lines, one every 2 s: a heading every 12 lines, then timed lyric lines
/// of 6 to 13 random words with a chord on about every third word, a row of chords
/// and a blank line now and then. A real song repeats more: every line differs here.
std::string song() {
    std::uint32_t seed = 12345;
    const auto next = [&](std::uint32_t below) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % below;
    };
    std::string text;
    for (int i = 0; i < kLines; ++i) {
        const int seconds = 2 * i;
        if (i % 12 == 0) {
            text += i % 24 == 0 ? "{Sloka}\n" : "(Refr\u00E9n)\n";
            continue;
        }
        if (i % 12 == 6) {
            text += "[Am] [F] [C] [G]\n";
            continue;
        }
        if (i % 12 == 11) {
            text += "\n";
            continue;
        }
        text +=
            "@" + std::to_string(seconds / 60) + ":" + (seconds % 60 < 10 ? "0" : "") + std::to_string(seconds % 60);
        const std::uint32_t words = 6 + next(8);
        for (std::uint32_t w = 0; w < words; ++w) {
            text += " ";
            if (next(3) == 0) text += std::string("[") + kChords[next(std::size(kChords))] + "]";
            text += kWords[next(std::size(kWords))];
        }
        text += "\n";
    }
    return text;
}

LyricsReaderContent content(double elapsed) {
    static const std::string text = song();
    LyricsReaderContent content;
    content.text = text;
    content.elapsedSeconds = elapsed;
    content.durationSeconds = 2 * kLines;
    content.transpose = 2;
    return content;
}

/// Refreshes per second; 60 or more fit a frame at 60 Hz.
void report(benchmark::State& state) {
    state.counters["refreshes_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void layOutAndScroll(benchmark::State& state, bool keepMeasures) {
    ensureApplication();
    const DesignTokens tokens;
    QtTextMetrics kept;
    double elapsed = 0;
    for (auto _ : state) {
        QtTextMetrics fresh;
        QtTextMetrics& metrics = keepMeasures ? kept : fresh;
        const LyricsReaderLayout layout = LyricsReaderLayout::make(content(elapsed), kWidth, tokens, metrics);
        benchmark::DoNotOptimize(layout.scrollOffset(kHeight));
        elapsed = elapsed > 2 * kLines ? 0 : elapsed + 7.3;
    }
    report(state);
}

void BM_LayOutAndScroll500Lines(benchmark::State& state) { layOutAndScroll(state, true); }
void BM_LayOutAndScroll500LinesFreshMeasures(benchmark::State& state) { layOutAndScroll(state, false); }

void BM_LayOutScrollAndPaint500Lines(benchmark::State& state) {
    ensureApplication();
    const DesignTokens tokens;
    QtTextMetrics metrics;
    QImage image(static_cast<int>(kWidth), static_cast<int>(kHeight), QImage::Format_ARGB32_Premultiplied);
    double elapsed = 0;
    for (auto _ : state) {
        const LyricsReaderLayout layout = LyricsReaderLayout::make(content(elapsed), kWidth, tokens, metrics);
        const double offset = layout.scrollOffset(kHeight).value_or(0);
        QPainter painter(&image);
        paintLyricsReader(painter, layout, offset, {kWidth, kHeight}, tokens);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
        elapsed = elapsed > 2 * kLines ? 0 : elapsed + 7.3;
    }
    report(state);
}

BENCHMARK(BM_LayOutAndScroll500Lines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayOutAndScroll500LinesFreshMeasures)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayOutScrollAndPaint500Lines)->Unit(benchmark::kMillisecond);

} // namespace
