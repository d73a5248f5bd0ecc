// Cost of parsing one JSON object of many keys: ordinary keys against keys that
// all hash alike in the standard library's string hash, of the same count and
// length. Keys chosen from outside must not cost much more than ordinary ones:
// the two stay within a small factor of each other, and each grows with the
// count as n log n at most (from 10,000 to 40,000 keys, items_per_second falls
// by a fraction, where a parse in quadratic time falls fourfold). Writing such an
// object, compact and pretty (keys sorted), grows the same way.
#include "core/json/JsonCoding.hpp"
#include "core/json/JsonText.hpp"
#include "core/json/support/CollidingJsonKeys.hpp"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace cadenzio {
namespace {

void parseObjectOf(benchmark::State& state, const std::vector<std::string>& keys) {
    const std::string text = testing::jsonObjectOf(keys);
    for (auto _ : state) benchmark::DoNotOptimize(parseJsonText(text));
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

void BM_ParseObjectOfOrdinaryKeys(benchmark::State& state) {
    parseObjectOf(state, testing::ordinaryKeys(static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(BM_ParseObjectOfOrdinaryKeys)->Arg(10'000)->Arg(40'000)->Unit(benchmark::kMillisecond);

void BM_ParseObjectOfKeysOfOneHash(benchmark::State& state) {
    parseObjectOf(state, testing::keysOfOneStringHash(static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(BM_ParseObjectOfKeysOfOneHash)->Arg(10'000)->Arg(40'000)->Unit(benchmark::kMillisecond);

void BM_WriteObjectOfOrdinaryKeys(benchmark::State& state) {
    const JsonValue object =
        parseJsonText(testing::jsonObjectOf(testing::ordinaryKeys(static_cast<std::size_t>(state.range(0)))));
    const auto style = state.range(1) ? JsonStyle::prettySorted : JsonStyle::compact;
    for (auto _ : state) benchmark::DoNotOptimize(writeJsonText(object, style));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WriteObjectOfOrdinaryKeys)->ArgsProduct({{10'000, 40'000}, {0, 1}})->Unit(benchmark::kMillisecond);

} // namespace
} // namespace cadenzio
