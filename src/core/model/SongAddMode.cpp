/*
 * Ties each mode to its JSON text through one constexpr table, which parsing, printing and the
 * codec all share. Changing a string therefore changes what is written and which stored texts are
 * still recognised.
 */
#include "core/model/SongAddMode.hpp"

#include "core/json/JsonCoding.hpp"

namespace cadenzio {
namespace {

constexpr std::pair<SongAddMode, std::string_view> kRawValues[] = {
    {SongAddMode::link, "link"},
    {SongAddMode::copy, "copy"},
};
constexpr JsonRawEnum<SongAddMode> kRaw{kRawValues, "SongAddMode"};

} // namespace

std::optional<SongAddMode> SongAddMode::fromRawValue(std::string_view raw) { return kRaw.parse(raw); }

std::string_view SongAddMode::rawValue() const { return kRaw.text(*this); }

JsonValue JsonCodec<SongAddMode>::encode(SongAddMode mode) { return kRaw.encode(mode); }

SongAddMode JsonCodec<SongAddMode>::decode(const JsonReader& reader) { return kRaw.decode(reader); }

} // namespace cadenzio
