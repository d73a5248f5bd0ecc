#include "audio/decoding/VideoContainerAudioDecoder.hpp"

#include "audio/decoding/AudioFileDecoder.hpp"
#include "audio/decoding/DecodeStopped.hpp"
#include "audio/decoding/DecodedSoundLimit.hpp"
#include "audio/decoding/DecoderError.hpp"
#include "audio/decoding/SoundTooLongError.hpp"
#include "audio/decoding/ffmpeg/AudioStreamReader.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace cadenzio {
namespace {

// Largest piece handed to the resampler in one call (its counts are `int`).
constexpr std::int64_t resamplePieceFrames = 1 << 20;
// Frames the rate conversion may give beyond ratio × length.
constexpr double resampleMarginFrames = 8;

void throwIfStopped(const std::stop_token& stop) {
    if (stop.stop_requested()) throw DecodeStopped();
}

// The first sound track at its own rate and channel count; whatever decodes before a
// read error counts. None when nothing decodes. Throws SoundTooLongError when the
// sound goes on past what one song may hold.
std::optional<PCMBuffer> decodePCMFromAsset(const std::filesystem::path& url, const std::stop_token& stop) {
    try {
        media::AudioStreamReader reader(url, stop);
        PCMSamples samples;
        const int rate = std::max(1, reader.parameters().sample_rate);
        const bool lengthStated = reader.statedFrames().has_value();
        const auto outcome = reader.decodeAll({}, samples, [&](PCMSamples& piece, int channels) {
            const std::int64_t limit = DecodedSoundLimit::frames(channels);
            if (static_cast<std::int64_t>(piece.size()) / channels > limit) {
                const double limitSeconds = static_cast<double>(limit) / rate;
                if (lengthStated) throw SoundTooLongError(std::nullopt, limitSeconds);
                throw SoundTooLongError::ofUnstatedLength(limitSeconds);
            }
            throwIfStopped(stop);
        });
        if (samples.empty() || outcome.channelCount > static_cast<std::int64_t>(samples.size())) return std::nullopt;
        return PCMBuffer(outcome.sampleRate, outcome.channelCount, std::move(samples));
    } catch (const DecodeStopped&) {
        throw;
    } catch (const SoundTooLongError&) {
        throw;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

PCMBuffer resample(const PCMBuffer& buffer, double targetRate, const std::stop_token& stop) {
    if (std::fabs(buffer.sampleRate() - targetRate) <= 0.5) return buffer;
    DecodedSoundLimit::judge(buffer.frames(), buffer.sampleRate(), buffer.channelCount(), targetRate);
    const int sourceRate = media::SampleConverter::integralRate(buffer.sampleRate());
    const int outputRate = media::SampleConverter::integralRate(targetRate);
    const std::int64_t channels = buffer.channelCount();
    if (channels < 1 || channels > std::numeric_limits<int>::max())
        throw DecoderError(DecoderError::Code::conversionFailed);
    AVChannelLayout layout{};
    av_channel_layout_default(&layout, static_cast<int>(channels));
    media::SampleConverter converter(AV_SAMPLE_FMT_FLT, sourceRate, layout, outputRate, static_cast<int>(channels));

    const double capacity =
        static_cast<double>(outputRate) / sourceRate * static_cast<double>(buffer.frames()) + resampleMarginFrames;
    if (capacity > std::numeric_limits<std::uint32_t>::max())
        throw DecoderError(DecoderError::Code::bufferAllocationFailed);
    const auto capacityFrames = static_cast<std::size_t>(capacity);
    PCMSamples output;
    try {
        output.reserve((capacityFrames + media::SampleConverter::headroomFrames) * static_cast<std::size_t>(channels));
        const float* samples = buffer.interleavedSamples().data();
        for (std::int64_t start = 0; start < buffer.frames(); start += resamplePieceFrames) {
            throwIfStopped(stop);
            const auto* piece = reinterpret_cast<const std::uint8_t*>(samples + start * channels);
            converter.convert(&piece, static_cast<int>(std::min(resamplePieceFrames, buffer.frames() - start)), output);
        }
        converter.flush(output);
    } catch (const std::bad_alloc&) {
        throw DecoderError(DecoderError::Code::bufferAllocationFailed);
    }
    output.resize(std::min(output.size(), capacityFrames * static_cast<std::size_t>(channels)));
    return PCMBuffer(outputRate, channels, std::move(output));
}

PCMBuffer normalizeToStereo(const PCMBuffer& buffer) {
    const std::int64_t channels = buffer.channelCount();
    if (channels == 2) return buffer;
    DecodedSoundLimit::judge(buffer.frames(), buffer.sampleRate(), 2, buffer.sampleRate());
    const std::int64_t frames = buffer.frames();
    PCMSamples stereo(static_cast<std::size_t>(channels >= 1 ? frames * 2 : 0));
    for (std::int64_t f = 0; f < frames && channels >= 1; ++f) {
        stereo[2 * f] = buffer.frame(f, 0);
        stereo[2 * f + 1] = buffer.frame(f, channels == 1 ? 0 : 1);
    }
    return PCMBuffer(buffer.sampleRate(), 2, std::move(stereo));
}

} // namespace

std::optional<PCMBuffer> VideoContainerAudioDecoder::decode(const std::filesystem::path& url, double targetSampleRate,
                                                            std::stop_token stop) {
    try {
        return normalizeToStereo(AudioFileDecoder::decode(url, targetSampleRate, stop));
    } catch (const DecodeStopped&) {
        throw;
    } catch (const SoundTooLongError&) {
        throw;
    } catch (const std::exception&) {
    }
    const std::optional<PCMBuffer> sound = decodePCMFromAsset(url, stop);
    if (!sound) return std::nullopt;
    return normalizeToStereo(resample(*sound, targetSampleRate, stop));
}

} // namespace cadenzio
