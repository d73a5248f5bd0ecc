/*
 * A single table of texts serves parsing, writing and JSON coding, so the three agree on the
 * spelling of each source.
 */
#include "core/model/LyricsTimeSource.hpp"

#include "core/json/JsonCoding.hpp"

namespace cadenzio {
namespace {

// This list is separate from the table of texts: a new source has to be added here to appear in
// allCases, and there to have a text.
constexpr LyricsTimeSource kAllCases[] = {LyricsTimeSource::text, LyricsTimeSource::markers};

constexpr std::pair<LyricsTimeSource, std::string_view> kRawValues[] = {
    {LyricsTimeSource::text, "text"},
    {LyricsTimeSource::markers, "markers"},
};
constexpr JsonRawEnum<LyricsTimeSource> kRaw{kRawValues, "LyricsTimeSource"};

} // namespace

std::span<const LyricsTimeSource> LyricsTimeSource::allCases() { return kAllCases; }

std::optional<LyricsTimeSource> LyricsTimeSource::fromRawValue(std::string_view raw) { return kRaw.parse(raw); }

std::string_view LyricsTimeSource::rawValue() const { return kRaw.text(*this); }

JsonValue JsonCodec<LyricsTimeSource>::encode(LyricsTimeSource source) { return kRaw.encode(source); }

LyricsTimeSource JsonCodec<LyricsTimeSource>::decode(const JsonReader& reader) { return kRaw.decode(reader); }

} // namespace cadenzio
