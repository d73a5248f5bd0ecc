// Loading a trusted-device file whose device IDs all hash alike in the standard
// library's string hash, against one of ordinary IDs of the same count and length:
// a file chooses its IDs, so they must not cost much more than ordinary ones. The
// two stay within a small factor of each other, and items_per_second falls by a
// fraction from 10,000 to 40,000 records, where work in quadratic time falls
// fourfold.
#include "core/io/AtomicFile.hpp"
#include "core/json/JsonCoding.hpp"
#include "core/json/JsonText.hpp"
#include "network/pairing/TrustedDeviceStore.hpp"
#include "support/CollidingStringKeys.hpp"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace cadenzio {
namespace {

namespace fs = std::filesystem;

void load(benchmark::State& state, const std::vector<std::string>& ids) {
    const fs::path file = fs::temp_directory_path() / ("cadenzio-trusted-bench-" + std::to_string(::getpid()));
    std::vector<TrustedDevice> devices;
    for (const std::string& id : ids)
        devices.push_back({id, "Phone", NetworkSettings::Role::companion, ByteData{std::vector<std::uint8_t>(32, 7)}});
    writeFileAtomically(file, writeJsonText(encodeJson(devices)));
    for (auto _ : state) {
        FileTrustedDeviceStore store(file);
        if (store.allDevices().size() != ids.size()) state.SkipWithError("a record was lost");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    fs::remove(file);
}

void BM_LoadOrdinaryIDs(benchmark::State& state) {
    load(state, testing::ordinaryKeys(static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(BM_LoadOrdinaryIDs)->Arg(10'000)->Arg(40'000)->Unit(benchmark::kMillisecond);

void BM_LoadIDsOfOneHash(benchmark::State& state) {
    load(state, testing::keysOfOneStringHash(static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(BM_LoadIDsOfOneHash)->Arg(10'000)->Arg(40'000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace cadenzio
