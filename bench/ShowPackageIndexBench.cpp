// Reading the index of a packed file whose paths all hash alike in the standard
// library's string hash, against one of ordinary paths of the same count and
// length, and saving a folder of one file over each such file: a file from
// outside chooses its paths, so they must not cost much more than ordinary ones.
// Every entry of the index lists the file's one record. The two stay within a
// small factor of each other, and items_per_second falls by a fraction from
// 10,000 to 40,000 entries, where work in quadratic time falls fourfold.
#include "core/showfiles/ShowPackage.hpp"
#include "core/showfiles/ShowPackageFormat.hpp"
#include "core/showfiles/support/RewrittenIndex.hpp"
#include "support/CollidingStringKeys.hpp"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace cadenzio {
namespace {

namespace fs = std::filesystem;
constexpr ShowPackageKind kKind = ShowPackageKind::orvoPlaylist;

/// A packed file of one small file, its index listing that file's record under each path.
class PackageOfPaths {
public:
    explicit PackageOfPaths(const std::vector<std::string>& paths)
        : folder_(fs::temp_directory_path() / ("cadenzio-index-bench-" + std::to_string(::getpid()))) {
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "content");
        std::ofstream(folder_ / "content" / "song.wav") << "sound";
        ShowPackage::pack(folder_ / "content", file(), kKind);
        testing::rewriteIndex(file(), kKind, [&](std::vector<ShowPackageFormat::Entry>& entries) {
            const ShowPackageFormat::Entry one = entries.front();
            entries.clear();
            for (const std::string& path : paths) {
                entries.push_back(one);
                entries.back().path = path;
            }
        });
    }
    ~PackageOfPaths() { fs::remove_all(folder_); }
    PackageOfPaths(const PackageOfPaths&) = delete;
    PackageOfPaths& operator=(const PackageOfPaths&) = delete;

    fs::path file() const { return folder_ / "paths.cadenzioorvo"; }
    fs::path content() const { return folder_ / "content"; }
    /// A copy of the file, for work that changes it.
    fs::path copy() const {
        const fs::path copy = folder_ / "copy.cadenzioorvo";
        fs::copy_file(file(), copy, fs::copy_options::overwrite_existing);
        return copy;
    }

private:
    fs::path folder_;
};

void readIndexOf(benchmark::State& state, const std::vector<std::string>& paths) {
    const PackageOfPaths package(paths);
    for (auto _ : state) {
        const auto index = ShowPackageFormat::readIndex(package.file(), kKind, ShowPackageKeys::defaultKeys());
        if (index.entries.size() != paths.size()) state.SkipWithError("an entry of the index was lost");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ReadIndexOfOrdinaryPaths(benchmark::State& state) {
    readIndexOf(state, testing::ordinaryKeys(static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(BM_ReadIndexOfOrdinaryPaths)->Arg(10'000)->Arg(40'000)->Unit(benchmark::kMillisecond);

void BM_ReadIndexOfPathsOfOneHash(benchmark::State& state) {
    readIndexOf(state, testing::keysOfOneStringHash(static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(BM_ReadIndexOfPathsOfOneHash)->Arg(10'000)->Arg(40'000)->Unit(benchmark::kMillisecond);

void updateOver(benchmark::State& state, const std::vector<std::string>& paths) {
    const PackageOfPaths package(paths);
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path copy = package.copy();
        state.ResumeTiming();
        ShowPackage::update(package.content(), copy, kKind);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_UpdateOverOrdinaryPaths(benchmark::State& state) {
    updateOver(state, testing::ordinaryKeys(static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(BM_UpdateOverOrdinaryPaths)->Arg(10'000)->Arg(40'000)->Unit(benchmark::kMillisecond);

void BM_UpdateOverPathsOfOneHash(benchmark::State& state) {
    updateOver(state, testing::keysOfOneStringHash(static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(BM_UpdateOverPathsOfOneHash)->Arg(10'000)->Arg(40'000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace cadenzio
