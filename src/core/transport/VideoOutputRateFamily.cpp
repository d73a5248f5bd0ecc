/*
 * Derives refresh and frame rates from the output's rate family and converts the family to text
 * and JSON through one shared table. The target rate builds on the base rate, so changing a base
 * also moves the doubled rate and the threshold between them.
 */
#include "core/transport/VideoOutputRateFamily.hpp"

#include "core/json/JsonCoding.hpp"

namespace cadenzio {
namespace {

constexpr std::pair<VideoOutputRateFamily, std::string_view> kTexts[] = {
    {VideoOutputRateFamily::hz50, "hz50"},
    {VideoOutputRateFamily::hz60, "hz60"},
};
constexpr JsonRawEnum<VideoOutputRateFamily> kFamilies{kTexts, "VideoOutputRateFamily"};

} // namespace

double refreshHz(VideoOutputRateFamily family) { return family == VideoOutputRateFamily::hz50 ? 50.0 : 60.0; }

std::int64_t baseFPS(VideoOutputRateFamily family) { return family == VideoOutputRateFamily::hz50 ? 25 : 30; }

std::int64_t targetFPS(VideoOutputRateFamily family, double sourceFPS) {
    const std::int64_t base = baseFPS(family);
    // For hz50 the limit is 26.5, so 24 gives 25 and 29.97 gives 50; for hz60 it is 31.5, so 29.97
    // stays at 30. A NaN source rate gives the base.
    return sourceFPS > static_cast<double>(base) + 1.5 ? base * 2 : base;
}

std::string_view rawValue(VideoOutputRateFamily family) { return kFamilies.text(family); }

std::optional<VideoOutputRateFamily> videoOutputRateFamilyFromRawValue(std::string_view raw) {
    return kFamilies.parse(raw);
}

JsonValue JsonCodec<VideoOutputRateFamily>::encode(VideoOutputRateFamily family) { return kFamilies.encode(family); }

VideoOutputRateFamily JsonCodec<VideoOutputRateFamily>::decode(const JsonReader& reader) {
    return kFamilies.decode(reader);
}

} // namespace cadenzio
