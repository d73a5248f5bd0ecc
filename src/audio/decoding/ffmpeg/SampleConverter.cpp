/*
 * Wraps FFmpeg's resampler behind growing output buffers. The constructor settles rates and
 * layouts; `convert` and `flush` both go through `append`, which makes room for the largest
 * possible result, lets the resampler write straight into it and cuts off the rest. The resampler
 * holds samples back between calls, so pieces must come in order, with `flush` after the last.
 */
#include "audio/decoding/ffmpeg/SampleConverter.hpp"

#include "audio/decoding/DecoderError.hpp"
#include "audio/decoding/PCMSamples.hpp"

#include <cmath>
#include <vector>

namespace cadenzio::media {
namespace {

// A layout FFmpeg can mix from: files without a channel order get the usual one.
AVChannelLayout orderedLayout(const AVChannelLayout& layout) {
    AVChannelLayout result{};
    if (layout.order == AV_CHANNEL_ORDER_UNSPEC) {
        av_channel_layout_default(&result, layout.nb_channels);
    } else if (av_channel_layout_copy(&result, &layout) < 0) {
        throw DecoderError(DecoderError::Code::conversionFailed);
    }
    return result;
}

} // namespace

int SampleConverter::integralRate(double rate) {
    // Tested before the cast, which is undefined for NaN or values beyond int: 44100.0 passes,
    // 44100.5 fails the floor comparison.
    if (!std::isfinite(rate) || rate < minRate || rate > maxRate || rate != std::floor(rate))
        throw DecoderError(DecoderError::Code::conversionFailed);
    return static_cast<int>(rate);
}

SampleConverter::SampleConverter(AVSampleFormat inputFormat, int inputRate, const AVChannelLayout& inputLayout,
                                 int outputRate, int outputChannels)
    : outputRate_(outputRate), outputChannels_(outputChannels) {
    if (!isMediaRate(inputRate) || !isMediaRate(outputRate) || inputLayout.nb_channels <= 0 || outputChannels <= 0)
        throw DecoderError(DecoderError::Code::conversionFailed);
    AVChannelLayout in = orderedLayout(inputLayout);
    AVChannelLayout out{};
    // With equal counts the output takes the input's own layout, so nothing is mixed or reordered;
    // 6 channels to 2 takes FFmpeg's default stereo layout instead.
    if (outputChannels == in.nb_channels) {
        av_channel_layout_copy(&out, &in);
    } else {
        av_channel_layout_default(&out, outputChannels);
    }
    SwrContext* context = nullptr;
    const int allocated =
        swr_alloc_set_opts2(&context, &out, AV_SAMPLE_FMT_FLT, outputRate, &in, inputFormat, inputRate, 0, nullptr);
    // The resampler holds its own copies of the layouts, so these are released whether or not it
    // was allocated.
    av_channel_layout_uninit(&in);
    av_channel_layout_uninit(&out);
    // Taken over before the check, so that a context swr_init refuses is freed when the exception
    // leaves.
    context_.reset(context);
    if (allocated < 0 || swr_init(context) < 0) throw DecoderError(DecoderError::Code::conversionFailed);
}

template <class Samples>
void SampleConverter::convert(const std::uint8_t* const* planes, int frames, Samples& output) {
    // Null planes with 0 frames mean the end of the input to the resampler, so an empty piece must
    // not reach it.
    if (frames > 0) append(planes, frames, output);
}

template <class Samples>
void SampleConverter::flush(Samples& output) {
    append(nullptr, 0, output);
}

template <class Samples>
void SampleConverter::append(const std::uint8_t* const* planes, int frames, Samples& output) {
    // An upper bound that counts the samples held back by earlier calls as well as the new frames.
    const int room = swr_get_out_samples(context_.get(), frames);
    if (room < 0) throw DecoderError(DecoderError::Code::conversionFailed);
    if (room == 0) return;
    const std::size_t start = output.size();
    // Sizes count single samples, not frames: with 2 channels and room for 1100 frames the output
    // grows by 2200, and if 1024 are produced the last resize keeps 2048 of them.
    output.resize(start + static_cast<std::size_t>(room) * static_cast<std::size_t>(outputChannels_));
    auto* target = reinterpret_cast<std::uint8_t*>(output.data() + start);
    const int produced = swr_convert(context_.get(), &target, room, const_cast<const std::uint8_t**>(planes), frames);
    if (produced < 0) {
        // Takes the unwritten room away again, so the output ends as it was before the call.
        output.resize(start);
        throw DecoderError(DecoderError::Code::conversionFailed);
    }
    output.resize(start + static_cast<std::size_t>(produced) * static_cast<std::size_t>(outputChannels_));
}

// The templates are defined in this source file, so each output type that callers use needs its
// instantiations here.
template void SampleConverter::convert(const std::uint8_t* const*, int, std::vector<float>&);
template void SampleConverter::convert(const std::uint8_t* const*, int, PCMSamples&);
template void SampleConverter::flush(std::vector<float>&);
template void SampleConverter::flush(PCMSamples&);

} // namespace cadenzio::media
