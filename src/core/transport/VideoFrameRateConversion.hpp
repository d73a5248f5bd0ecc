// How a video's playback copy fills frames when the source runs at another frame rate.
#pragma once

#include "core/json/JsonFwd.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace cadenzio {

enum class VideoFrameRateConversion : std::uint8_t {
    blend,   ///< blends the neighbouring frames: smoother
    nearest, ///< repeats the nearest frame: sharper
};

inline constexpr std::array<VideoFrameRateConversion, 2> allVideoFrameRateConversions = {
    VideoFrameRateConversion::blend, VideoFrameRateConversion::nearest};

/// "blend" or "nearest".
std::string_view rawValue(VideoFrameRateConversion conversion);
std::optional<VideoFrameRateConversion> videoFrameRateConversionFromRawValue(std::string_view raw);

template <>
struct JsonCodec<VideoFrameRateConversion> {
    static JsonValue encode(VideoFrameRateConversion conversion);
    static VideoFrameRateConversion decode(const JsonReader& reader);
};

} // namespace cadenzio
