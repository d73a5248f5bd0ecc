// A change of tempo and metre carried by a song marker: from the marker's time on
// the click follows this tempo, optionally gliding to the next change.
#pragma once

#include "core/json/JsonFwd.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>

namespace cadenzio {

struct ClickChange {
    double bpm;               ///< 30 ... 300, quarter notes per minute
    std::int64_t beatsPerBar; ///< 1 ... 16
    std::int64_t beatUnit;    ///< 4 or 8
    bool ramp;                ///< glide to the tempo of the song's next click change

    /// Keeps the values in range: the tempo within 30 ... 300 (not a number gives
    /// 30), the beats within 1 ... 16, and a beat unit other than 8 becomes 4.
    ClickChange(double bpm, std::int64_t beatsPerBar, std::int64_t beatUnit, bool ramp);

    friend bool operator==(const ClickChange&, const ClickChange&) = default;
};

/// Written as "bpm", "beatsPerBar", "beatUnit" and "ramp" (only when true); values
/// read are kept in range as by the constructor.
template <>
struct JsonCodec<ClickChange> {
    static JsonValue encode(const ClickChange& change);
    static ClickChange decode(const JsonReader& reader);
};

} // namespace cadenzio

template <>
struct std::hash<cadenzio::ClickChange> {
    std::size_t operator()(const cadenzio::ClickChange& change) const noexcept;
};
