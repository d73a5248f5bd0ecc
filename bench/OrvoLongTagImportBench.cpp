// Adding a song whose file's title tag is one letter and 64, 128, 256 or 512 KB
// of combining marks out of canonical order (alternating U+0301 and U+0316),
// beside a file whose title tag is "Song": the tags read from the file, as the
// import's worker reads them off the main thread ("BM_ReadTags"), and the song
// added to the playlist with those tags, which the main thread does between two
// heartbeats ("BM_AddSong"). The add must cost what the ordinary one does, and
// the reading may grow with the file no faster than its length. "tickShare" is
// the share of the 50 ms heartbeat that one add takes.
#include "core/library/OrvoLibrary.hpp"
#include "core/tags/AudioTagReader.hpp"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace cadenzio {
namespace {

constexpr double tickSeconds = 0.05;

void putLe32(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>(value >> (8 * i));
}

std::string chunk(std::string_view id, const std::string& data) {
    std::string out(id);
    putLe32(out, static_cast<std::uint32_t>(data.size()));
    out += data;
    if (data.size() % 2 != 0) out += '\0';
    return out;
}

/// A WAVE file of a tenth of a second of 16-bit stereo silence, titled in its INFO list.
std::filesystem::path waveTitled(const std::string& title, const std::string& name) {
    std::string format;
    for (const std::uint32_t field : {0x00020001u, 48000u, 48000u * 4u, 0x00100004u}) putLe32(format, field);
    const std::string body = "WAVE" + chunk("fmt ", format) + chunk("LIST", "INFO" + chunk("INAM", title + '\0')) +
                             chunk("data", std::string(4800 * 4, '\0'));
    std::string file = "RIFF";
    putLe32(file, static_cast<std::uint32_t>(body.size()));
    file += body;
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("cadenzio-long-tag-" + std::to_string(::getpid()) + "-" + name + ".wav");
    std::ofstream(path, std::ios::binary).write(file.data(), static_cast<std::streamsize>(file.size()));
    return path;
}

/// The title for a run: "Song", or one letter with as many kilobytes of marks as the argument says.
std::string titleOf(std::int64_t kilobytes) {
    if (kilobytes == 0) return "Song";
    std::string title = "a";
    for (std::int64_t i = 0; i < kilobytes * 1024 / 4; ++i) title += "\u0301\u0316";
    return title;
}

void label(benchmark::State& state) {
    const std::int64_t kilobytes = state.range(0);
    state.SetLabel(kilobytes == 0 ? "title \"Song\"" : "title 'a' + " + std::to_string(kilobytes) + " KB of marks");
}

void BM_ReadTags(benchmark::State& state) {
    label(state);
    const std::filesystem::path file = waveTitled(titleOf(state.range(0)), std::to_string(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(AudioTagReader::read(file));
    std::filesystem::remove(file);
}

void BM_AddSong(benchmark::State& state) {
    label(state);
    const std::filesystem::path file = waveTitled(titleOf(state.range(0)), std::to_string(state.range(0)));
    const std::vector<SongTag> tags = AudioTagReader::read(file);
    std::filesystem::remove(file);
    const ShowDocument empty = OrvoLibrary::newDocument("Evening");
    for (auto _ : state) {
        ShowDocument document = empty;
        benchmark::DoNotOptimize(OrvoLibrary::addSong(document, "Song", "Song.wav", 2, 0.1, tags));
    }
    // Seconds per add over the heartbeat: the inverse of the rate of (adds / heartbeats).
    state.counters["tickShare"] = benchmark::Counter(static_cast<double>(state.iterations()) * tickSeconds,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_ReadTags)->Arg(0)->Arg(64)->Arg(128)->Arg(256)->Arg(512)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AddSong)->Arg(0)->Arg(64)->Arg(128)->Arg(256)->Arg(512)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace cadenzio
