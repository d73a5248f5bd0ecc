// The time slot an operator has for a set: a length in minutes from its start, or
// a time of day (local calendar) by which it must end.
#pragma once

#include "core/json/JsonFwd.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <variant>

namespace cadenzio {

struct PlaylistSlot {
    /// The set may last this many minutes from its start.
    struct Duration {
        std::int64_t minutes = 0;
        friend bool operator==(const Duration&, const Duration&) = default;
    };
    /// The set must end at this time of day.
    struct EndsAt {
        std::int64_t hour = 0;
        std::int64_t minute = 0;
        friend bool operator==(const EndsAt&, const EndsAt&) = default;
    };

    std::variant<Duration, EndsAt> value;

    static PlaylistSlot duration(std::int64_t minutes) { return {Duration{minutes}}; }
    static PlaylistSlot endsAt(std::int64_t hour, std::int64_t minute) { return {EndsAt{hour, minute}}; }

    friend bool operator==(const PlaylistSlot&, const PlaylistSlot&) = default;
};

/// `{"duration":{"minutes":45}}` or `{"endsAt":{"hour":22,"minute":30}}`.
template <>
struct JsonCodec<PlaylistSlot> {
    static JsonValue encode(const PlaylistSlot& slot);
    static PlaylistSlot decode(const JsonReader& reader);
};

} // namespace cadenzio

template <>
struct std::hash<cadenzio::PlaylistSlot> {
    std::size_t operator()(const cadenzio::PlaylistSlot& slot) const noexcept;
};
