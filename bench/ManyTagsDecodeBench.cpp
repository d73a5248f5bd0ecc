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
//
// And for what FFmpeg would inflate beyond what the mask foretells, each in a
// 30-second song: an ID3v2.3 tag whose extended header FFmpeg reads otherwise,
// with two compressed frames of 1 GiB, before an MP3 or FLAC file or in a chunk of
// a WAV or AIFF file (an MP3 of 889 KB with frames of 200 MiB took 22 s and 850
// MB); an ADTS stream with a tag after every 300 frames whose compressed frame
// inflates to 200 MiB, past the largest allocation (61 s, 659 MB), or to 120 MiB,
// within it, where the decode's time runs out at the first; one with a tag of 16
// MiB after every frame, where the opening's time runs out; and an M4A whose
// movie atom holds a compressed movie of 1 GiB in a protection or codec box (20 s,
// 1.08 GB). "peak MB" is the most memory a decode held beyond what the process
// held before it.
#include "audio/decoding/AudioFileDecoder.hpp"
#include "audio/support/MediaFixtures.hpp"
#include "core/io/AtomicFile.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace cadenzio;

std::filesystem::path song(const std::string& name, std::vector<std::string> encoding, int seconds) {
    static const test::TempFolder folder;
    const std::filesystem::path file = folder / name;
    std::vector<std::string> arguments = {
        "-f", "lavfi", "-i", "aevalsrc=0.5*sin(2*PI*440*t)|0.3*sin(2*PI*660*t):s=44100:d=" + std::to_string(seconds)};
    arguments.insert(arguments.end(), encoding.begin(), encoding.end());
    arguments.push_back(file.string());
    test::ffmpeg(arguments);
    return file;
}

std::filesystem::path taggedSong(const std::string& extension, std::vector<std::string> encoding, std::size_t tags) {
    const std::filesystem::path file = song(std::to_string(tags) + "-tags" + extension, std::move(encoding), 2);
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

long statusKilobytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(field)) return std::stol(line.substr(field.size()));
    }
    return 0;
}

/// Decodes the file over and over, counting decodes that fail, with the most
/// memory a decode held: each starts a new peak at the present size (Linux:
/// clear_refs 5).
void decodeAgain(benchmark::State& state, const std::filesystem::path& file) {
    std::int64_t refused = 0;
    double peakMB = 0;
    for (auto _ : state) {
        std::ofstream("/proc/self/clear_refs") << "5";
        const long before = statusKilobytes("VmRSS:");
        try {
            benchmark::DoNotOptimize(AudioFileDecoder::decode(file));
        } catch (const FileError&) {
            ++refused;
        }
        peakMB = std::max(peakMB, static_cast<double>(statusKilobytes("VmHWM:") - before) / 1e3);
    }
    state.counters["refused"] = static_cast<double>(refused) / static_cast<double>(state.iterations());
    state.counters["peak MB"] = peakMB;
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

const std::vector<std::string> mp3 = {"-c:a", "libmp3lame", "-id3v2_version", "0"};
const std::vector<std::string> adts = {"-c:a", "aac", "-f", "adts"};
const std::vector<std::string> m4a = {"-c:a", "aac"};

void decodeTagReadTwoWays(benchmark::State& state, const std::string& extension,
                          const std::vector<std::string>& encoding) {
    static const std::string tag = test::id3TagReadTwoWays(1024 * mebibyte);
    const std::filesystem::path file = song("two-ways" + extension, encoding, 30);
    test::addId3Tag(file, tag);
    decodeAgain(state, file);
}
BENCHMARK_CAPTURE(decodeTagReadTwoWays, mp3, std::string(".mp3"), mp3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(decodeTagReadTwoWays, wav, std::string(".wav"), std::vector<std::string>{})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(decodeTagReadTwoWays, aiff, std::string(".aiff"), std::vector<std::string>{})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(decodeTagReadTwoWays, flac, std::string(".flac"), std::vector<std::string>{})
    ->Unit(benchmark::kMillisecond);

/// The ADTS song under the name given, with a tag after every `frames` frames
/// whose compressed frame inflates to `inflatedMiB`; none for 0.
void decodeTagsBetweenFrames(benchmark::State& state, const std::string& name, std::uint64_t inflatedMiB,
                             std::size_t frames) {
    const std::filesystem::path file = song(name, adts, 30);
    if (inflatedMiB > 0) {
        const std::string tag = test::compressedFrameTag(inflatedMiB * mebibyte);
        test::interleaveId3Tags(file, std::vector<std::string>(100, tag), frames);
    }
    state.counters["MiB"] = static_cast<double>(inflatedMiB);
    decodeAgain(state, file);
}
// Under the name of an M4A file, as the file of 61 s was; tags after every frame
// under the name of an ADTS file, which FFmpeg only then takes for one.
BENCHMARK_CAPTURE(decodeTagsBetweenFrames, none, std::string("adts.m4a"), 0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(decodeTagsBetweenFrames, pastTheCeiling, std::string("adts.m4a"), 200, 300)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(decodeTagsBetweenFrames, withinTheCeiling, std::string("adts.m4a"), 120, 300)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(decodeTagsBetweenFrames, whileOpening, std::string("adts.aac"), 16, 1)->Unit(benchmark::kMillisecond);

void decodeCompressedMovieInBoxes(benchmark::State& state, const std::vector<std::string>& boxes) {
    const std::filesystem::path file = song("in-boxes.m4a", m4a, 30);
    test::addCompressedMovieInBoxes(file, boxes, 1024 * mebibyte);
    decodeAgain(state, file);
}
BENCHMARK_CAPTURE(decodeCompressedMovieInBoxes, sinf, std::vector<std::string>{"sinf"})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(decodeCompressedMovieInBoxes, schi, std::vector<std::string>{"sinf", "schi"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(decodeCompressedMovieInBoxes, wave, std::vector<std::string>{"wave"})->Unit(benchmark::kMillisecond);

} // namespace
