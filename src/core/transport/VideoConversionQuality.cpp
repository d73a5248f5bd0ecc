/*
 * Converts the conversion quality to text and back for direct callers and for JSON. Both routes
 * share one constant table, so they can't drift apart.
 */
#include "core/transport/VideoConversionQuality.hpp"

#include "core/json/JsonCoding.hpp"

namespace cadenzio {
namespace {

// One row per enumerator; a new quality needs a row here as well as an entry in the header's list
// of all qualities.
constexpr std::pair<VideoConversionQuality, std::string_view> kTexts[] = {
    {VideoConversionQuality::proxy, "proxy"},
    {VideoConversionQuality::lt, "lt"},
};
constexpr JsonRawEnum<VideoConversionQuality> kQualities{kTexts, "VideoConversionQuality"};

} // namespace

std::string_view rawValue(VideoConversionQuality quality) { return kQualities.text(quality); }

std::optional<VideoConversionQuality> videoConversionQualityFromRawValue(std::string_view raw) {
    return kQualities.parse(raw);
}

JsonValue JsonCodec<VideoConversionQuality>::encode(VideoConversionQuality quality) {
    return kQualities.encode(quality);
}

VideoConversionQuality JsonCodec<VideoConversionQuality>::decode(const JsonReader& reader) {
    return kQualities.decode(reader);
}

} // namespace cadenzio
