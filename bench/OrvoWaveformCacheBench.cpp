// Reading a working folder's waveform cache ("waveforms-v2.json") of 500 songs of
// 2500 buckets, their media in subfolders, as the model reads it on opening a
// playlist: in the form the cache is written in, which the fast reader takes, and
// the same text ending in a line break, which the fast reader reads to its end and
// refuses and the JSON reader then reads. And a cache of many names with empty
// waveforms, the JSON reader's worst case, about 39 MB. Throughput of text per
// second, "entries" the waveforms read. And writing caches of 5,000 to 80,000
// names with short waveforms, as many names as songs, which takes time in
// proportion to the names ("Complexity" fits it to N).
#include "app/model/OrvoWaveformCache.hpp"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using namespace cadenzio;

/// The cache as the writer writes it.
std::string writtenCache(int songs, int buckets) {
    std::map<std::string, OrvoWaveform> table;
    std::uint32_t state = 12345;
    for (int song = 0; song < songs; ++song) {
        OrvoWaveform& waveform =
            table["Artist " + std::to_string(song % 40) + "/Album/" + std::to_string(song) + ".flac"];
        for (int i = 0; i < buckets; ++i) {
            state = state * 1664525u + 1013904223u;
            const float peak = static_cast<float>(state >> 8) / 16777216.0f;
            waveform.peaks.push_back(peak);
            waveform.rms.push_back(peak * 0.3f);
        }
    }
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("cadenzio-waveform-cache-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    OrvoWaveformCache::write(folder, table);
    std::ifstream in(folder / OrvoWaveformCache::fileName, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::filesystem::remove_all(folder);
    return text;
}

void measureReading(benchmark::State& state, const std::string& text, std::size_t entries) {
    for (auto _ : state) {
        const auto table = OrvoWaveformCache::read(text);
        if (table.size() != entries) {
            state.SkipWithError("the cache did not read whole");
            break;
        }
        benchmark::DoNotOptimize(table);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
    state.counters["entries"] = static_cast<double>(entries);
}

void BM_WrittenForm(benchmark::State& state) { measureReading(state, writtenCache(500, 2500), 500); }

void BM_WrittenFormEndingInALineBreak(benchmark::State& state) {
    measureReading(state, writtenCache(500, 2500) + "\n", 500);
}

void BM_ManyNames(benchmark::State& state) {
    constexpr int names = 1'000'000;
    std::string text = "{\n";
    for (int i = 0; i < names; ++i)
        text += (i == 0 ? "\"" : ",\"") + std::to_string(10'000'000 + i) + ".wav\":{\"peaks\":[],\"rms\":[]}";
    text += "}";
    measureReading(state, text, names);
}

void BM_WritingManyNames(benchmark::State& state) {
    const auto names = static_cast<int>(state.range(0));
    std::map<std::string, OrvoWaveform> table;
    for (int i = 0; i < names; ++i) table["Artist/" + std::to_string(1'000'000 + i) + ".wav"] = {{0.5f, 1}, {0.25f, 0}};
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("cadenzio-waveform-cache-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    for (auto _ : state) OrvoWaveformCache::write(folder, table);
    std::filesystem::remove_all(folder);
    state.SetComplexityN(names);
    state.counters["names"] = names;
}

BENCHMARK(BM_WrittenForm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WrittenFormEndingInALineBreak)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ManyNames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WritingManyNames)
    ->Arg(5'000)
    ->Arg(10'000)
    ->Arg(20'000)
    ->Arg(40'000)
    ->Arg(80'000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

} // namespace
