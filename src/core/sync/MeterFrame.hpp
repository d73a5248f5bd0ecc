// One reading of the level meters sent to remote devices: a level per output
// channel and a peak per track group.
#pragma once

#include "core/json/JsonFwd.hpp"

#include <vector>

namespace cadenzio {

struct MeterFrame {
    std::vector<float> channelLevels;
    std::vector<float> groupPeaks;

    /// Every value rounded to thousandths in 32-bit arithmetic, halves away from
    /// zero (0.0625 → 0.063); NaN and the infinities stay as they are.
    MeterFrame quantized() const;
    /// True when no value of either list is above zero (NaN counts as no signal).
    bool isSilent() const;

    /// Compares value by value, so a frame holding NaN never equals another.
    friend bool operator==(const MeterFrame&, const MeterFrame&) = default;
};

/// Writing fails for a frame that holds NaN or an infinity.
template <>
struct JsonCodec<MeterFrame> {
    static JsonValue encode(const MeterFrame& frame);
    static MeterFrame decode(const JsonReader& reader);
};

} // namespace cadenzio
