// The picture quality of a video's playback copy in the ProRes format.
#pragma once

#include "core/json/JsonFwd.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace cadenzio {

enum class VideoConversionQuality : std::uint8_t {
    proxy, ///< smaller files
    lt,    ///< a better picture
};

inline constexpr std::array<VideoConversionQuality, 2> allVideoConversionQualities = {VideoConversionQuality::proxy,
                                                                                      VideoConversionQuality::lt};

/// "proxy" or "lt".
std::string_view rawValue(VideoConversionQuality quality);
std::optional<VideoConversionQuality> videoConversionQualityFromRawValue(std::string_view raw);

template <>
struct JsonCodec<VideoConversionQuality> {
    static JsonValue encode(VideoConversionQuality quality);
    static VideoConversionQuality decode(const JsonReader& reader);
};

} // namespace cadenzio
