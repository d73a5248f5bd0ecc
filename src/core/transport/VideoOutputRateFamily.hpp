// The refresh-rate family of the video output, which sets the frame rates that
// playback copies of imported videos are made at.
#pragma once

#include "core/json/JsonFwd.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace cadenzio {

enum class VideoOutputRateFamily : std::uint8_t {
    hz50, ///< 50 Hz monitors; copies at 25 or 50 fps
    hz60, ///< 60 Hz monitors; copies at 30 or 60 fps
};

inline constexpr std::array<VideoOutputRateFamily, 2> allVideoOutputRateFamilies = {VideoOutputRateFamily::hz50,
                                                                                    VideoOutputRateFamily::hz60};

/// 50 or 60.
double refreshHz(VideoOutputRateFamily family);
/// 25 or 30.
std::int64_t baseFPS(VideoOutputRateFamily family);
/// Double the base rate for a source faster than the base rate plus 1.5 fps, else the base rate.
std::int64_t targetFPS(VideoOutputRateFamily family, double sourceFPS);

/// "hz50" or "hz60".
std::string_view rawValue(VideoOutputRateFamily family);
std::optional<VideoOutputRateFamily> videoOutputRateFamilyFromRawValue(std::string_view raw);

template <>
struct JsonCodec<VideoOutputRateFamily> {
    static JsonValue encode(VideoOutputRateFamily family);
    static VideoOutputRateFamily decode(const JsonReader& reader);
};

} // namespace cadenzio
