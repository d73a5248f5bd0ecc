// Decoding a song of 1, 5 and 20 minutes (stereo, 44.1 kHz) to 32-bit float at
// 48 kHz: the project's decoder against a plain FFmpeg loop (demux, decode, convert,
// drain the converter) on the same file in the same run, the two in alternating
// order. Both must give the same frames, sample for sample; a run where they differ
// fails. Both write their result into fresh pages from the system: ours maps a
// song's storage for each decode and gives it back when the song is let go, and a
// program that decodes a file once gets fresh pages too; a result kept on the
// heap would find warm pages only because the benchmark decodes the same song
// again and again. Counters per format and length: both times, their ratio (1.0 =
// no overhead), the peak resident memory one decode of ours adds and the size of
// the decoded result.
//
// And the most memory one decode holds against the sound it gives, by the length
// the file states: a 10-minute FLAC (230 MB of sound at 48 kHz) that states its
// length, states none (as one written to a pipe, which the encoder cannot go back
// to fill in) or states three times its length. Storage that grew or shrank by
// copying held the sound twice for a moment: in the build with sanitizers 518 MB
// for the file that states none, 484 MB for the one that states too much, and
// 265 MB for the one that states its length; grown and cut in place, 246 to 258 MB.
#include "audio/decoding/AudioFileDecoder.hpp"
#include "audio/decoding/PCMSamples.hpp"
#include "audio/support/MediaFixtures.hpp"

#include <benchmark/benchmark.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
}

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

constexpr int targetRate = 48000;

void run(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int status = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0 || waitpid(pid, &status, 0) < 0 ||
        !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("failed: " + arguments[0]);
}

struct SongFolder {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("cadenzio-bench-" + std::to_string(getpid()));
    SongFolder() { std::filesystem::create_directories(path); }
    ~SongFolder() { std::filesystem::remove_all(path); }
};

// Stereo pink noise at 44.1 kHz of the given length in the format, made once per run.
const std::filesystem::path& song(const std::string& extension, const std::string& codec, std::int64_t minutes) {
    static const SongFolder folder;
    static std::map<std::string, std::filesystem::path> made;
    const std::string name = "song-" + std::to_string(minutes) + "min." + extension;
    if (auto found = made.find(name); found != made.end()) return found->second;
    const auto path = folder.path / name;
    run({"ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y", "-f", "lavfi", "-i",
         "anoisesrc=d=" + std::to_string(minutes * 60) + ":c=pink:r=44100:a=0.3", "-ac", "2", "-c:a", codec,
         path.string()});
    return made.emplace(name, path).first->second;
}

// FFmpeg's own loop: demux, decode, convert every frame to interleaved stereo float
// at 48 kHz, and drain what the converter still holds at the end. An MP4 stream ends
// where its container says, so that the encoder's padding after it (AAC's) is cut as
// the decoder under test cuts it.
cadenzio::PCMSamples ffmpegDecode(const std::filesystem::path& path) {
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) throw std::runtime_error("open");
    avformat_find_stream_info(format, nullptr);
    const AVCodec* codec = nullptr;
    const int index = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    AVCodecContext* decoder = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(decoder, format->streams[index]->codecpar);
    decoder->pkt_timebase = format->streams[index]->time_base;
    avcodec_open2(decoder, codec, nullptr);
    SwrContext* converter = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    // Room for the whole result at once, in the same storage, mapped afresh: the
    // decoder under test grows its storage in place as the sound comes.
    cadenzio::PCMSamples samples;
    samples.reserve(static_cast<std::size_t>((av_rescale(format->duration, targetRate, AV_TIME_BASE) + 16384) * 2));
    const auto convert = [&](const std::uint8_t** in, int count) {
        const int room = swr_get_out_samples(converter, count);
        const std::size_t start = samples.size();
        samples.resize(start + static_cast<std::size_t>(room) * 2);
        auto* out = reinterpret_cast<std::uint8_t*>(samples.data() + start);
        const int made = swr_convert(converter, &out, room, in, count);
        samples.resize(start + static_cast<std::size_t>(std::max(made, 0)) * 2);
    };
    const AVStream* stream = format->streams[index];
    const bool declaresLength = std::string_view(format->iformat->name).starts_with("mov,") &&
                                stream->duration != AV_NOPTS_VALUE && stream->duration > 0;
    std::int64_t decodedFrames = 0;
    const auto drain = [&] {
        while (avcodec_receive_frame(decoder, frame) >= 0) {
            int count = frame->nb_samples;
            if (declaresLength) {
                const std::int64_t declared =
                    av_rescale_q(stream->duration, stream->time_base, AVRational{1, frame->sample_rate});
                count = static_cast<int>(std::clamp<std::int64_t>(declared - decodedFrames, 0, count));
            }
            decodedFrames += count;
            if (!converter) {
                swr_alloc_set_opts2(&converter, &frame->ch_layout, AV_SAMPLE_FMT_FLT, targetRate, &frame->ch_layout,
                                    static_cast<AVSampleFormat>(frame->format), frame->sample_rate, 0, nullptr);
                swr_init(converter);
            }
            convert(const_cast<const std::uint8_t**>(frame->extended_data), count);
            av_frame_unref(frame);
        }
    };
    while (av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == index && avcodec_send_packet(decoder, packet) >= 0) drain();
        av_packet_unref(packet);
    }
    avcodec_send_packet(decoder, nullptr);
    drain();
    if (converter) convert(nullptr, 0);
    av_frame_free(&frame);
    av_packet_free(&packet);
    swr_free(&converter);
    avcodec_free_context(&decoder);
    avformat_close_input(&format);
    return samples;
}

long statusKilobytes(const char* field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
    }
    return 0;
}

// Starts a new peak of resident memory at the current size (Linux: clear_refs 5).
bool resetPeakMemory() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    return static_cast<bool>(clear.flush());
}

/// Empty when both decodes gave the same frames, sample for sample.
std::string difference(std::span<const float> ours, std::span<const float> plain) {
    if (ours.size() != plain.size())
        return "ours has " + std::to_string(ours.size() / 2) + " frames, the plain loop " +
               std::to_string(plain.size() / 2);
    const auto at = std::mismatch(ours.begin(), ours.end(), plain.begin());
    if (at.first != ours.end()) return "frame " + std::to_string((at.first - ours.begin()) / 2) + " differs";
    return "";
}

void decodeSong(benchmark::State& state, const std::string& extension, const std::string& codec) {
    const auto& path = song(extension, codec, state.range(0));
    double ours = 0, theirs = 0, peakMB = 0, resultMB = 0;
    using Clock = std::chrono::steady_clock;
    bool oursFirst = true;
    for (auto _ : state) {
        std::optional<cadenzio::PCMBuffer> buffer;
        cadenzio::PCMSamples plain;
        const auto runOurs = [&] {
            const bool measured = resetPeakMemory();
            const long before = statusKilobytes("VmRSS:");
            const auto start = Clock::now();
            buffer = cadenzio::AudioFileDecoder::decode(path, targetRate);
            const auto elapsed = Clock::now() - start;
            if (measured) peakMB = std::max(peakMB, static_cast<double>(statusKilobytes("VmHWM:") - before) / 1e3);
            ours += std::chrono::duration<double>(elapsed).count();
            state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
        };
        const auto runPlain = [&] {
            const auto start = Clock::now();
            plain = ffmpegDecode(path);
            theirs += std::chrono::duration<double>(Clock::now() - start).count();
        };
        if (oursFirst) {
            runOurs(), runPlain();
        } else {
            runPlain(), runOurs();
        }
        oursFirst = !oursFirst;
        resultMB = static_cast<double>(buffer->interleavedSamples().size() * sizeof(float)) / 1e6;
        if (const std::string mismatch = difference(buffer->interleavedSamples(), plain); !mismatch.empty()) {
            state.SkipWithError(mismatch.c_str());
            break;
        }
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["ffmpeg_ms"] = theirs / iterations * 1e3;
    state.counters["cadenzio_ms"] = ours / iterations * 1e3;
    state.counters["ratio"] = ours / theirs;
    state.counters["peak_MB"] = peakMB;
    state.counters["result_MB"] = resultMB;
}

BENCHMARK_CAPTURE(decodeSong, flac, std::string("flac"), std::string("flac"))
    ->ArgName("minutes")
    ->Arg(1)
    ->Arg(5)
    ->Arg(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(4);
BENCHMARK_CAPTURE(decodeSong, mp3, std::string("mp3"), std::string("libmp3lame"))
    ->ArgName("minutes")
    ->Arg(1)
    ->Arg(5)
    ->Arg(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(4);
BENCHMARK_CAPTURE(decodeSong, aac, std::string("m4a"), std::string("aac"))
    ->ArgName("minutes")
    ->Arg(1)
    ->Arg(5)
    ->Arg(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(4);

/// A copy of the 10-minute FLAC song that states `statedTimes` times its length
/// (0: no length).
std::filesystem::path flacStating(std::int64_t statedTimes) {
    constexpr std::int64_t minutes = 10;
    const std::filesystem::path& original = song("flac", "flac", minutes);
    const auto copy = original.parent_path() / ("stating-" + std::to_string(statedTimes) + ".flac");
    std::filesystem::copy_file(original, copy, std::filesystem::copy_options::overwrite_existing);
    cadenzio::test::stateFlacLength(copy, static_cast<std::uint64_t>(statedTimes * minutes * 60 * 44100));
    return copy;
}

void decodePeak(benchmark::State& state) {
    const std::filesystem::path path = flacStating(state.range(0));
    double peakMB = 0, soundMB = 0;
    for (auto _ : state) {
        resetPeakMemory();
        const long before = statusKilobytes("VmRSS:");
        const cadenzio::PCMBuffer buffer = cadenzio::AudioFileDecoder::decode(path, targetRate);
        peakMB = std::max(peakMB, static_cast<double>(statusKilobytes("VmHWM:") - before) / 1e3);
        soundMB = static_cast<double>(buffer.interleavedSamples().size() * sizeof(float)) / 1e6;
    }
    state.counters["peak_MB"] = peakMB;
    state.counters["sound_MB"] = soundMB;
    state.counters["peak_per_sound"] = peakMB / soundMB;
}

BENCHMARK(decodePeak)->ArgName("stated_times")->Arg(1)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
