// Reading the tags of large files: only headers are read, so a 500 MB file takes
// about as long as a small one. Also a 16 MiB comment block of tiny repeated fields,
// which must stay linear, and MP3 files whose ID3v2 tag carries a cover picture of
// 0.1, 0.5 and 2 MB, read beside TagLib as the peer (without audio properties, so
// that both read the tag alone).
// And comment blocks of many field names that all hash alike in the standard
// library's string hash, against ordinary names of the same count and length: a
// file chooses its names, so they must not cost much more than ordinary ones. Only
// a file's first fields are read, so the time is that of those first names
// whatever the count: the two stay within a small factor of each other, and the
// time per file stays flat from 10,000 to 40,000 names.
#include "core/tags/AudioTagReader.hpp"
#include "support/CollidingStringKeys.hpp"

#include <benchmark/benchmark.h>

#include <fileref.h>
#include <tag.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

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

// A FLAC file whose one metadata block is a comment block of the comments.
std::filesystem::path flacOfComments(const std::vector<std::string>& comments, const std::string& name) {
    std::string block;
    putLe32(block, 0);
    putLe32(block, static_cast<std::uint32_t>(comments.size()));
    for (const std::string& comment : comments) {
        putLe32(block, static_cast<std::uint32_t>(comment.size()));
        block += comment;
    }
    std::string file = "fLaC";
    file += static_cast<char>(0x84);
    file += static_cast<char>(block.size() >> 16);
    file += static_cast<char>(block.size() >> 8);
    file += static_cast<char>(block.size());
    file += block;
    const auto path = scratchFile(name);
    std::ofstream(path, std::ios::binary) << file;
    return path;
}

// A FLAC file whose comment block is 16 MiB of short comments of one field.
std::filesystem::path repeatedComments() {
    std::vector<std::string> comments;
    std::size_t size = 0;
    while (size < 16'000'000) {
        comments.push_back("A=" + std::to_string(comments.size() % 100000));
        size += 4 + comments.back().size();
    }
    return flacOfComments(comments, "comments.flac");
}

void putSyncsafe(std::string& out, std::uint32_t v) {
    for (int shift = 21; shift >= 0; shift -= 7) out += static_cast<char>((v >> shift) & 0x7F);
}

std::string id3Frame(std::string_view id, const std::string& data) {
    std::string frame(id);
    putSyncsafe(frame, static_cast<std::uint32_t>(data.size()));
    frame += std::string(2, '\0');
    return frame + data;
}

// An MP3 file: an ID3v2.4 tag with title, artist, album, a JPEG-typed cover of
// `pictureBytes` bytes and a year after it, then 1 MB standing for the audio.
std::filesystem::path coverArtMp3(std::int64_t pictureBytes) {
    std::string picture = std::string("\0image/jpeg\0", 12) + '\3' + std::string("\0", 1);
    std::uint32_t noise = 0x9E3779B9;
    for (std::int64_t i = 0; i < pictureBytes; ++i) {
        noise = noise * 1664525u + 1013904223u;
        picture += static_cast<char>(noise >> 24);
    }
    const auto text = [](std::string_view value) { return std::string(1, '\3') + std::string(value); };
    const std::string frames = id3Frame("TIT2", text("Cover song")) + id3Frame("TPE1", text("Band")) +
                               id3Frame("TALB", text("Album")) + id3Frame("APIC", picture) +
                               id3Frame("TDRC", text("2024"));
    std::string file = "ID3";
    file += '\4';
    file += std::string(2, '\0');
    putSyncsafe(file, static_cast<std::uint32_t>(frames.size()));
    file += frames;
    std::string audio(1'000'000, '\0');
    for (std::size_t i = 0; i < audio.size(); i += 418) audio.replace(i, 4, "\xFF\xFB\x90\x64");
    file += audio;
    const auto path = scratchFile("cover-" + std::to_string(pictureBytes) + ".mp3");
    std::ofstream(path, std::ios::binary) << file;
    return path;
}

void BM_CoverArtMp3Tags(benchmark::State& state) {
    const auto path = coverArtMp3(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(AudioTagReader::read(path));
    std::filesystem::remove(path);
}
BENCHMARK(BM_CoverArtMp3Tags)->Arg(100'000)->Arg(500'000)->Arg(2'000'000)->Unit(benchmark::kMicrosecond);

void BM_CoverArtMp3TagsTagLib(benchmark::State& state) {
    const auto path = coverArtMp3(state.range(0));
    for (auto _ : state) {
        const TagLib::FileRef file(path.c_str(), false);
        benchmark::DoNotOptimize(file.tag()->title());
        benchmark::DoNotOptimize(file.tag()->artist());
        benchmark::DoNotOptimize(file.tag()->album());
        benchmark::DoNotOptimize(file.tag()->year());
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_CoverArtMp3TagsTagLib)->Arg(100'000)->Arg(500'000)->Arg(2'000'000)->Unit(benchmark::kMicrosecond);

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

void readNamedComments(benchmark::State& state, const std::vector<std::string>& names) {
    std::vector<std::string> comments;
    for (const std::string& name : names) comments.push_back(name + "=v");
    const auto path = flacOfComments(comments, "names.flac");
    for (auto _ : state) {
        if (AudioTagReader::read(path).size() !=
            std::min<std::size_t>(names.size(), AudioTagReader::Collector::maxFields))
            state.SkipWithError("a field was lost");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    std::filesystem::remove(path);
}

void BM_OrdinaryCommentNames(benchmark::State& state) {
    readNamedComments(state, cadenzio::testing::ordinaryKeys(static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(BM_OrdinaryCommentNames)->Arg(10'000)->Arg(40'000)->Unit(benchmark::kMillisecond);

void BM_CommentNamesOfOneHash(benchmark::State& state) {
    readNamedComments(state, cadenzio::testing::keysOfOneStringHash(static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(BM_CommentNamesOfOneHash)->Arg(10'000)->Arg(40'000)->Unit(benchmark::kMillisecond);

} // namespace
