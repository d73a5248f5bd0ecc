// Cost of the help panel's work on every keystroke and redraw: a word search over
// the computer's twelve topics (nothing is cached, so each call folds every
// topic's text again), and reading marked-up text of growing length, including
// text full of opening braces that never close, which must stay linear.
#include "core/help/HelpCatalog.hpp"
#include "core/help/HelpRichTextParser.hpp"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace cadenzio;

void BM_HelpSearch(benchmark::State& state, const char* query, AppLanguage language) {
    const auto& topics = HelpCatalog::orvoTopics();
    for (auto _ : state) benchmark::DoNotOptimize(HelpCatalog::topicsMatching(query, language, topics));
}
BENCHMARK_CAPTURE(BM_HelpSearch, EnglishTwoWords, "crossfade full", AppLanguage::english)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_HelpSearch, CzechTwoWords, "PROLINANI full", AppLanguage::czech)->Unit(benchmark::kMicrosecond);

void BM_HelpMarkUp(benchmark::State& state, const char* unit) {
    std::string source;
    while (source.size() < static_cast<std::size_t>(state.range(0))) source += unit;
    for (auto _ : state) benchmark::DoNotOptimize(HelpRichTextParser::pieces(source));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(source.size()));
    state.SetComplexityN(state.range(0));
}
BENCHMARK_CAPTURE(BM_HelpMarkUp, HelpText, "Open {gearshape} → **Audio** and press `Space`. ")
    ->RangeMultiplier(8)
    ->Range(64, 1 << 20)
    ->Complexity(benchmark::oN);
BENCHMARK_CAPTURE(BM_HelpMarkUp, UnclosedBraces, "{x")
    ->RangeMultiplier(8)
    ->Range(64, 1 << 20)
    ->Complexity(benchmark::oN);

} // namespace
