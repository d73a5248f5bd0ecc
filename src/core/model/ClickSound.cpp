/*
 * Ties each click sound to its raw text through one table, which the text lookups and the JSON
 * coding both go through, so the two cannot disagree.
 */
#include "core/model/ClickSound.hpp"

#include "core/json/JsonCoding.hpp"

namespace cadenzio {
namespace {

// A new sound needs an entry here as well as in the table below, because allCases reads only this
// array.
constexpr ClickSound kAllCases[] = {ClickSound::woodblock, ClickSound::cowbell, ClickSound::hihat, ClickSound::beep};

constexpr std::pair<ClickSound, std::string_view> kRawValues[] = {
    {ClickSound::woodblock, "woodblock"},
    {ClickSound::cowbell, "cowbell"},
    {ClickSound::hihat, "hihat"},
    {ClickSound::beep, "beep"},
};
constexpr JsonRawEnum<ClickSound> kRaw{kRawValues, "ClickSound"};

} // namespace

std::span<const ClickSound> ClickSound::allCases() { return kAllCases; }

std::optional<ClickSound> ClickSound::fromRawValue(std::string_view raw) { return kRaw.parse(raw); }

std::string_view ClickSound::rawValue() const { return kRaw.text(*this); }

JsonValue JsonCodec<ClickSound>::encode(ClickSound sound) { return kRaw.encode(sound); }

ClickSound JsonCodec<ClickSound>::decode(const JsonReader& reader) { return kRaw.decode(reader); }

} // namespace cadenzio
