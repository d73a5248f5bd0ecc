// Decoding a five-minute song to 32-bit float at 48 kHz: the project's decoder
// against a plain FFmpeg decode-and-convert loop on the same file in the same run.
// Counters per format: both times, their ratio (1.0 = no overhead), the peak
// resident memory one decode adds and the size of the decoded result.
#include "audio/decoding/AudioFileDecoder.hpp"

#include <benchmark/benchmark.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
}

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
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

// Five minutes of stereo pink noise at 44.1 kHz in the format, made once per run.
const std::filesystem::path& song(const std::string& extension, const std::string& codec) {
    static const SongFolder folder;
    static std::map<std::string, std::filesystem::path> made;
    if (auto found = made.find(extension); found != made.end()) return found->second;
    const auto path = folder.path / ("song." + extension);
    run({"ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y", "-f", "lavfi", "-i",
         "anoisesrc=d=300:c=pink:r=44100:a=0.3", "-ac", "2", "-c:a", codec, path.string()});
    return made.emplace(extension, path).first->second;
}

// FFmpeg's own loop: demux, decode, convert every frame to interleaved stereo float
// at 48 kHz.
std::size_t ffmpegDecode(const std::filesystem::path& path) {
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
    // Room for the whole result, as the decoder under test reserves it, so that only
    // decoding and conversion are compared.
    std::vector<float> samples;
    samples.reserve(static_cast<std::size_t>((av_rescale(format->duration, targetRate, AV_TIME_BASE) + 16384) * 2));
    const auto drain = [&] {
        while (avcodec_receive_frame(decoder, frame) >= 0) {
            if (!converter) {
                swr_alloc_set_opts2(&converter, &frame->ch_layout, AV_SAMPLE_FMT_FLT, targetRate, &frame->ch_layout,
                                    static_cast<AVSampleFormat>(frame->format), frame->sample_rate, 0, nullptr);
                swr_init(converter);
            }
            const int room = swr_get_out_samples(converter, frame->nb_samples);
            const std::size_t start = samples.size();
            samples.resize(start + static_cast<std::size_t>(room) * 2);
            auto* out = reinterpret_cast<std::uint8_t*>(samples.data() + start);
            const int made = swr_convert(converter, &out, room, const_cast<const std::uint8_t**>(frame->extended_data),
                                         frame->nb_samples);
            samples.resize(start + static_cast<std::size_t>(made) * 2);
            av_frame_unref(frame);
        }
    };
    while (av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == index && avcodec_send_packet(decoder, packet) >= 0) drain();
        av_packet_unref(packet);
    }
    avcodec_send_packet(decoder, nullptr);
    drain();
    const std::size_t count = samples.size();
    av_frame_free(&frame);
    av_packet_free(&packet);
    swr_free(&converter);
    avcodec_free_context(&decoder);
    avformat_close_input(&format);
    return count;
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

void decodeSong(benchmark::State& state, const std::string& extension, const std::string& codec) {
    const auto& path = song(extension, codec);
    double ours = 0, theirs = 0, peakMB = 0, resultMB = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(ffmpegDecode(path));
        const auto t1 = Clock::now();
        const bool measured = resetPeakMemory();
        const long before = statusKilobytes("VmRSS:");
        const auto t2 = Clock::now();
        {
            const cadenzio::PCMBuffer buffer = cadenzio::AudioFileDecoder::decode(path, targetRate);
            benchmark::DoNotOptimize(buffer.frames());
            resultMB = static_cast<double>(buffer.interleavedSamples().size() * sizeof(float)) / 1e6;
        }
        const auto t3 = Clock::now();
        if (measured) peakMB = std::max(peakMB, static_cast<double>(statusKilobytes("VmHWM:") - before) / 1e3);
        theirs += std::chrono::duration<double>(t1 - t0).count();
        ours += std::chrono::duration<double>(t3 - t2).count();
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["ffmpeg_ms"] = theirs / iterations * 1e3;
    state.counters["cadenzio_ms"] = ours / iterations * 1e3;
    state.counters["ratio"] = ours / theirs;
    state.counters["peak_MB"] = peakMB;
    state.counters["result_MB"] = resultMB;
}

BENCHMARK_CAPTURE(decodeSong, flac, std::string("flac"), std::string("flac"))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(decodeSong, mp3, std::string("mp3"), std::string("libmp3lame"))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(decodeSong, aac, std::string("m4a"), std::string("aac"))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace
