#include "audio/decoding/VideoContainerAudioDecoder.hpp"

#include "audio/decoding/AudioFileDecoder.hpp"
#include "audio/decoding/DecodeStopped.hpp"
#include "audio/decoding/DecodedSoundLimit.hpp"
#include "audio/decoding/SoundTooLongError.hpp"
#include "audio/decoding/ffmpeg/WholeStreamDecode.hpp"

#include <cmath>
#include <optional>

namespace cadenzio {
namespace {

// The first sound track at `targetRate`, or at its own rate when that lies within
// 0.5 Hz of it, with its own channels; whatever decodes before a read error counts.
// None when nothing decodes. Throws SoundTooLongError when the sound goes on past
// what one song may hold, and DecoderError when the target is not a rate a
// converter takes.
std::optional<DecodedSound> decodeWhatReads(const std::filesystem::path& url, double targetRate,
                                            const std::stop_token& stop) {
    std::optional<media::AudioStreamReader> reader;
    try {
        reader.emplace(url, stop);
    } catch (const DecodeStopped&) {
        throw;
    } catch (const std::exception&) {
        return std::nullopt;
    }
    const int sourceRate = reader->parameters().sample_rate;
    const std::optional<int> outputRate =
        std::fabs(sourceRate - targetRate) <= 0.5 ? std::nullopt
                                                  : std::optional<int>(media::SampleConverter::integralRate(targetRate));
    try {
        media::WholeStreamDecode decoded = media::WholeStreamDecode::run(*reader, outputRate, stop);
        const std::size_t samples = decoded.sound.samples.size();
        if (samples == 0 || static_cast<std::size_t>(decoded.sound.channelCount) > samples) return std::nullopt;
        return std::move(decoded.sound);
    } catch (const DecodeStopped&) {
        throw;
    } catch (const SoundTooLongError&) {
        throw;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Two channels in the storage the sound was decoded into: mono doubled, channels
// past the second dropped.
PCMBuffer toStereo(DecodedSound sound) {
    const int channels = sound.channelCount;
    if (channels == 2) return std::move(sound).buffer();
    PCMSamples& samples = sound.samples;
    const std::size_t frames = channels >= 1 ? samples.size() / static_cast<std::size_t>(channels) : 0;
    DecodedSoundLimit::judge(static_cast<std::int64_t>(frames), sound.sampleRate, 2, sound.sampleRate);
    if (channels == 1) {
        samples.limitSize(static_cast<std::size_t>(DecodedSoundLimit::frames(2)) * 2);
        samples.resize(frames * 2);
        // From the end, so that no sample is written over before it is read.
        for (std::size_t f = frames; f-- > 0;) samples[2 * f] = samples[2 * f + 1] = samples[f];
    } else {
        for (std::size_t f = 0; f < frames; ++f) {
            samples[2 * f] = samples[f * static_cast<std::size_t>(channels)];
            samples[2 * f + 1] = samples[f * static_cast<std::size_t>(channels) + 1];
        }
        samples.resize(frames * 2);
        samples.shrink_to_fit();
    }
    sound.channelCount = 2;
    return std::move(sound).buffer();
}

} // namespace

std::optional<PCMBuffer> VideoContainerAudioDecoder::decode(const std::filesystem::path& url, double targetSampleRate,
                                                            std::stop_token stop) {
    try {
        return toStereo(AudioFileDecoder::decodeSamples(url, targetSampleRate, stop));
    } catch (const DecodeStopped&) {
        throw;
    } catch (const SoundTooLongError&) {
        throw;
    } catch (const std::exception&) {
    }
    std::optional<DecodedSound> sound = decodeWhatReads(url, targetSampleRate, stop);
    if (!sound) return std::nullopt;
    return toStereo(std::move(*sound));
}

} // namespace cadenzio
