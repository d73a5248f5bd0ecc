// Cost of parsing lyrics and converting chord sheets as the text grows from 64 KiB
// to 1 MiB: a song text of headings, anchors, chords and Czech words with accents
// (some of them decomposed), and texts built to make a careless parser quadratic —
// one long line of unclosed or unparseable brackets, and long runs of headings
// timed by markers. The fitted complexity should stay linear ("bytes_per_second"
// counts the input).
// Also headings, each twice, whose titles all hash alike in the standard
// library's string hash, against ordinary titles of the same count and length: a
// file chooses its headings, so they must not cost much more than ordinary ones.
// The two stay within a small factor of each other, and items_per_second falls by
// a fraction from 10,000 to 40,000 titles, where work in quadratic time falls
// fourfold.
#include "core/lyrics/ChordSheetConverter.hpp"
#include "core/lyrics/LyricsParser.hpp"
#include "core/lyrics/LyricsReaderState.hpp"
#include "support/CollidingStringKeys.hpp"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace cadenzio;

/// `piece` repeated until the text holds `size` bytes, then `tail`.
std::string repeated(std::string_view piece, std::int64_t size, std::string_view tail = {}) {
    std::string text;
    text.reserve(static_cast<std::size_t>(size) + tail.size());
    while (static_cast<std::int64_t>(text.size()) < size) text += piece;
    text += tail;
    return text;
}

constexpr std::string_view kSong = "{Sloka}\n"
                                   "@0:12 [Am]Kde domov m\u016Fj, [C]kde domov m\u016Fj?\n"
                                   "Voda hu\u010D\u00ED po [G/H]lu\u010Din\u00E1ch, [E7]bory \u0161um\u00ED\n"
                                   "[Am]  [F]  [C]  [G]\n"
                                   "\n"
                                   "(Refr\u00E9n)\n"
                                   "@1:05 [F]Ve sad\u011B sk\u00E1ve jarn\u00ED [C]kv\u011Bt,\n"
                                   "zemsk\u00FD r\u00E1j to na [D]pohled, [G]ref  re\u0301n [C]/[E]lo\n"
                                   "## Bridge\n"
                                   "@bad anchor [not a chord] [Hmaj7]\n";

constexpr std::string_view kSheet = "Verse 1:\n"
                                    "Am        C          G/H\n"
                                    "Kde domov m\u016Fj, kde domov m\u016Fj\n"
                                    "| F   C  | G  x2\n"
                                    "Voda hu\u010D\u00ED po lu\u010Din\u00E1ch\n"
                                    "[Refr\u00E9n]\n";

enum Shape { song, unclosedBrackets, unparseableBrackets, blankBrackets, headingRun };

std::string text(Shape shape, std::int64_t size) {
    switch (shape) {
    case song: return repeated(kSong, size);
    case unclosedBrackets: return repeated("[", size);
    case unparseableBrackets: return repeated("[A7 ", size, "]");
    case blankBrackets: return "[" + repeated(" ", size, "]") + repeated("[", size / 8);
    case headingRun: return repeated("{Chorus}\n", size, "la");
    }
    return {};
}

std::vector<SongMarker> markers() {
    return {SongMarker(Uuid(), "Chorus 1", "", 0, 30, std::nullopt),
            SongMarker(Uuid(), "Chorus 2", "", 0, 60, std::nullopt)};
}

void BM_LyricsParse(benchmark::State& state, Shape shape, LyricsTimeSource source) {
    const std::string lyrics = text(shape, state.range(0));
    const std::vector<SongMarker> songMarkers = markers();
    for (auto _ : state) benchmark::DoNotOptimize(LyricsParser::parse(lyrics, songMarkers, source));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(lyrics.size()));
    state.SetComplexityN(static_cast<std::int64_t>(lyrics.size()));
}

void BM_LyricsReaderState(benchmark::State& state) {
    const std::string lyrics = text(song, state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(LyricsReaderState::make(lyrics, 95, 240, true, {}, LyricsTimeSource::text));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(lyrics.size()));
    state.SetComplexityN(static_cast<std::int64_t>(lyrics.size()));
}

void BM_ChordSheetConvert(benchmark::State& state, bool longLines) {
    const std::int64_t size = state.range(0);
    const std::string sheet =
        longLines ? repeated("C   ", size / 2) + "\n" + repeated("la ", size / 2) : repeated(kSheet, size);
    for (auto _ : state) benchmark::DoNotOptimize(ChordSheetConverter::convert(sheet));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(sheet.size()));
    state.SetComplexityN(static_cast<std::int64_t>(sheet.size()));
}

#define SIZES ->RangeMultiplier(4)->Range(64 << 10, 1 << 20)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN)

BENCHMARK_CAPTURE(BM_LyricsParse, song, song, LyricsTimeSource::text) SIZES;
BENCHMARK_CAPTURE(BM_LyricsParse, songByMarkers, song, LyricsTimeSource::markers) SIZES;
BENCHMARK_CAPTURE(BM_LyricsParse, unclosedBrackets, unclosedBrackets, LyricsTimeSource::text) SIZES;
BENCHMARK_CAPTURE(BM_LyricsParse, unparseableBrackets, unparseableBrackets, LyricsTimeSource::text) SIZES;
BENCHMARK_CAPTURE(BM_LyricsParse, blankBrackets, blankBrackets, LyricsTimeSource::text) SIZES;
BENCHMARK_CAPTURE(BM_LyricsParse, headingRunByMarkers, headingRun, LyricsTimeSource::markers) SIZES;
BENCHMARK(BM_LyricsReaderState) SIZES;
BENCHMARK_CAPTURE(BM_ChordSheetConvert, sheet, false) SIZES;
BENCHMARK_CAPTURE(BM_ChordSheetConvert, longLines, true) SIZES;

void parseHeadings(benchmark::State& state, const std::vector<std::string>& titles) {
    std::string lyrics;
    for (int round = 0; round < 2; ++round)
        for (const std::string& title : titles) lyrics += "{" + title + "}\n";
    for (auto _ : state) {
        if (LyricsParser::parse(lyrics, {}, LyricsTimeSource::text).size() != 2 * titles.size())
            state.SkipWithError("a heading was lost");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_OrdinaryHeadings(benchmark::State& state) {
    parseHeadings(state, testing::ordinaryKeys(static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(BM_OrdinaryHeadings)->Arg(10'000)->Arg(40'000)->Unit(benchmark::kMillisecond);

void BM_HeadingsOfOneHash(benchmark::State& state) {
    parseHeadings(state, testing::keysOfOneStringHash(static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(BM_HeadingsOfOneHash)->Arg(10'000)->Arg(40'000)->Unit(benchmark::kMillisecond);

} // namespace
