#include "audio/decoding/AudioFileDecoder.hpp"

#include "audio/decoding/DecodeStopped.hpp"
#include "audio/decoding/DecodedSoundLimit.hpp"
#include "audio/decoding/DecoderError.hpp"
#include "audio/decoding/SoundTooLongError.hpp"
#include "audio/decoding/ffmpeg/AudioStreamReader.hpp"
#include "audio/decoding/ffmpeg/MediaFileErrors.hpp"

#include <cmath>
#include <new>
#include <stdexcept>
#include <system_error>

namespace cadenzio {
namespace {

// Upper bound of decoded frames per byte of file used to judge a header's length:
// far above any real codec, so only a damaged header is ignored.
constexpr std::int64_t maxFramesPerFileByte = 64;

// Room for the whole result up front, so that the samples are allocated once in the
// usual case; growth still works when the header's length is short.
void reserveForResult(PCMSamples& samples, const media::AudioStreamReader& reader, double rateRatio,
                      const std::filesystem::path& path) {
    const std::optional<std::int64_t> frames = reader.statedFrames();
    const int channels = reader.parameters().ch_layout.nb_channels;
    std::error_code error;
    const auto fileSize = std::filesystem::file_size(path, error);
    if (!frames || channels <= 0 || error) return;
    const double plausible = static_cast<double>(fileSize) * maxFramesPerFileByte;
    const double wanted =
        std::min(static_cast<double>(*frames), plausible) * rateRatio + 1 + media::SampleConverter::headroomFrames;
    if (wanted > static_cast<double>(DecodedSoundLimit::frames(channels))) return;
    samples.reserve(static_cast<std::size_t>(wanted) * static_cast<std::size_t>(channels));
}

} // namespace

PCMBuffer AudioFileDecoder::decode(const std::filesystem::path& url, std::optional<double> targetSampleRate,
                                   std::stop_token stop) {
    media::AudioStreamReader reader(url, stop);
    const std::optional<int> outputRate =
        targetSampleRate ? std::optional<int>(media::SampleConverter::integralRate(*targetSampleRate)) : std::nullopt;
    const int sourceRate = reader.parameters().sample_rate;
    // A damaged header's rate is refused before anything is sized by it; a rate the
    // header leaves unknown (0) is checked on the decoded frames.
    if (sourceRate != 0 && !media::SampleConverter::isMediaRate(sourceRate))
        throw DecoderError(DecoderError::Code::conversionFailed);
    const double rateRatio = outputRate && sourceRate > 0 ? static_cast<double>(*outputRate) / sourceRate : 1.0;
    // A length the file states is judged before anything is decoded; the decode
    // then stops at the limit, whatever the file holds beyond what it states.
    const int heldRate = outputRate.value_or(sourceRate);
    const std::optional<std::int64_t> stated = reader.statedFrames();
    if (stated && sourceRate > 0)
        DecodedSoundLimit::judge(*stated, sourceRate, reader.parameters().ch_layout.nb_channels, heldRate);
    const auto throwPastLimit = [heldRate, stated](const PCMSamples& piece, int channels) {
        const std::int64_t limit = DecodedSoundLimit::frames(channels);
        if (static_cast<std::int64_t>(piece.size()) / channels <= limit) return;
        const double limitSeconds = static_cast<double>(limit) / (heldRate > 0 ? heldRate : 1);
        if (stated) throw SoundTooLongError(std::nullopt, limitSeconds);
        throw SoundTooLongError::ofUnstatedLength(limitSeconds);
    };

    PCMSamples samples;
    media::AudioStreamReader::Outcome outcome;
    try {
        reserveForResult(samples, reader, rateRatio, url);
        outcome = reader.decodeAll({outputRate, std::nullopt}, samples, [&](PCMSamples& piece, int channels) {
            throwPastLimit(piece, channels);
            if (stop.stop_requested()) throw DecodeStopped();
        });
    } catch (const std::bad_alloc&) {
        throw DecoderError(DecoderError::Code::bufferAllocationFailed);
    } catch (const std::length_error&) {
        throw DecoderError(DecoderError::Code::bufferAllocationFailed);
    }
    if (outcome.readFailed || (outcome.decodedFrames == 0 && outcome.damagedPackets > 0)) throw media::readError(url);

    // A rate conversion yields at most ratio × length + 1 frames.
    if (outcome.channelCount > 0 && outcome.sourceSampleRate > 0 && outcome.sampleRate != outcome.sourceSampleRate) {
        const double ratio = static_cast<double>(outcome.sampleRate) / outcome.sourceSampleRate;
        const auto limit = static_cast<std::size_t>(ratio * static_cast<double>(outcome.decodedFrames) + 1) *
                           static_cast<std::size_t>(outcome.channelCount);
        if (samples.size() > limit) samples.resize(limit);
    }
    if (samples.capacity() - samples.size() > samples.size() / 8) samples.shrink_to_fit();
    return PCMBuffer(outcome.sampleRate, outcome.channelCount, std::move(samples));
}

} // namespace cadenzio
