// Reading the files of a pre-show check whose media paths all hash alike in the
// standard library's string hash, against ordinary paths of the same count and
// length: a show file chooses its paths, so they must not cost much more than
// ordinary ones. The files are missing, so the reading is the lookups and one
// status query each. The two stay within a small factor of each other, and
// items_per_second falls by a fraction from 10,000 to 40,000 paths, where work in
// quadratic time falls fourfold.
#include "audio/preflight/PreflightFileReader.hpp"
#include "support/CollidingStringKeys.hpp"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace cadenzio {
namespace {

namespace fs = std::filesystem;

void readAll(benchmark::State& state, const std::vector<std::string>& names) {
    const fs::path media = fs::temp_directory_path() / ("cadenzio-preflight-bench-" + std::to_string(::getpid()));
    fs::create_directories(media);
    // The reader keys a path with its kind ("midi/"): three more characters fill
    // the first eight bytes, so the paths still hash alike behind them.
    std::vector<PreflightFile> files;
    for (const std::string& name : names)
        files.push_back({Uuid::random(), Uuid::random(), name, TrackKind::midi, "mid" + name});
    for (auto _ : state) {
        if (PreflightFileReader::readAll(files, media).fileStatus.size() != files.size())
            state.SkipWithError("a file was not read");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    fs::remove_all(media);
}

void BM_ReadAllOfOrdinaryPaths(benchmark::State& state) {
    readAll(state, testing::ordinaryKeys(static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(BM_ReadAllOfOrdinaryPaths)->Arg(10'000)->Arg(40'000)->Unit(benchmark::kMillisecond);

void BM_ReadAllOfPathsOfOneHash(benchmark::State& state) {
    readAll(state, testing::keysOfOneStringHash(static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(BM_ReadAllOfPathsOfOneHash)->Arg(10'000)->Arg(40'000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace cadenzio
