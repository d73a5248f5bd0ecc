// Reading the tags of large files: only headers are read, so a 500 MB file takes
// about as long as a small one. Also a 16 MiB comment block of tiny repeated fields,
// which must stay linear.
#include "core/tags/AudioTagReader.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using cadenzio::AudioTagReader;

void putLe32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>(v >> (8 * i));
}

std::filesystem::path scratchFile(const std::string& name) {
    return std::filesystem::temp_directory_path() / ("cadenzio-bench-" + std::to_string(::getpid()) + "-" + name);
}

// A WAVE file with 500 MB of (sparse) sample data and its LIST INFO chunk at the end.
std::filesystem::path largeWave() {
    constexpr std::uint32_t dataSize = 500'000'000;
    std::string head = "RIFF";
    putLe32(head, 0);
    head += "WAVEfmt ";
    putLe32(head, 16);
    head += std::string(16, '\0');
    head += "data";
    putLe32(head, dataSize);
    std::string info = "INFOINAM";
    putLe32(info, 4);
    info += "Song";
    std::string list = "LIST";
    putLe32(list, static_cast<std::uint32_t>(info.size()));
    list += info;

    const auto path = scratchFile("large.wav");
    {
        std::ofstream out(path, std::ios::binary);
        out << head;
    }
    std::filesystem::resize_file(path, head.size() + dataSize);
    std::ofstream(path, std::ios::binary | std::ios::app) << list;
    return path;
}

// A FLAC file whose comment block is 16 MiB of short comments of one field.
std::filesystem::path repeatedComments() {
    std::string block;
    putLe32(block, 0);
    std::string comments;
    std::uint32_t count = 0;
    while (comments.size() < 16'000'000) {
        const std::string comment = "A=" + std::to_string(count % 100000);
        putLe32(comments, static_cast<std::uint32_t>(comment.size()));
        comments += comment;
        ++count;
    }
    putLe32(block, count);
    block += comments;
    std::string file = "fLaC";
    file += static_cast<char>(0x84);
    file += static_cast<char>(block.size() >> 16);
    file += static_cast<char>(block.size() >> 8);
    file += static_cast<char>(block.size());
    file += block;
    const auto path = scratchFile("comments.flac");
    std::ofstream(path, std::ios::binary) << file;
    return path;
}

void BM_LargeWaveTags(benchmark::State& state) {
    const auto path = largeWave();
    for (auto _ : state) benchmark::DoNotOptimize(AudioTagReader::read(path));
    std::filesystem::remove(path);
}
BENCHMARK(BM_LargeWaveTags)->Unit(benchmark::kMillisecond);

void BM_RepeatedCommentTags(benchmark::State& state) {
    const auto path = repeatedComments();
    for (auto _ : state) benchmark::DoNotOptimize(AudioTagReader::read(path));
    std::filesystem::remove(path);
}
BENCHMARK(BM_RepeatedCommentTags)->Unit(benchmark::kMillisecond);

} // namespace
