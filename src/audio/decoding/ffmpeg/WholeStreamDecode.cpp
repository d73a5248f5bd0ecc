/*
 * Decodes a whole stream into one PCMSamples whose size is limited by its channel count, then
 * trims and shrinks it and sets its rate and channels from the outcome. The limit starts from the
 * header's channels and is set again whenever decodeAll calls back with a count. Going past it
 * becomes SoundTooLongError, and a failed allocation becomes DecoderError.
 */
#include "audio/decoding/ffmpeg/WholeStreamDecode.hpp"

#include "audio/decoding/DecodeStopped.hpp"
#include "audio/decoding/DecodedSoundLimit.hpp"
#include "audio/decoding/DecoderError.hpp"
#include "audio/decoding/SoundTooLongError.hpp"

#include <algorithm>
#include <new>
#include <stdexcept>

namespace cadenzio::media {
namespace {

std::size_t heldSamples(int channels) {
    // The limit is in frames and the buffer counts samples: 1000 frames of stereo are 2000
    // samples.
    return static_cast<std::size_t>(DecodedSoundLimit::frames(channels)) * static_cast<std::size_t>(channels);
}

} // namespace

WholeStreamDecode WholeStreamDecode::run(AudioStreamReader& reader, std::optional<int> outputRate,
                                         const std::stop_token& stop) {
    // At least 1, because the limit in seconds is divided by it.
    const int heldRate = std::max(1, outputRate.value_or(reader.parameters().sample_rate));
    const bool lengthStated = reader.statedFrames().has_value();
    // The header's channels until the first piece tells those of the sound.
    int channels = std::max(1, reader.parameters().ch_layout.nb_channels);
    // Captures `channels` by reference, so the error states the limit for the latest count. A
    // limit of 48,000,000 frames at 48,000 Hz would be told as 1000 seconds.
    const auto tooLong = [&] {
        const double limitSeconds = static_cast<double>(DecodedSoundLimit::frames(channels)) / heldRate;
        return lengthStated ? SoundTooLongError(std::nullopt, limitSeconds)
                            : SoundTooLongError::ofUnstatedLength(limitSeconds);
    };

    WholeStreamDecode decoded;
    PCMSamples& samples = decoded.sound.samples;
    AudioStreamReader::Outcome& outcome = decoded.outcome;
    samples.limitSize(heldSamples(channels));
    try {
        outcome = reader.decodeAll({outputRate, std::nullopt}, samples, [&](PCMSamples& held, int count) {
            channels = count;
            // A new channel count can bring a new limit, so what is already held is measured
            // against it before it is set.
            if (held.size() > heldSamples(count)) throw tooLong();
            held.limitSize(heldSamples(count));
            if (stop.stop_requested()) throw DecodeStopped();
        });
        if (outcome.channelCount > 0 && outcome.sourceSampleRate > 0 &&
            outcome.sampleRate != outcome.sourceSampleRate) {
            const double ratio = static_cast<double>(outcome.sampleRate) / outcome.sourceSampleRate;
            // Caps resampled sound at the source's length plus at most one frame: 1000 frames from
            // 48,000 to 24,000 Hz give 0.5 * 1000 + 1 = 501 frames, or 1002 samples in stereo.
            const auto most = static_cast<std::size_t>(ratio * static_cast<double>(outcome.decodedFrames) + 1) *
                              static_cast<std::size_t>(outcome.channelCount);
            if (samples.size() > most) samples.resize(most);
        }
        // Kept inside the try, so that an allocation failing here is reported like one during
        // decoding.
        samples.shrink_to_fit();
    } catch (const PCMSamples::PastLimit&) {
        throw tooLong();
    } catch (const std::bad_alloc&) {
        throw DecoderError(DecoderError::Code::bufferAllocationFailed);
    } catch (const std::length_error&) {
        throw DecoderError(DecoderError::Code::bufferAllocationFailed);
    }
    decoded.sound.sampleRate = outcome.sampleRate;
    decoded.sound.channelCount = outcome.channelCount;
    return decoded;
}

} // namespace cadenzio::media
