/*
 * Each decoded block goes to a loudness meter and a waveform builder in turn, and their totals are
 * gathered only after the reader reports completion.
 */
#include "app/model/OrvoMediaScan.hpp"

#include "audio/decoding/AudioFileReader.hpp"
#include "core/loudness/LoudnessMeter.hpp"
#include "core/loudness/LoudnessNormalization.hpp"
#include "core/waveform/OrvoWaveformBuilder.hpp"

#include <exception>
#include <vector>

namespace cadenzio::OrvoMediaScan {

std::optional<Result> scan(const std::filesystem::path& url, bool isMono, std::stop_token stop) {
    try {
        AudioFileReader reader(url, stop);
        LoudnessMeter meter(reader.sampleRate(), reader.channelCount());
        OrvoWaveformBuilder builder(reader.frames(), OrvoWaveform::points);
        std::vector<std::span<const float>> views;
        const AudioFileReader::Outcome outcome = reader.read(
            blockFrames,
            [&](std::span<const std::span<float>> channels) {
                // Clearing keeps the vector's capacity, so later blocks with as many channels
                // allocate nothing here.
                views.clear();
                for (const std::span<float> channel : channels) views.emplace_back(channel);
                meter.process(views);
                builder.add(views);
            },
            stop);
        // Totals of a partly read file would describe only its beginning, so they are dropped.
        if (outcome != AudioFileReader::Outcome::completed) return std::nullopt;
        Result result;
        result.lufs = meter.integratedLUFS();
        // A mono song metered at -20 LUFS is reported as about -16.99; the peak below stays
        // uncorrected.
        if (result.lufs && isMono) *result.lufs += LoudnessNormalization::dualMonoCorrection;
        result.peakDBFS = meter.samplePeakDBFS();
        result.waveform = builder.finish();
        return result;
    } catch (const std::exception&) {
        // Callers cannot tell a failure from a requested stop.
        return std::nullopt;
    }
}

} // namespace cadenzio::OrvoMediaScan
