#include "audio/decoding/AudioFileDecoder.hpp"

#include "audio/decoding/DecodedSoundLimit.hpp"
#include "audio/decoding/DecoderError.hpp"
#include "audio/decoding/ffmpeg/MediaFileErrors.hpp"
#include "audio/decoding/ffmpeg/WholeStreamDecode.hpp"

namespace cadenzio {

PCMBuffer AudioFileDecoder::decode(const std::filesystem::path& url, std::optional<double> targetSampleRate,
                                   std::stop_token stop) {
    return decodeSamples(url, targetSampleRate, std::move(stop)).buffer();
}

DecodedSound AudioFileDecoder::decodeSamples(const std::filesystem::path& url, std::optional<double> targetSampleRate,
                                             std::stop_token stop) {
    media::AudioStreamReader reader(url, stop);
    const std::optional<int> outputRate =
        targetSampleRate ? std::optional<int>(media::SampleConverter::integralRate(*targetSampleRate)) : std::nullopt;
    const int sourceRate = reader.parameters().sample_rate;
    // A damaged header's rate is refused before anything is sized by it; a rate the
    // header leaves unknown (0) is checked on the decoded frames.
    if (sourceRate != 0 && !media::SampleConverter::isMediaRate(sourceRate))
        throw DecoderError(DecoderError::Code::conversionFailed);
    // A length the file states is judged before anything is decoded; the decode
    // then stops at the limit, whatever the file holds beyond what it states.
    if (const std::optional<std::int64_t> stated = reader.statedFrames(); stated && sourceRate > 0)
        DecodedSoundLimit::judge(*stated, sourceRate, reader.parameters().ch_layout.nb_channels,
                                 outputRate.value_or(sourceRate));

    media::WholeStreamDecode decoded = media::WholeStreamDecode::run(reader, outputRate, stop);
    const media::AudioStreamReader::Outcome& outcome = decoded.outcome;
    if (outcome.readFailed || (outcome.decodedFrames == 0 && outcome.damagedPackets > 0)) throw media::readError(url);
    return std::move(decoded.sound);
}

} // namespace cadenzio
