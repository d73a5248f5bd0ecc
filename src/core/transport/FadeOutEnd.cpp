/*
 * Ties each fade-out end to its raw text in one table, which the text and JSON conversions all go
 * through.
 */
#include "core/transport/FadeOutEnd.hpp"

#include "core/json/JsonCoding.hpp"

namespace cadenzio {
namespace {

// These texts are also the JSON form, so changing one changes what is written and what is
// recognised.
constexpr std::pair<FadeOutEnd, std::string_view> kTexts[] = {
    {FadeOutEnd::songStart, "songStart"},
    {FadeOutEnd::nextSong, "nextSong"},
    {FadeOutEnd::playlistStart, "playlistStart"},
    {FadeOutEnd::stayHere, "stayHere"},
};
constexpr JsonRawEnum<FadeOutEnd> kEnds{kTexts, "FadeOutEnd"};

} // namespace

std::string_view rawValue(FadeOutEnd end) { return kEnds.text(end); }

std::optional<FadeOutEnd> fadeOutEndFromRawValue(std::string_view raw) { return kEnds.parse(raw); }

JsonValue JsonCodec<FadeOutEnd>::encode(FadeOutEnd end) { return kEnds.encode(end); }

FadeOutEnd JsonCodec<FadeOutEnd>::decode(const JsonReader& reader) { return kEnds.decode(reader); }

} // namespace cadenzio
