// Turns audio of any sample format, rate and channel layout into interleaved
// 32-bit float at a chosen rate and channel count. Fewer output channels than input
// channels means a standard downmix (5.1 to stereo, stereo to mono); the same count
// keeps every channel as it is. Integer samples become floats exactly (x ÷ 2^(bits−1)).
#pragma once

#include "audio/decoding/ffmpeg/FfmpegHandles.hpp"

#include <cstdint>

namespace cadenzio::media {

class SampleConverter {
public:
    /// Frames by which the room the converter asks for may exceed what it produces;
    /// reserving this much beyond the expected length keeps the output from moving.
    static constexpr std::size_t headroomFrames = 16384;

    /// The rates of real media, from 1 Hz to 768 kHz. A rate outside them (a
    /// damaged header) would make the resampler's filters and output enormous.
    static constexpr int minRate = 1;
    static constexpr int maxRate = 768000;
    static bool isMediaRate(int rate) { return rate >= minRate && rate <= maxRate; }

    /// A rate FFmpeg converts to: a whole number of hertz within the rates of real
    /// media; throws DecoderError(conversionFailed) for any other value.
    static int integralRate(double rate);

    /// Throws DecoderError(conversionFailed) when FFmpeg cannot convert between the
    /// two, or when either rate is not one of real media.
    SampleConverter(AVSampleFormat inputFormat, int inputRate, const AVChannelLayout& inputLayout, int outputRate,
                    int outputChannels);

    int outputRate() const { return outputRate_; }
    int outputChannels() const { return outputChannels_; }

    /// Converts `frames` input frames (planes as FFmpeg lays them out) and appends the
    /// result to `output`, a `std::vector<float>` or `PCMSamples`.
    template <class Samples>
    void convert(const std::uint8_t* const* planes, int frames, Samples& output);
    /// Appends what the resampler still holds back.
    template <class Samples>
    void flush(Samples& output);

private:
    template <class Samples>
    void append(const std::uint8_t* const* planes, int frames, Samples& output);

    ResamplerPtr context_;
    int outputRate_;
    int outputChannels_;
};

} // namespace cadenzio::media
