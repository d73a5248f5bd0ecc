// Peak memory of the text parsers against the size of their input: help mark-up,
// one long lyrics line, a song text and a chord sheet of 4 and 32 MiB. The counter
// "peak_per_input_byte" is the most heap the parse held at once (through operator
// new, the result included) divided by the input's size; it should stay a small
// multiple, whatever the size.
#include "core/help/HelpRichTextParser.hpp"
#include "core/lyrics/ChordSheetConverter.hpp"
#include "core/lyrics/LyricsParser.hpp"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

namespace {

// Bytes held now, counted by the usable size malloc reports for a block, so release can subtract
// exactly what allocate added without a stored size. The constant initialiser makes both counters
// ready for allocations that run before main.
std::atomic<std::size_t> heldBytes{0};
std::atomic<std::size_t> peakBytes{0};

// A request for 0 bytes becomes 1, because malloc(0) may return null, which the next line would
// take for exhausted memory.
void* allocate(std::size_t size) {
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) throw std::bad_alloc();
    // The atomic addition yields the new total in one step, so `held` includes this block even
    // when other threads allocate meanwhile.
    const std::size_t held = heldBytes += malloc_usable_size(block);
    std::size_t peak = peakBytes.load();
    // A failed exchange loads the current peak into `peak`. With held 900 and peak 700, if another
    // thread stores 950 first, the exchange fails, `peak` becomes 950 and the loop ends without
    // lowering it.
    while (held > peak && !peakBytes.compare_exchange_weak(peak, held)) {
    }
    return block;
}

void release(void* block) noexcept {
    if (block == nullptr) return;
    // The size has to be read before free, after which the block may no longer be asked about.
    heldBytes -= malloc_usable_size(block);
    std::free(block);
}

} // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* block) noexcept { release(block); }
void operator delete[](void* block) noexcept { release(block); }
// The size passed in is ignored: it is the size requested, while the counter works with the usable
// size, which can be larger.
void operator delete(void* block, std::size_t) noexcept { release(block); }
void operator delete[](void* block, std::size_t) noexcept { release(block); }

namespace {

using namespace cadenzio;

/// `piece` repeated until the text holds `size` bytes.
std::string repeated(std::string_view piece, std::int64_t size) {
    std::string text;
    // The loop may overshoot by less than one piece, so one extra piece is reserved and the text
    // never reallocates. A 40-byte piece and a size of 100 give 120 bytes within 140 reserved.
    text.reserve(static_cast<std::size_t>(size) + piece.size());
    while (static_cast<std::int64_t>(text.size()) < size) text += piece;
    return text;
}

constexpr std::string_view kHelp = "Press **Play** or `Space` to start the {play.fill} song; "
                                   "p\u0159ehr\u00E1v\u00E1n\u00ED za\u010Dne hned.\n";
// Without a newline at its end, the repeated piece stays one single line of the full input size.
constexpr std::string_view kLine = "[Am]Kde domov m\u016Fj, [C]kde domov m\u016Fj? ";
constexpr std::string_view kSong = "{Sloka}\n"
                                   "@0:12 [Am]Kde domov m\u016Fj, [C]kde domov m\u016Fj?\n"
                                   "Voda hu\u010D\u00ED po [G/H]lu\u010Din\u00E1ch, [E7]bory \u0161um\u00ED\n"
                                   "\n";
constexpr std::string_view kSheet = "Verse 1:\n"
                                    "Am        C          G/H\n"
                                    "Kde domov m\u016Fj, kde domov m\u016Fj\n";

template <class Parse>
void measurePeak(benchmark::State& state, std::string_view piece, Parse parse) {
    const std::string input = repeated(piece, state.range(0));
    double peakPerByte = 0;
    for (auto _ : state) {
        // The input is already allocated here, so it belongs to the baseline and not to the
        // measured peak.
        const std::size_t before = heldBytes.load();
        // Starting the peak at the baseline means it can only rise from there, so the unsigned
        // subtraction below cannot wrap.
        peakBytes = before;
        {
            auto result = parse(input);
            benchmark::DoNotOptimize(result);
        }
        // The result is freed by now, but release leaves peakBytes alone. A baseline of 5 MiB, a
        // peak of 17 MiB and an input of 4 MiB give 3.
        peakPerByte =
            std::max(peakPerByte, static_cast<double>(peakBytes.load() - before) / static_cast<double>(input.size()));
    }
    state.counters["peak_per_input_byte"] = peakPerByte;
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(input.size()));
}

void BM_HelpMarkUp(benchmark::State& state) {
    measurePeak(state, kHelp, [](std::string_view text) { return HelpRichTextParser::pieces(text); });
}

void BM_LyricsOneLine(benchmark::State& state) {
    measurePeak(state, kLine,
                [](std::string_view text) { return LyricsParser::parse(text, {}, LyricsTimeSource::text); });
}

void BM_LyricsSong(benchmark::State& state) {
    measurePeak(state, kSong,
                [](std::string_view text) { return LyricsParser::parse(text, {}, LyricsTimeSource::text); });
}

void BM_ChordSheet(benchmark::State& state) {
    measurePeak(state, kSheet, [](std::string_view text) { return ChordSheetConverter::convert(text); });
}

#define SIZES ->Arg(4 << 20)->Arg(32 << 20)->Iterations(1)->Unit(benchmark::kMillisecond)

BENCHMARK(BM_HelpMarkUp) SIZES;
BENCHMARK(BM_LyricsOneLine) SIZES;
BENCHMARK(BM_LyricsSong) SIZES;
BENCHMARK(BM_ChordSheet) SIZES;

} // namespace
