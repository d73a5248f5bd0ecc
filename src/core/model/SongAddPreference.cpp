/*
 * Maps each preference to its JSON text through one shared table, so that parsing, printing and
 * the codec cannot drift apart. A separate list supplies the cases for enumeration.
 */
#include "core/model/SongAddPreference.hpp"

#include "core/json/JsonCoding.hpp"

namespace cadenzio {
namespace {

// This list is kept by hand next to the raw-value table, so a new enumerator has to be added to
// both.
constexpr SongAddPreference kAllCases[] = {SongAddPreference::ask, SongAddPreference::link, SongAddPreference::copy};

constexpr std::pair<SongAddPreference, std::string_view> kRawValues[] = {
    {SongAddPreference::ask, "ask"},
    {SongAddPreference::link, "link"},
    {SongAddPreference::copy, "copy"},
};
constexpr JsonRawEnum<SongAddPreference> kRaw{kRawValues, "SongAddPreference"};

} // namespace

std::span<const SongAddPreference> SongAddPreference::allCases() { return kAllCases; }

std::optional<SongAddPreference> SongAddPreference::fromRawValue(std::string_view raw) { return kRaw.parse(raw); }

std::string_view SongAddPreference::rawValue() const { return kRaw.text(*this); }

JsonValue JsonCodec<SongAddPreference>::encode(SongAddPreference preference) { return kRaw.encode(preference); }

SongAddPreference JsonCodec<SongAddPreference>::decode(const JsonReader& reader) { return kRaw.decode(reader); }

} // namespace cadenzio
