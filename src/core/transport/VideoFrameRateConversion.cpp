/*
 * Converts the frame-rate conversion choice to text and back. The raw-value functions and the JSON
 * codec are thin forwards to one table, which alone fixes the spelling.
 */
#include "core/transport/VideoFrameRateConversion.hpp"

#include "core/json/JsonCoding.hpp"

namespace cadenzio {
namespace {

// A new choice needs a row here and an entry in the header's array, since neither is derived from
// the enum.
constexpr std::pair<VideoFrameRateConversion, std::string_view> kTexts[] = {
    {VideoFrameRateConversion::blend, "blend"},
    {VideoFrameRateConversion::nearest, "nearest"},
};
constexpr JsonRawEnum<VideoFrameRateConversion> kConversions{kTexts, "VideoFrameRateConversion"};

} // namespace

std::string_view rawValue(VideoFrameRateConversion conversion) { return kConversions.text(conversion); }

std::optional<VideoFrameRateConversion> videoFrameRateConversionFromRawValue(std::string_view raw) {
    return kConversions.parse(raw);
}

JsonValue JsonCodec<VideoFrameRateConversion>::encode(VideoFrameRateConversion conversion) {
    return kConversions.encode(conversion);
}

VideoFrameRateConversion JsonCodec<VideoFrameRateConversion>::decode(const JsonReader& reader) {
    return kConversions.decode(reader);
}

} // namespace cadenzio
