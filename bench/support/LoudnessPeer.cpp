// The import benchmark's peer: a plain command-line program that measures songs
// the way the import measures them, with FFmpeg and libebur128 in place of ours.
// Each file is decoded at its own rate, converted to interleaved 32-bit float and
// given to libebur128 for its integrated loudness (BS.1770 gating) and its sample
// peak; nothing else (no true peak, no loudness range). It prints a line per file:
// "<LUFS>\t<peak dBFS>\t<path>", and exits 1 when a file could not be measured.
//
//   cadenzio_loudness_peer <file>…   measures the files given
//   cadenzio_loudness_peer           takes one path per read from standard input:
//                                    started several times on one packet socket,
//                                    each process takes the next file when it is
//                                    free, as the import's workers do.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
}

#include <ebur128.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Measured {
    double lufs = 0;
    double peakDBFS = 0;
};

/// FFmpeg's and libebur128's objects of one file, freed together.
struct Decoding {
    AVFormatContext* format = nullptr;
    AVCodecContext* decoder = nullptr;
    SwrContext* converter = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    ebur128_state* meter = nullptr;

    ~Decoding() {
        if (meter) ebur128_destroy(&meter);
        av_frame_free(&frame);
        av_packet_free(&packet);
        swr_free(&converter);
        avcodec_free_context(&decoder);
        avformat_close_input(&format);
    }
};

std::optional<Measured> measure(const char* path) {
    Decoding d;
    if (avformat_open_input(&d.format, path, nullptr, nullptr) < 0) return std::nullopt;
    if (avformat_find_stream_info(d.format, nullptr) < 0) return std::nullopt;
    const AVCodec* codec = nullptr;
    const int index = av_find_best_stream(d.format, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (index < 0) return std::nullopt;
    d.decoder = avcodec_alloc_context3(codec);
    if (!d.decoder || avcodec_parameters_to_context(d.decoder, d.format->streams[index]->codecpar) < 0 ||
        avcodec_open2(d.decoder, codec, nullptr) < 0)
        return std::nullopt;
    const int channels = d.decoder->ch_layout.nb_channels;
    const int rate = d.decoder->sample_rate;
    if (channels < 1 || rate < 1) return std::nullopt;
    d.meter = ebur128_init(static_cast<unsigned>(channels), static_cast<unsigned long>(rate),
                           EBUR128_MODE_I | EBUR128_MODE_SAMPLE_PEAK);
    if (!d.meter) return std::nullopt;

    std::vector<float> interleaved;
    const auto add = [&]() -> bool {
        if (!d.converter &&
            (swr_alloc_set_opts2(&d.converter, &d.frame->ch_layout, AV_SAMPLE_FMT_FLT, rate, &d.frame->ch_layout,
                                 static_cast<AVSampleFormat>(d.frame->format), rate, 0, nullptr) < 0 ||
             swr_init(d.converter) < 0))
            return false;
        const int count = d.frame->nb_samples;
        interleaved.resize(static_cast<std::size_t>(count) * static_cast<std::size_t>(channels));
        auto* out = reinterpret_cast<std::uint8_t*>(interleaved.data());
        const int made =
            swr_convert(d.converter, &out, count, const_cast<const std::uint8_t**>(d.frame->extended_data), count);
        return made >= 0 &&
               ebur128_add_frames_float(d.meter, interleaved.data(), static_cast<std::size_t>(made)) == EBUR128_SUCCESS;
    };
    bool failed = false;
    const auto drain = [&] {
        while (!failed && avcodec_receive_frame(d.decoder, d.frame) >= 0) {
            failed = !add();
            av_frame_unref(d.frame);
        }
    };
    while (!failed && av_read_frame(d.format, d.packet) >= 0) {
        if (d.packet->stream_index == index && avcodec_send_packet(d.decoder, d.packet) >= 0) drain();
        av_packet_unref(d.packet);
    }
    avcodec_send_packet(d.decoder, nullptr);
    drain();
    if (failed) return std::nullopt;

    Measured measured;
    if (ebur128_loudness_global(d.meter, &measured.lufs) != EBUR128_SUCCESS) return std::nullopt;
    double peak = 0;
    for (int channel = 0; channel < channels; ++channel) {
        double channelPeak = 0;
        if (ebur128_sample_peak(d.meter, static_cast<unsigned>(channel), &channelPeak) != EBUR128_SUCCESS)
            return std::nullopt;
        peak = std::max(peak, channelPeak);
    }
    measured.peakDBFS = peak > 0 ? 20 * std::log10(peak) : -std::numeric_limits<double>::infinity();
    return measured;
}

/// Measures the file and prints its line; false when it could not be measured.
bool report(const char* path) {
    const std::optional<Measured> measured = measure(path);
    if (!measured) {
        std::fprintf(stderr, "cannot measure %s\n", path);
        return false;
    }
    std::printf("%.4f\t%.4f\t%s\n", measured->lufs, measured->peakDBFS, path);
    std::fflush(stdout);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    av_log_set_level(AV_LOG_ERROR);
    bool allMeasured = true;
    if (argc > 1) {
        for (int i = 1; i < argc; ++i) allMeasured = report(argv[i]) && allMeasured;
        return allMeasured ? 0 : 1;
    }
    std::string path(4096, '\0');
    for (;;) {
        const ssize_t length = ::read(0, path.data(), path.size() - 1);
        if (length <= 0) break;
        // One path a read; typed at a terminal, it ends with the line.
        std::size_t end = static_cast<std::size_t>(length);
        if (path[end - 1] == '\n') --end;
        path[end] = '\0';
        allMeasured = report(path.c_str()) && allMeasured;
    }
    return allMeasured ? 0 : 1;
}
