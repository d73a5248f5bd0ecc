#include "audio/decoding/ffmpeg/AudioStreamReader.hpp"

#include "audio/decoding/PCMSamples.hpp"
#include "audio/decoding/ffmpeg/MediaFileErrors.hpp"

#include <algorithm>
#include <cmath>
#include <new>
#include <string_view>
#include <vector>

namespace cadenzio::media {
namespace {

// The loudest sample taken as sound: 2^16 times full scale (+96 dBFS). A float
// file may go beyond full scale, but nothing recorded or mixed comes near this.
constexpr double loudestSample = 65536.0;

// Decoded frames per byte of file far above what a lossy codec gives for sound: a
// length past them is a damaged header's (an MP3 frame count). Lossless codecs
// are not bounded so: their headers count the samples exactly (FLAC's stream
// information, a WAV file's data size), and their silence may take next to
// nothing (a FLAC frame of 65,535 frames of silence takes some twenty bytes).
constexpr std::int64_t maxFramesPerFileByte = 64;

template <class Sample>
void silenceUnsound(std::uint8_t* plane, std::size_t count) {
    auto* samples = reinterpret_cast<Sample*>(plane);
    // Also false for NaN.
    for (std::size_t i = 0; i < count; ++i)
        samples[i] = std::fabs(samples[i]) <= loudestSample ? samples[i] : Sample(0);
}

template <class Sample>
void silenceUnsoundPlanes(AVFrame& frame, bool planar) {
    if (av_frame_make_writable(&frame) < 0) throw std::bad_alloc();
    const auto channels = static_cast<std::size_t>(frame.ch_layout.nb_channels);
    const auto frames = static_cast<std::size_t>(frame.nb_samples);
    if (!planar) return silenceUnsound<Sample>(frame.extended_data[0], frames * channels);
    for (std::size_t c = 0; c < channels; ++c) silenceUnsound<Sample>(frame.extended_data[c], frames);
}

// A float stream may carry values that are not sound: not numbers (NaN, ±infinity),
// or so far beyond full scale that the conversion to 32-bit float makes them
// infinite (±1e300 in a 64-bit file) or the resampler makes them or their
// neighbours infinite or huge (the largest floats). They are read as silence here,
// before any conversion. What the converter then makes of the rest (a change of
// format, rate or channels, each output a weighted sum of a few dozen samples)
// stays far within the float range, so that no meter, waveform or mix downstream
// ever meets a value that is not finite.
void silenceUnsoundSamples(AVFrame& frame) {
    switch (frame.format) {
    case AV_SAMPLE_FMT_FLT: return silenceUnsoundPlanes<float>(frame, false);
    case AV_SAMPLE_FMT_FLTP: return silenceUnsoundPlanes<float>(frame, true);
    case AV_SAMPLE_FMT_DBL: return silenceUnsoundPlanes<double>(frame, false);
    case AV_SAMPLE_FMT_DBLP: return silenceUnsoundPlanes<double>(frame, true);
    default: return;
    }
}

// Holds FFmpeg's work on the input to a budget of time while it lives.
class TimeLimit {
public:
    TimeLimit(MediaInput& input, ProcessorTimeBudget& budget) : input_(input) { input_.limitTime(&budget); }
    ~TimeLimit() { input_.limitTime(nullptr); }
    TimeLimit(const TimeLimit&) = delete;
    TimeLimit& operator=(const TimeLimit&) = delete;

private:
    MediaInput& input_;
};

} // namespace

AudioStreamReader::AudioStreamReader(const std::filesystem::path& path, std::stop_token stop)
    : AudioStreamReader(MediaInput(path, std::move(stop))) {}

AudioStreamReader::AudioStreamReader(MediaInput input) : input_(std::move(input)) {
    const std::filesystem::path& path = input_.path();
    stream_ = input_.firstAudioStream();
    if (!stream_) throw readError(path);
    input_.keepOnly(stream_);
    const AVCodec* codec = avcodec_find_decoder(stream_->codecpar->codec_id);
    decoder_.reset(codec ? avcodec_alloc_context3(codec) : nullptr);
    int opened =
        decoder_ ? avcodec_parameters_to_context(decoder_.get(), stream_->codecpar) : AVERROR_DECODER_NOT_FOUND;
    if (opened >= 0) {
        decoder_->pkt_timebase = stream_->time_base;
        opened = avcodec_open2(decoder_.get(), codec, nullptr);
    }
    if (opened < 0) throw readError(path);
}

std::optional<std::int64_t> AudioStreamReader::estimatedFrames() const {
    const int rate = stream_->codecpar->sample_rate;
    if (rate <= 0) return std::nullopt;
    if (stream_->duration != AV_NOPTS_VALUE && stream_->duration > 0)
        return av_rescale_q(stream_->duration, stream_->time_base, AVRational{1, rate});
    if (input_.context()->duration != AV_NOPTS_VALUE && input_.context()->duration > 0)
        return av_rescale(input_.context()->duration, rate, AV_TIME_BASE);
    return std::nullopt;
}

std::optional<AudioStreamReader::PacketTotals> AudioStreamReader::indexedPackets() const {
    const int entries = avformat_index_get_entries_count(stream_);
    if (stream_->nb_frames <= 0 || entries < stream_->nb_frames) return std::nullopt;
    PacketTotals totals{entries, 0};
    for (int i = 0; i < entries; ++i)
        totals.bytes += static_cast<std::uint64_t>(avformat_index_get_entry(stream_, i)->size);
    return totals;
}

std::optional<std::int64_t> AudioStreamReader::statedFrames() const {
    if (input_.context()->duration_estimation_method == AVFMT_DURATION_FROM_BITRATE) return std::nullopt;
    const std::optional<std::int64_t> frames = estimatedFrames();
    const AVCodecDescriptor* codec = decoder_->codec_descriptor;
    const bool lossless = codec && (codec->props & AV_CODEC_PROP_LOSSLESS);
    if (!frames || (!lossless && static_cast<std::uint64_t>(*frames / maxFramesPerFileByte) > input_.size()))
        return std::nullopt;
    return frames;
}

std::optional<std::int64_t> AudioStreamReader::declaredFrames(int rate) const {
    const std::string_view container = input_.context()->iformat->name;
    if (!container.starts_with("mov,") || rate <= 0) return std::nullopt;
    if (stream_->duration == AV_NOPTS_VALUE || stream_->duration <= 0) return std::nullopt;
    return av_rescale_q(stream_->duration, stream_->time_base, AVRational{1, rate});
}

bool AudioStreamReader::readPacket(AVPacket* packet) {
    while (input_.read(packet)) {
        if (packet->stream_index == stream_->index) return true;
    }
    return false;
}

bool AudioStreamReader::decodesAFrame(int packetLimit) {
    PacketPtr packet(av_packet_alloc());
    FramePtr frame(av_frame_alloc());
    if (!packet || !frame) return false;
    ProcessorTimeBudget budget(decodeAllowance);
    const TimeLimit limit(input_, budget);
    try {
        for (int read = 0; read < packetLimit && readPacket(packet.get()); ++read) {
            if (input_.isProtected()) return false;
            if (avcodec_send_packet(decoder_.get(), packet.get()) < 0) continue;
            if (avcodec_receive_frame(decoder_.get(), frame.get()) >= 0) return true;
        }
    } catch (const FileError&) {
    }
    return false;
}

bool AudioStreamReader::sameShape(const AVFrame& frame, const AVFrame& first) const {
    return frame.format == first.format && frame.sample_rate == first.sample_rate &&
           av_channel_layout_compare(&frame.ch_layout, &first.ch_layout) == 0;
}

template <class Samples>
AudioStreamReader::Outcome AudioStreamReader::decodeAll(Format format, Samples& samples,
                                                        const std::type_identity_t<PieceHandler<Samples>>& onPiece) {
    PacketPtr packet(av_packet_alloc());
    FramePtr frame(av_frame_alloc());
    FramePtr first(av_frame_alloc());
    if (!packet || !frame || !first) throw std::bad_alloc();
    Outcome outcome;
    std::optional<SampleConverter> converter;
    std::optional<std::int64_t> declared;
    ProcessorTimeBudget budget(decodeAllowance);
    const TimeLimit limit(input_, budget);

    // The handler's work is the caller's: its time, as the wall clock counts it
    // (never less than the processor time), is granted back.
    const auto handOn = [&] {
        if (!onPiece) return;
        const auto started = std::chrono::steady_clock::now();
        onPiece(samples, converter->outputChannels());
        budget.grant(std::chrono::steady_clock::now() - started);
    };
    const auto receiveFrames = [&] {
        while (avcodec_receive_frame(decoder_.get(), frame.get()) >= 0) {
            if (!converter) {
                first->format = frame->format;
                first->sample_rate = frame->sample_rate;
                av_channel_layout_copy(&first->ch_layout, &frame->ch_layout);
                converter.emplace(static_cast<AVSampleFormat>(frame->format), frame->sample_rate, frame->ch_layout,
                                  format.sampleRate.value_or(frame->sample_rate),
                                  format.channelCount.value_or(frame->ch_layout.nb_channels));
                declared = declaredFrames(frame->sample_rate);
            } else if (!sameShape(*frame, *first)) {
                ++outcome.damagedPackets;
                av_frame_unref(frame.get());
                continue;
            }
            std::int64_t frames = frame->nb_samples;
            if (declared) frames = std::clamp<std::int64_t>(*declared - outcome.decodedFrames, 0, frames);
            outcome.decodedFrames += frames;
            silenceUnsoundSamples(*frame);
            const std::size_t before = samples.size();
            converter->convert(frame->extended_data, static_cast<int>(frames), samples);
            budget.grant(allowancePerSample * (std::int64_t{frame->nb_samples} * frame->ch_layout.nb_channels +
                                               static_cast<std::int64_t>(samples.size() - before)));
            av_frame_unref(frame.get());
            handOn();
        }
    };

    try {
        while (readPacket(packet.get())) {
            if (avcodec_send_packet(decoder_.get(), packet.get()) < 0) ++outcome.damagedPackets;
            receiveFrames();
        }
    } catch (const FileError&) {
        // A decode that ran out of time is refused whole, not cut short.
        if (input_.outOfTime()) throw;
        outcome.readFailed = true;
    }
    avcodec_send_packet(decoder_.get(), nullptr);
    receiveFrames();
    if (converter) {
        converter->flush(samples);
        handOn();
    }
    outcome.sourceSampleRate = converter ? first->sample_rate : parameters().sample_rate;
    outcome.sampleRate = converter ? converter->outputRate() : format.sampleRate.value_or(parameters().sample_rate);
    outcome.channelCount =
        converter ? converter->outputChannels() : format.channelCount.value_or(parameters().ch_layout.nb_channels);
    return outcome;
}

template AudioStreamReader::Outcome AudioStreamReader::decodeAll(Format, std::vector<float>&,
                                                                 const PieceHandler<std::vector<float>>&);
template AudioStreamReader::Outcome AudioStreamReader::decodeAll(Format, PCMSamples&, const PieceHandler<PCMSamples>&);

} // namespace cadenzio::media
