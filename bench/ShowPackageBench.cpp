// Throughput of packing and unpacking a 256 MiB playlist folder, next to raw
// AES-256-GCM sealing of the same bytes with the same OpenSSL in the same run
// (the counter "x_raw_aes" says how many times longer the operation takes), and
// the time of updating a large playlist file after one small file changed.
#include "core/crypto/AesGcm.hpp"
#include "core/showfiles/ShowPackage.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using cadenzio::ShowPackage;
using cadenzio::ShowPackageKind;

constexpr std::uint64_t kMiB = 1024 * 1024;
constexpr std::uint64_t kMediaFiles = 32;
constexpr std::uint64_t kMediaFileBytes = 8 * kMiB;
constexpr int kSmallFiles = 200;

void writeFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

/// A playlist folder of 32 media files of 8 MiB and 200 small JSON files, made once.
struct BenchFolder {
    fs::path root = fs::temp_directory_path() / ("cadenzio-package-bench-" + std::to_string(::getpid()));
    fs::path source = root / "source";
    std::uint64_t bytes = 0;

    BenchFolder() {
        std::string media(kMediaFileBytes, '\0');
        for (std::size_t i = 0; i < media.size(); ++i) media[i] = static_cast<char>(i * 31 + (i >> 13));
        for (std::uint64_t i = 0; i < kMediaFiles; ++i) {
            media[0] = static_cast<char>(i);
            writeFile(source / "media" / ("track" + std::to_string(i) + ".wav"), media);
            bytes += media.size();
        }
        for (int i = 0; i < kSmallFiles; ++i) {
            const std::string json = "{\"title\":\"Song " + std::to_string(i) + "\",\"durationSeconds\":240}";
            writeFile(source / "songs" / ("song" + std::to_string(i) + ".json"), json);
            bytes += json.size();
        }
    }
    ~BenchFolder() { fs::remove_all(root); }
};

BenchFolder& folder() {
    static BenchFolder instance;
    return instance;
}

/// Seconds raw AES-256-GCM takes to seal the folder's bytes in 1 MiB chunks.
double rawAesSeconds() {
    static const double seconds = [] {
        cadenzio::AesGcm cipher(cadenzio::AesGcm::Key{7});
        std::vector<std::uint8_t> plaintext(kMiB, 0x5A), sealed(kMiB + cadenzio::AesGcm::overhead);
        const std::array<std::uint8_t, 12> nonce{};
        const std::array<std::uint8_t, 24> aad{};
        const auto start = std::chrono::steady_clock::now();
        for (std::uint64_t done = 0; done < folder().bytes; done += kMiB) cipher.seal(nonce, plaintext, aad, sealed);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }();
    return seconds;
}

void report(benchmark::State& state, double seconds) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * folder().bytes));
    state.counters["x_raw_aes"] = seconds / static_cast<double>(state.iterations()) / rawAesSeconds();
}

void BM_RawAesGcmSeal(benchmark::State& state) {
    cadenzio::AesGcm cipher(cadenzio::AesGcm::Key{7});
    std::vector<std::uint8_t> plaintext(kMiB, 0x5A), sealed(kMiB + cadenzio::AesGcm::overhead);
    const std::array<std::uint8_t, 12> nonce{};
    const std::array<std::uint8_t, 24> aad{};
    for (auto _ : state) {
        cipher.seal(nonce, plaintext, aad, sealed);
        benchmark::DoNotOptimize(sealed.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kMiB));
}
BENCHMARK(BM_RawAesGcmSeal);

void BM_Pack(benchmark::State& state) {
    const fs::path target = folder().root / "pack.cadenzioorvo";
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        ShowPackage::pack(folder().source, target, ShowPackageKind::orvoPlaylist);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    report(state, seconds);
}
BENCHMARK(BM_Pack)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Unpack(benchmark::State& state) {
    const fs::path package = folder().root / "unpack.cadenzioorvo";
    const fs::path destination = folder().root / "unpacked";
    ShowPackage::pack(folder().source, package, ShowPackageKind::orvoPlaylist);
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(destination);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        ShowPackage::unpack(package, destination, ShowPackageKind::orvoPlaylist);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    report(state, seconds);
}
BENCHMARK(BM_Unpack)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UpdateOneSmallFile(benchmark::State& state) {
    const fs::path package = folder().root / "update.cadenzioorvo";
    ShowPackage::pack(folder().source, package, ShowPackageKind::orvoPlaylist);
    const fs::path changed = folder().source / "songs/song7.json";
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        writeFile(changed, "{\"title\":\"Song 7, take " + std::to_string(++round) + "\",\"durationSeconds\":240}");
        state.ResumeTiming();
        ShowPackage::update(folder().source, package, ShowPackageKind::orvoPlaylist);
    }
}
BENCHMARK(BM_UpdateOneSmallFile)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
