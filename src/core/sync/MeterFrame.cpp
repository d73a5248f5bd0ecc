/*
 * Prepares meter readings for sending and codes them as two required number lists. Rounding
 * returns a new frame and leaves the original as it was. Encoding writes the values as they stand,
 * so a sender that wants short numbers has to quantize first.
 */
#include "core/sync/MeterFrame.hpp"

#include "core/json/JsonCoding.hpp"

#include <algorithm>
#include <cmath>

namespace cadenzio {
namespace {

float roundedToThousandths(float value) { return std::round(value * 1000.0f) / 1000.0f; }

std::vector<float> rounded(const std::vector<float>& values) {
    std::vector<float> result(values.size());
    std::transform(values.begin(), values.end(), result.begin(), roundedToThousandths);
    return result;
}

// An empty list gives false, so a frame with no channels and no groups counts as silent.
bool anyAboveZero(const std::vector<float>& values) {
    return std::any_of(values.begin(), values.end(), [](float value) { return value > 0.0f; });
}

} // namespace

MeterFrame MeterFrame::quantized() const { return MeterFrame{rounded(channelLevels), rounded(groupPeaks)}; }

bool MeterFrame::isSilent() const { return !anyAboveZero(channelLevels) && !anyAboveZero(groupPeaks); }

JsonValue JsonCodec<MeterFrame>::encode(const MeterFrame& frame) {
    return JsonObjectWriter().put("channelLevels", frame.channelLevels).put("groupPeaks", frame.groupPeaks).take();
}

MeterFrame JsonCodec<MeterFrame>::decode(const JsonReader& reader) {
    return MeterFrame{reader.required<std::vector<float>>("channelLevels"),
                      reader.required<std::vector<float>>("groupPeaks")};
}

} // namespace cadenzio
