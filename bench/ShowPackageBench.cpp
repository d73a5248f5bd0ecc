// Packing and unpacking a 1 GiB show (the show kind) in a RAM-backed folder, each
// timed in the same run as two peers, interleaved and in alternating order:
// - raw AES-256-GCM sealing (for packing) or opening (for unpacking) of the same
//   1 MiB chunks on one thread, with nothing else around it: "x_raw_aes" is the
//   operation's throughput over the raw cipher's, and the goal is at least 0.8;
// - writing the same number of bytes from memory, in order, into one new file (for
//   packing) or into the show's files (for unpacking): the least an in-order writer
//   must do, so "x_write_alone" near 1 means the file system, not the cipher, sets
//   the pace.
// Both sides must compute the same result: the raw cipher, given the draws the
// package made (key, nonces), must produce the package's records byte for byte, and
// unpacking must give back every file; a run where they differ fails.
// Updating the packed show after one small file changed and after one 12 MiB media
// file changed is timed too; an update that repacked instead of appending fails the run.
#include "core/crypto/AesGcm.hpp"
#include "core/showfiles/ShowPackage.hpp"
#include "core/showfiles/ShowPackageFormat.hpp"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using cadenzio::AesGcm;
using cadenzio::ShowPackage;
using cadenzio::ShowPackageFormat;
using cadenzio::ShowPackageKeys;
using cadenzio::ShowPackageKind;
using Clock = std::chrono::steady_clock;

constexpr std::uint64_t kMiB = 1024 * 1024;
constexpr std::uint64_t kShowBytes = 1024 * kMiB;
constexpr std::uint64_t kChangedMediaBytes = 12 * kMiB;
constexpr int kSongs = 120;
constexpr ShowPackageKind kKind = ShowPackageKind::show;

double seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

/// Fills the bytes with a fast pseudo-random sequence (media do not compress).
void fillRandom(std::uint8_t* bytes, std::size_t count, std::uint64_t seed) {
    std::uint64_t state = seed * 0x9E3779B97F4A7C15ull + 1;
    for (std::size_t i = 0; i < count; i += 8) {
        state ^= state << 13, state ^= state >> 7, state ^= state << 17;
        std::memcpy(bytes + i, &state, std::min<std::size_t>(8, count - i));
    }
}

void writeBytes(const fs::path& path, const std::uint8_t* bytes, std::size_t count) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(count));
    if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

void writeText(const fs::path& path, const std::string& text) {
    writeBytes(path, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

/// A read-only mapping of a whole file (an empty file maps to nothing).
class MappedFile {
public:
    explicit MappedFile(const fs::path& path) {
        const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (descriptor < 0) throw std::runtime_error("cannot open " + path.string());
        struct stat info {};
        ::fstat(descriptor, &info);
        size_ = static_cast<std::size_t>(info.st_size);
        if (size_ > 0) {
            void* at = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE | MAP_POPULATE, descriptor, 0);
            if (at == MAP_FAILED) {
                ::close(descriptor);
                throw std::runtime_error("cannot map " + path.string());
            }
            bytes_ = static_cast<const std::uint8_t*>(at);
        }
        ::close(descriptor);
    }
    ~MappedFile() {
        if (bytes_) ::munmap(const_cast<std::uint8_t*>(bytes_), size_);
    }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    std::span<const std::uint8_t> bytes() const { return {bytes_, size_}; }

private:
    const std::uint8_t* bytes_ = nullptr;
    std::size_t size_ = 0;
};

/// The folder of the run: a RAM-backed one where the system has it.
fs::path benchRoot() {
    const fs::path ram = "/dev/shm";
    const fs::path base = fs::is_directory(ram) ? ram : fs::temp_directory_path();
    return base / ("cadenzio-package-bench-" + std::to_string(::getpid()));
}

/// A show folder of 1 GiB: a manifest, groups, 120 songs and one playlist as JSON,
/// and media files of 2 to 30 MiB (one of them 12 MiB) filling up the rest.
struct ShowFolder {
    fs::path root = benchRoot();
    fs::path source = root / "show";
    /// Relative paths in byte order, as the package orders its entries.
    std::vector<std::string> paths;
    std::uint64_t bytes = 0;
    std::string smallFile = "songs/song-007.json";
    std::string mediaFile;

    ShowFolder() {
        fs::remove_all(root);
        std::map<std::string, std::uint64_t> sizes;
        const auto add = [&](const std::string& path, const std::string& text) {
            writeText(source / path, text);
            sizes[path] = text.size();
        };
        add("manifest.json", "{\"name\":\"Benchmark show\",\"pairingPIN\":\"246810\",\"version\":3}");
        add("groups.json", "[{\"name\":\"Band\"},{\"name\":\"Click\"},{\"name\":\"Playback\"}]");
        std::string playlist = "{\"songs\":[";
        for (int s = 0; s < kSongs; ++s) {
            std::string song = "{\"title\":\"Song " + std::to_string(s) + "\",\"tracks\":[";
            for (int t = 0; t < 12; ++t)
                song += "{\"name\":\"Track " + std::to_string(t) + "\",\"media\":\"" + std::to_string(s) + "/" +
                        std::to_string(t) + ".wav\",\"volume\":0.8,\"pan\":0}" + (t < 11 ? "," : "");
            char name[32];
            std::snprintf(name, sizeof name, "songs/song-%03d.json", s);
            add(name, song + "]}");
            playlist += std::to_string(s) + (s + 1 < kSongs ? "," : "]}");
        }
        add("playlists/main.json", playlist);

        std::uint64_t media = kShowBytes;
        for (const auto& [path, size] : sizes) media -= size;
        std::vector<std::uint8_t> content(31 * kMiB);
        for (int i = 0; media > 0; ++i) {
            // Sizes cycle through 2 … 30 MiB plus a few odd bytes; the fourth file is 12 MiB.
            std::uint64_t size = i == 3 ? kChangedMediaBytes : (2 + (i * 7) % 29) * kMiB + (i * 4099) % 65536;
            size = std::min(size, media);
            const std::string path = "media/" + std::to_string(i / 12) + "/" + std::to_string(i % 12) + ".wav";
            fillRandom(content.data(), size, static_cast<std::uint64_t>(i) + 1);
            writeBytes(source / path, content.data(), size);
            sizes[path] = size;
            if (i == 3) mediaFile = path;
            media -= size;
        }
        for (const auto& [path, size] : sizes) {
            paths.push_back(path);
            bytes += size;
        }
    }
    ~ShowFolder() { fs::remove_all(root); }
};

ShowFolder& show() {
    static ShowFolder instance;
    return instance;
}

fs::path packagePath() { return show().root / "show.cadenziopkg"; }

/// Every file of the show, mapped.
std::vector<std::unique_ptr<MappedFile>> mapShow() {
    std::vector<std::unique_ptr<MappedFile>> files;
    for (const std::string& path : show().paths) files.push_back(std::make_unique<MappedFile>(show().source / path));
    return files;
}

/// The chunks of a file as the package cuts them.
template <typename Each>
void forEachChunk(std::span<const std::uint8_t> file, Each each) {
    for (std::uint64_t at = 0, index = 0; at < file.size(); at += ShowPackage::chunkSize, ++index)
        each(file.subspan(at, std::min<std::size_t>(ShowPackage::chunkSize, file.size() - at)), index);
}

/// Seals every chunk of the files on one thread, into one reused buffer.
Clock::duration rawSeal(const std::vector<std::unique_ptr<MappedFile>>& files) {
    AesGcm cipher(AesGcm::Key{7});
    std::vector<std::uint8_t> sealed(ShowPackage::chunkSize + AesGcm::overhead);
    const std::array<std::uint8_t, AesGcm::nonceSize> nonce{1};
    const ShowPackageFormat::EntryNonce entryNonce{2};
    const auto start = Clock::now();
    for (const auto& file : files)
        forEachChunk(file->bytes(), [&](std::span<const std::uint8_t> chunk, std::uint64_t index) {
            cipher.seal(nonce, chunk, ShowPackageFormat::chunkAAD(entryNonce, index),
                        std::span(sealed).first(chunk.size() + AesGcm::overhead));
        });
    benchmark::DoNotOptimize(sealed.data());
    return Clock::now() - start;
}

/// Where every chunk record of a package lies, with what authenticates it.
struct PackageRecords {
    struct Record {
        std::size_t at = 0; // the body, after the length field
        std::size_t body = 0;
        std::array<std::uint8_t, 24> aad{};
    };
    AesGcm::Key key{};
    std::vector<ShowPackageFormat::Entry> entries;
    std::vector<Record> records;

    explicit PackageRecords(const MappedFile& package) {
        const auto index = ShowPackageFormat::readIndex(packagePath(), kKind, ShowPackageKeys::defaultKeys());
        key = ShowPackageFormat::derivedKey(index.salt, kKind, ShowPackageKeys::defaultKeys());
        entries = index.entries;
        const auto bytes = package.bytes();
        for (const auto& entry : entries) {
            std::size_t at = entry.offset + ShowPackageFormat::EntryNonce{}.size();
            for (std::uint64_t remaining = entry.size, chunk = 0; remaining > 0; ++chunk) {
                const std::size_t body = ShowPackageFormat::readUInt32(bytes.data() + at);
                records.push_back({at + 4, body, ShowPackageFormat::chunkAAD(entry.nonce, chunk)});
                remaining -= std::min<std::uint64_t>(remaining, body - AesGcm::overhead);
                at += 4 + body;
            }
        }
    }
};

/// Opens every chunk record of the package on one thread, into one reused buffer;
/// `authentic` is cleared when one does not open.
Clock::duration rawOpen(const MappedFile& package, const PackageRecords& layout, bool& authentic) {
    AesGcm cipher(layout.key);
    std::vector<std::uint8_t> plaintext(ShowPackage::chunkSize);
    const auto start = Clock::now();
    for (const auto& record : layout.records)
        authentic &= cipher.open(package.bytes().subspan(record.at, record.body), record.aad,
                                 std::span(plaintext).first(record.body - AesGcm::overhead));
    return Clock::now() - start;
}

// Each timed step removes what its last run wrote right before it starts, as the
// operations do, so that every step finds the memory just freed in the same state.

/// Writes `bytes` into one new file in 1 MiB writes from memory, as an in-order writer must.
Clock::duration writeAloneIn(const fs::path& target, std::uint64_t bytes) {
    const std::vector<std::uint8_t> block(ShowPackage::chunkSize, 0x5A);
    fs::remove(target);
    const auto start = Clock::now();
    const int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    for (std::uint64_t left = bytes; left > 0;) {
        const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(left, block.size()));
        if (::write(out, block.data(), count) != static_cast<ssize_t>(count)) throw std::runtime_error("write");
        left -= count;
    }
    ::fsync(out);
    ::close(out);
    return Clock::now() - start;
}

/// Writes every file of the show, with its size, into a new folder in 1 MiB writes from memory.
Clock::duration writeAloneOut(const fs::path& destination) {
    const std::vector<std::uint8_t> block(ShowPackage::chunkSize, 0x5A);
    std::vector<std::uint64_t> sizes;
    for (const std::string& path : show().paths) sizes.push_back(fs::file_size(show().source / path));
    fs::remove_all(destination);
    const auto start = Clock::now();
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const fs::path target = destination / show().paths[i];
        fs::create_directories(target.parent_path());
        const int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        for (std::uint64_t left = sizes[i]; left > 0;) {
            const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(left, block.size()));
            if (::write(out, block.data(), count) != static_cast<ssize_t>(count)) throw std::runtime_error("write");
            left -= count;
        }
        ::close(out);
    }
    return Clock::now() - start;
}

/// Empty when the raw cipher, given the package's key and nonces, makes every chunk
/// record of the package from the show's bytes; otherwise what differs.
std::string packageMismatch(const std::vector<std::unique_ptr<MappedFile>>& files) {
    const MappedFile package(packagePath());
    const PackageRecords layout(package);
    if (layout.entries.size() != files.size()) return "the package holds another number of files";
    AesGcm cipher(layout.key);
    std::vector<std::uint8_t> sealed;
    std::size_t record = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const auto& entry = layout.entries[i];
        if (entry.path != show().paths[i] || entry.size != files[i]->bytes().size())
            return "the package lists " + entry.path + " wrongly";
        std::string mismatch;
        forEachChunk(files[i]->bytes(), [&](std::span<const std::uint8_t> chunk, std::uint64_t index) {
            const auto& expected = layout.records[record++];
            const auto stored = package.bytes().subspan(expected.at, expected.body);
            sealed.resize(chunk.size() + AesGcm::overhead);
            cipher.seal(stored.first<AesGcm::nonceSize>(), chunk, ShowPackageFormat::chunkAAD(entry.nonce, index),
                        sealed);
            if (mismatch.empty() && !std::ranges::equal(sealed, stored))
                mismatch = "chunk " + std::to_string(index) + " of " + entry.path + " differs from raw AES-256-GCM";
        });
        if (!mismatch.empty()) return mismatch;
    }
    return record == layout.records.size() ? "" : "the package holds records no file accounts for";
}

/// Empty when the folder holds exactly the show's files with their bytes.
std::string folderMismatch(const fs::path& folder, const std::vector<std::unique_ptr<MappedFile>>& files) {
    std::size_t count = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) count += entry.is_regular_file();
    if (count != files.size()) return "unpacking gave another number of files";
    for (std::size_t i = 0; i < files.size(); ++i) {
        const MappedFile unpacked(folder / show().paths[i]);
        if (!std::ranges::equal(unpacked.bytes(), files[i]->bytes())) return show().paths[i] + " differs when unpacked";
    }
    return "";
}

/// Times the operation and its two peers in alternating order; reports throughputs and ratios.
struct Interleaved {
    Clock::duration operation{}, raw{}, write{};

    void report(benchmark::State& state) const {
        const double bytes = static_cast<double>(state.iterations()) * static_cast<double>(show().bytes);
        state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
        state.counters["GBps"] = bytes / seconds(operation) / 1e9;
        state.counters["raw_aes_GBps"] = bytes / seconds(raw) / 1e9;
        state.counters["write_alone_GBps"] = bytes / seconds(write) / 1e9;
        state.counters["x_raw_aes"] = seconds(raw) / seconds(operation);
        state.counters["x_write_alone"] = seconds(write) / seconds(operation);
    }
};

void BM_PackShow(benchmark::State& state) {
    const auto files = mapShow();
    const fs::path written = show().root / "written.bin";
    if (!fs::exists(packagePath())) ShowPackage::pack(show().source, packagePath(), kKind);
    Interleaved times;
    int round = 0;
    for (auto _ : state) {
        const auto run = [&](int step) {
            if (step == 0) return times.raw += rawSeal(files), void();
            if (step == 1) return times.write += writeAloneIn(written, fs::file_size(packagePath())), void();
            fs::remove(packagePath()); // a new file, not the replacement of the last one
            const auto start = Clock::now();
            ShowPackage::pack(show().source, packagePath(), kKind);
            const auto elapsed = Clock::now() - start;
            times.operation += elapsed;
            state.SetIterationTime(seconds(elapsed));
        };
        for (int step = 0; step < 3; ++step) run((step + round) % 3);
        ++round;
    }
    fs::remove(written);
    if (const std::string mismatch = packageMismatch(files); !mismatch.empty())
        return state.SkipWithError(mismatch.c_str());
    times.report(state);
}
BENCHMARK(BM_PackShow)->Iterations(6)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_UnpackShow(benchmark::State& state) {
    const auto files = mapShow();
    if (!fs::exists(packagePath())) ShowPackage::pack(show().source, packagePath(), kKind);
    const MappedFile package(packagePath());
    const PackageRecords layout(package);
    const fs::path destination = show().root / "unpacked", written = show().root / "written";
    Interleaved times;
    bool authentic = true;
    int round = 0;
    for (auto _ : state) {
        const auto run = [&](int step) {
            if (step == 0) return times.raw += rawOpen(package, layout, authentic), void();
            if (step == 1) return times.write += writeAloneOut(written), void();
            fs::remove_all(destination);
            const auto start = Clock::now();
            ShowPackage::unpack(packagePath(), destination, kKind);
            const auto elapsed = Clock::now() - start;
            times.operation += elapsed;
            state.SetIterationTime(seconds(elapsed));
        };
        for (int step = 0; step < 3; ++step) run((step + round) % 3);
        ++round;
    }
    fs::remove_all(written);
    const std::string mismatch =
        authentic ? folderMismatch(destination, files) : "raw AES-256-GCM did not open every record of the package";
    fs::remove_all(destination);
    if (!mismatch.empty()) return state.SkipWithError(mismatch.c_str());
    times.report(state);
}
BENCHMARK(BM_UnpackShow)->Iterations(6)->UseManualTime()->Unit(benchmark::kMillisecond);

/// Updates the packed show after each change of one file; the iterations stay well
/// below the dead space at which an update repacks.
void updateAfterChange(benchmark::State& state, std::string ShowFolder::*changed) {
    const std::string path = show().*changed;
    if (!fs::exists(packagePath())) ShowPackage::pack(show().source, packagePath(), kKind);
    const auto salt = [] {
        return ShowPackageFormat::readIndex(packagePath(), kKind, ShowPackageKeys::defaultKeys()).salt;
    };
    const auto packedSalt = salt();
    const std::uint64_t size = fs::file_size(show().source / path);
    std::vector<std::uint8_t> content(size);
    std::uint64_t appended = 0;
    int round = 0;
    for (auto _ : state) {
        fillRandom(content.data(), content.size(), 1000 + static_cast<std::uint64_t>(++round));
        writeBytes(show().source / path, content.data(), content.size());
        // A save a minute later: the file system's clock may not have moved since the last round.
        const struct timespec times[2] = {{1'700'000'000 + 60 * round, 0}, {1'700'000'000 + 60 * round, 0}};
        ::utimensat(AT_FDCWD, (show().source / path).c_str(), times, 0);
        const std::uint64_t before = fs::file_size(packagePath());
        const auto start = Clock::now();
        ShowPackage::update(show().source, packagePath(), kKind);
        state.SetIterationTime(seconds(Clock::now() - start));
        appended += fs::file_size(packagePath()) - before;
    }
    if (salt() != packedSalt) return state.SkipWithError("the update packed the show anew instead of appending");
    const auto files = mapShow();
    const fs::path destination = show().root / "updated";
    ShowPackage::unpack(packagePath(), destination, kKind);
    const std::string mismatch = folderMismatch(destination, files);
    fs::remove_all(destination);
    if (!mismatch.empty()) return state.SkipWithError(mismatch.c_str());
    state.counters["changed_bytes"] = static_cast<double>(size);
    state.counters["appended_bytes"] = static_cast<double>(appended) / static_cast<double>(state.iterations());
}
BENCHMARK_CAPTURE(updateAfterChange, smallFile, &ShowFolder::smallFile)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(updateAfterChange, media12MiB, &ShowFolder::mediaFile)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
