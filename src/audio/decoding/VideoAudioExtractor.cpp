#include "audio/decoding/VideoAudioExtractor.hpp"

#include "audio/decoding/DecodeStopped.hpp"
#include "audio/decoding/DecodedSoundLimit.hpp"
#include "audio/decoding/DecoderError.hpp"
#include "audio/decoding/SoundTooLongError.hpp"
#include "audio/decoding/ffmpeg/AudioStreamReader.hpp"
#include "audio/decoding/ffmpeg/MediaFileErrors.hpp"
#include "audio/decoding/ffmpeg/MediaOutput.hpp"
#include "core/io/DiskReservation.hpp"
#include "core/io/NotEnoughSpaceError.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace cadenzio {
namespace {

using ExtractError = VideoAudioExtractor::ExtractError;

// Extensions of the containers whose every track the system knows: such a file
// without sound is a video without sound, not an unknown format.
constexpr std::array<std::string_view, 6> fullyKnownContainers = {"mov", "mp4", "m4v", "3gp", "3g2", "m4a"};
// Packets read in search of the first decodable sound, or of encryption marks.
constexpr int probePacketLimit = 10000;
constexpr int protectionPacketLimit = 16;
constexpr int defaultWAVSampleRate = 48000;
// Bytes of a float WAV file besides its samples (an RF64 header at most).
constexpr std::uint64_t wavHeaderBytes = 4096;
// Bytes of an M4A file besides its packets: its header, and its index of the
// packets' sizes and places.
constexpr std::uint64_t m4aHeaderBytes = 64 * 1024;
constexpr std::uint64_t m4aIndexBytesPerPacket = 16;
// A sound without a full index is taken an eighth larger than its stream states:
// its bit rate is an average. Its packets are counted as AAC's, of 1024 frames
// each (Apple Lossless packets hold more).
constexpr double statedBytesMargin = 1.125;
constexpr std::int64_t aacFramesPerPacket = 1024;

std::uint64_t m4aBytes(std::uint64_t packetBytes, std::int64_t packets) {
    return packetBytes + m4aHeaderBytes + m4aIndexBytesPerPacket * static_cast<std::uint64_t>(packets);
}

std::string lowerExtension(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    if (!extension.empty()) extension.erase(0, 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c); });
    return extension;
}

bool isCopyable(const AVCodecParameters& sound) {
    const bool codec = sound.codec_id == AV_CODEC_ID_AAC || sound.codec_id == AV_CODEC_ID_ALAC;
    return codec && (sound.ch_layout.nb_channels == 1 || sound.ch_layout.nb_channels == 2);
}

void removeIfPresent(const std::filesystem::path& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

void createFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) throw media::writeError(folder);
}

// The sound's packets copied unchanged into an M4A file, in the room reserved for it.
void passThrough(const std::filesystem::path& video, const std::filesystem::path& destination,
                 const std::stop_token& stop, DiskReservation& room) {
    removeIfPresent(destination);
    media::MediaInput input(video, stop);
    const AVStream* source = input.firstAudioStream();
    if (!source) throw ExtractError(ExtractError::Code::unreadable);
    input.keepOnly(source);
    media::MediaOutput output(destination, "ipod");
    if (avcodec_parameters_copy(output.stream()->codecpar, source->codecpar) < 0)
        throw ExtractError(ExtractError::Code::writeFailed);
    output.stream()->codecpar->codec_tag = 0;
    output.stream()->time_base = source->time_base;
    if (output.start() < 0) throw ExtractError(ExtractError::Code::writeFailed);

    media::PacketPtr packet(av_packet_alloc());
    if (!packet) throw ExtractError(ExtractError::Code::writeFailed);
    std::uint64_t packetBytes = 0;
    std::int64_t packets = 0;
    try {
        while (input.read(packet.get())) {
            if (packet->stream_index != source->index) continue;
            av_packet_rescale_ts(packet.get(), source->time_base, output.stream()->time_base);
            packet->pos = -1;
            packetBytes += static_cast<std::uint64_t>(packet->size);
            room.growTo(m4aBytes(packetBytes, ++packets));
            if (output.write(packet.get()) < 0) throw ExtractError(ExtractError::Code::writeFailed);
            room.wrote(packetBytes);
        }
    } catch (const FileError&) {
        throw ExtractError(ExtractError::Code::unreadable);
    }
    if (output.finish() < 0) throw ExtractError(ExtractError::Code::writeFailed);
}

void describeFloatWAV(AVCodecParameters& stream, int sampleRate, int channels) {
    stream.codec_type = AVMEDIA_TYPE_AUDIO;
    stream.codec_id = AV_CODEC_ID_PCM_F32LE;
    stream.sample_rate = sampleRate;
    av_channel_layout_default(&stream.ch_layout, channels);
    stream.bits_per_coded_sample = 32;
    stream.block_align = 4 * channels;
    stream.bit_rate = static_cast<std::int64_t>(sampleRate) * channels * 32;
}

// How the sound is written out to a WAV file: its channels and rate, and the
// frames it may take, judged before anything is written.
struct WAVPlan {
    int channels = 2;
    int sampleRate = defaultWAVSampleRate;
    /// Past these the song could not hold the sound.
    std::int64_t heldFrames = 0;
    /// The video states how long its sound is.
    bool lengthStated = false;
    /// The room held on the destination's disk.
    DiskReservation room;
};

// The sound's length as the video states it is judged against what a song may hold,
// and its room is taken on the disk of the folder it is written to.
WAVPlan planWAV(const media::AudioStreamReader& reader, const std::filesystem::path& toDirectory) {
    const AVCodecParameters& source = reader.parameters();
    const int channels = source.ch_layout.nb_channels == 1 ? 1 : 2;
    const int sampleRate = source.sample_rate > 0 ? source.sample_rate : defaultWAVSampleRate;
    std::uint64_t bytes = wavHeaderBytes;
    const std::optional<std::int64_t> stated = reader.statedFrames();
    if (stated) {
        DecodedSoundLimit::judge(*stated, sampleRate, channels, sampleRate);
        bytes += static_cast<std::uint64_t>(*stated) * static_cast<std::uint64_t>(channels) * sizeof(float);
    }
    return WAVPlan{channels, sampleRate, DecodedSoundLimit::frames(channels), stated.has_value(),
                   DiskReservation(toDirectory, bytes)};
}

// The sound decoded to 32-bit float at its own rate, mono or stereo, in a WAV file;
// written only as far as the plan allows, whatever the video holds beyond what it states.
void writeFloatWAV(media::AudioStreamReader& reader, WAVPlan& plan, const std::filesystem::path& destination,
                   const std::stop_token& stop) {
    const int channels = plan.channels;
    media::MediaOutput output(destination, "wav");
    describeFloatWAV(*output.stream()->codecpar, plan.sampleRate, channels);
    output.stream()->time_base = AVRational{1, plan.sampleRate};
    // Sizes past 4 GiB (about three hours of stereo) need the RF64 form of the header.
    if (output.start({{"rf64", "auto"}}) < 0) throw media::writeError(destination);

    media::PacketPtr packet(av_packet_alloc());
    if (!packet) throw ExtractError(ExtractError::Code::writeFailed);
    std::int64_t writtenFrames = 0;
    std::vector<float> piece;
    media::AudioStreamReader::Outcome outcome;
    try {
        outcome = reader.decodeAll({plan.sampleRate, channels}, piece, [&](std::vector<float>& samples, int) {
            if (stop.stop_requested()) throw DecodeStopped();
            const auto frames = static_cast<std::int64_t>(samples.size()) / channels;
            if (frames == 0) return;
            if (writtenFrames + frames > plan.heldFrames) {
                const double limitSeconds = static_cast<double>(plan.heldFrames) / plan.sampleRate;
                throw plan.lengthStated ? SoundTooLongError(std::nullopt, limitSeconds)
                                        : SoundTooLongError::ofUnstatedLength(limitSeconds);
            }
            const auto bytes = static_cast<int>(frames * channels * sizeof(float));
            const auto sampleBytes = static_cast<std::uint64_t>((writtenFrames + frames) * channels) * sizeof(float);
            plan.room.growTo(sampleBytes + wavHeaderBytes);
            if (av_new_packet(packet.get(), bytes) < 0) throw ExtractError(ExtractError::Code::writeFailed);
            std::memcpy(packet->data, samples.data(), static_cast<std::size_t>(bytes));
            packet->pts = packet->dts = writtenFrames;
            packet->duration = frames;
            if (output.write(packet.get()) < 0) throw media::writeError(destination);
            plan.room.wrote(sampleBytes);
            writtenFrames += frames;
            samples.clear();
        });
    } catch (const DecoderError&) {
        throw ExtractError(ExtractError::Code::writeFailed);
    }
    if (outcome.readFailed || writtenFrames == 0) throw ExtractError(ExtractError::Code::unreadable);
    if (output.finish() < 0) throw media::writeError(destination);
}

void decodeToWAV(media::AudioStreamReader& reader, WAVPlan& plan, const std::filesystem::path& destination,
                 const std::stop_token& stop) {
    removeIfPresent(destination);
    try {
        writeFloatWAV(reader, plan, destination, stop);
    } catch (...) {
        removeIfPresent(destination);
        throw;
    }
}

// The M4A file of the sound as its stream states it: its bit rate over its stated
// length, with a margin. None where the stream does not state both, or states more
// than the whole video holds (a damaged header).
std::optional<std::uint64_t> statedCopyBytes(const media::AudioStreamReader& reader,
                                             const std::filesystem::path& video) {
    const AVCodecParameters& source = reader.parameters();
    const std::optional<std::int64_t> frames = reader.statedFrames();
    if (!frames || source.bit_rate <= 0 || source.sample_rate <= 0) return std::nullopt;
    const double seconds = static_cast<double>(*frames) / source.sample_rate;
    const auto packetBytes =
        static_cast<std::uint64_t>(static_cast<double>(source.bit_rate) / 8 * seconds * statedBytesMargin);
    std::error_code error;
    const std::uintmax_t videoBytes = std::filesystem::file_size(video, error);
    if (error || packetBytes > videoBytes) return std::nullopt;
    return m4aBytes(packetBytes, *frames / aacFramesPerPacket + 1);
}

// The copy of the sound's packets is judged as the sound it holds, and takes its
// room on the disk of the folder it is written to: the packets the video's index
// lists or, where the index does not list them all (a fragmented MP4), the sound
// its stream states; stating none, only the file's header, grown as the packets
// are written.
DiskReservation reserveCopy(const media::AudioStreamReader& reader, const std::filesystem::path& video,
                            const std::filesystem::path& toDirectory) {
    const AVCodecParameters& source = reader.parameters();
    if (const std::optional<std::int64_t> stated = reader.statedFrames())
        DecodedSoundLimit::judge(*stated, source.sample_rate, source.ch_layout.nb_channels, source.sample_rate);
    if (const auto indexed = reader.indexedPackets())
        return DiskReservation(toDirectory, m4aBytes(indexed->bytes, indexed->count));
    return DiskReservation(toDirectory, statedCopyBytes(reader, video).value_or(m4aBytes(0, 0)));
}

bool isPlainFileName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

} // namespace

VideoAudioExtractor::ExtractError::ExtractError(Code code)
    : LocalizedError(code == Code::unreadable ? LocalizedText("The sound of the video cannot be read.")
                                              : LocalizedText("The sound of the video cannot be written.")),
      code_(code) {}

VideoAudioExtractor::Probe VideoAudioExtractor::probe(const std::filesystem::path& url, std::stop_token stop) {
    try {
        media::MediaInput input(url, std::move(stop));
        if (input.isProtected()) return Probe::protectedContent;
        if (input.firstAudioStream()) {
            media::AudioStreamReader reader(std::move(input));
            const bool decodes = reader.decodesAFrame(probePacketLimit);
            if (reader.input().isProtected()) return Probe::protectedContent;
            return decodes ? Probe::extractable : Probe::unsupported;
        }
        media::PacketPtr packet(av_packet_alloc());
        for (int read = 0; packet && read < protectionPacketLimit && input.read(packet.get()); ++read) {
        }
        if (input.isProtected()) return Probe::protectedContent;
        const std::string extension = lowerExtension(url);
        const bool known = std::find(fullyKnownContainers.begin(), fullyKnownContainers.end(), extension) !=
                           fullyKnownContainers.end();
        return known && input.hasVideo() ? Probe::noAudio : Probe::unsupported;
    } catch (const std::exception&) {
        return Probe::unsupported;
    }
}

std::filesystem::path VideoAudioExtractor::extract(const std::filesystem::path& from,
                                                   const std::filesystem::path& toDirectory,
                                                   const std::string& baseName, std::stop_token stop) {
    if (!isPlainFileName(baseName)) throw ExtractError(ExtractError::Code::writeFailed);
    std::optional<media::AudioStreamReader> reader;
    try {
        reader.emplace(from, stop);
    } catch (const FileError&) {
        throw ExtractError(ExtractError::Code::unreadable);
    }
    createFolder(toDirectory);
    if (isCopyable(reader->parameters())) {
        DiskReservation room = reserveCopy(*reader, from, toDirectory);
        const std::filesystem::path destination = toDirectory / (baseName + ".m4a");
        try {
            passThrough(from, destination, stop, room);
            return destination;
        } catch (const DecodeStopped&) {
            removeIfPresent(destination);
            throw;
        } catch (const NotEnoughSpaceError&) {
            removeIfPresent(destination);
            throw;
        } catch (const std::exception&) {
            removeIfPresent(destination);
        }
    }
    WAVPlan plan = planWAV(*reader, toDirectory);
    const std::filesystem::path destination = toDirectory / (baseName + ".wav");
    decodeToWAV(*reader, plan, destination, stop);
    return destination;
}

} // namespace cadenzio
