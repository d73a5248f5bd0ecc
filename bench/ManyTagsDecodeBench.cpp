// Decoding a 2-second stereo song whose file carries a tag block of 0, 1,000,
// 100,000 or 300,000 one-letter tags, each under a name of its own: a WAV INFO
// list, FLAC comments, an ID3v2 tag before MP3 and an MP4 item list. FFmpeg reads
// every tag of a block it is handed before the first sample, in time that grows
// with the square of their number (300,000 took 40 s); a block past what real
// files hold is never handed to it, so every count decodes in the time of the
// untagged song.
//
// The same for blocks FFmpeg inflates first: an M4A whose movie atom is stored
// compressed with 0 to 100,000 tags, or inflating to 1 MiB, 15 MiB (the most that
// is inflated) or 1 GiB; an MP3 whose ID3v2 tag holds one compressed frame that
// inflates to 1 KiB, 15 MiB or 500 MiB. 100,000 tags in a compressed movie took
// 199 s, and the 1 GiB movie and the 500 MiB frame made FFmpeg hold 1 GB. A file
// whose compressed movie holds more than real files do has no sound to decode:
// its decode fails at once ("refused" counts it).
#include "audio/decoding/AudioFileDecoder.hpp"
#include "audio/support/MediaFixtures.hpp"
#include "core/io/AtomicFile.hpp"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace cadenzio;

std::filesystem::path taggedSong(const std::string& extension, std::vector<std::string> encoding, std::size_t tags) {
    static const test::TempFolder folder;
    const std::filesystem::path file = folder / (std::to_string(tags) + "-tags" + extension);
    std::vector<std::string> arguments = {"-f", "lavfi", "-i",
                                          "aevalsrc=0.5*sin(2*PI*440*t)|0.3*sin(2*PI*660*t):s=44100:d=2"};
    arguments.insert(arguments.end(), encoding.begin(), encoding.end());
    arguments.push_back(file.string());
    test::ffmpeg(arguments);
    if (tags > 0) test::addTags(file, tags);
    return file;
}

void decodeTaggedSong(benchmark::State& state, const std::string& extension, const std::vector<std::string>& encoding) {
    const std::filesystem::path file = taggedSong(extension, encoding, static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(AudioFileDecoder::decode(file));
    state.counters["tags"] = static_cast<double>(state.range(0));
}

void tagCounts(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(0)->Arg(1000)->Arg(100'000)->Arg(300'000)->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(decodeTaggedSong, wav, std::string(".wav"), std::vector<std::string>{})->Apply(tagCounts);
BENCHMARK_CAPTURE(decodeTaggedSong, flac, std::string(".flac"), std::vector<std::string>{})->Apply(tagCounts);
BENCHMARK_CAPTURE(decodeTaggedSong, mp3, std::string(".mp3"),
                  std::vector<std::string>{"-c:a", "libmp3lame", "-id3v2_version", "0"})
    ->Apply(tagCounts);
BENCHMARK_CAPTURE(decodeTaggedSong, m4a, std::string(".m4a"), std::vector<std::string>{"-c:a", "aac"})
    ->Apply(tagCounts);

/// Decodes the file over and over, counting decodes that fail.
void decodeAgain(benchmark::State& state, const std::filesystem::path& file) {
    std::int64_t refused = 0;
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(AudioFileDecoder::decode(file));
        } catch (const FileError&) {
            ++refused;
        }
    }
    state.counters["refused"] = static_cast<double>(refused) / static_cast<double>(state.iterations());
}

void decodeCompressedMovieOfTags(benchmark::State& state) {
    const std::filesystem::path file = taggedSong(".m4a", {"-c:a", "aac"}, static_cast<std::size_t>(state.range(0)));
    test::compressMovie(file);
    state.counters["tags"] = static_cast<double>(state.range(0));
    decodeAgain(state, file);
}
BENCHMARK(decodeCompressedMovieOfTags)->Arg(0)->Arg(1000)->Arg(100'000)->Unit(benchmark::kMillisecond);

constexpr std::int64_t mebibyte = 1024 * 1024;

void decodeCompressedMovieOfBytes(benchmark::State& state) {
    const std::filesystem::path file = taggedSong(".m4a", {"-c:a", "aac"}, 0);
    test::compressMovie(file, static_cast<std::uint64_t>(state.range(0)) * mebibyte);
    state.counters["MiB"] = static_cast<double>(state.range(0));
    decodeAgain(state, file);
}
BENCHMARK(decodeCompressedMovieOfBytes)->Arg(1)->Arg(15)->Arg(1024)->Unit(benchmark::kMillisecond);

void decodeCompressedFrame(benchmark::State& state) {
    const std::filesystem::path file = taggedSong(".mp3", {"-c:a", "libmp3lame", "-id3v2_version", "0"}, 0);
    test::addCompressedFrame(file, static_cast<std::uint64_t>(state.range(0)));
    state.counters["bytes"] = static_cast<double>(state.range(0));
    decodeAgain(state, file);
}
BENCHMARK(decodeCompressedFrame)->Arg(1024)->Arg(15 * mebibyte)->Arg(500 * mebibyte)->Unit(benchmark::kMillisecond);

} // namespace
