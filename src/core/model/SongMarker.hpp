// A named, coloured point in time on a song's source timeline, shown as a flag on
// the timeline, used as a lyrics anchor and optionally carrying a click change.
#pragma once

#include "core/foundation/Uuid.hpp"
#include "core/json/JsonFwd.hpp"
#include "core/model/ClickChange.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace cadenzio {

struct SongMarker {
    /// Number of marker colours; colour indices run from 0 to colorCount - 1.
    static constexpr std::int64_t colorCount = 6;

    Uuid id;
    std::string name;
    std::string detail;
    std::int64_t colorIndex;
    double timeSeconds;
    std::optional<ClickChange> click;

    /// Keeps the colour index within the palette and the time at 0 or later (a time
    /// that is not a number gives 0). Assigning the fields later clamps nothing.
    SongMarker(Uuid id, std::string name, std::string detail, std::int64_t colorIndex, double timeSeconds,
               std::optional<ClickChange> click);

    bool isClickChange() const { return click.has_value(); }
    /// The name, or for an unnamed click change its tempo and metre ("92.5 BPM 6/8"),
    /// otherwise empty. Not translated.
    std::string displayName() const;

    /// The key by which marker names are paired with names in the lyrics: the name
    /// lower-cased, keeping only letters and numbers, in canonical composed form
    /// ("Verse 1:" and "verse1" both give "verse1").
    static std::string matchKey(std::string_view name);

    friend bool operator==(const SongMarker&, const SongMarker&) = default;
};

/// Written as "id", "name", "detail", "colorIndex", "timeSeconds" and "click" (only
/// when present); the first five are required, and values read are kept as they are.
template <>
struct JsonCodec<SongMarker> {
    static JsonValue encode(const SongMarker& marker);
    static SongMarker decode(const JsonReader& reader);
};

} // namespace cadenzio

template <>
struct std::hash<cadenzio::SongMarker> {
    std::size_t operator()(const cadenzio::SongMarker& marker) const noexcept;
};
