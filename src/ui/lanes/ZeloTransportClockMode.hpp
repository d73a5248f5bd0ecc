// The direction of a transport clock: time since the start, or time still to go.
// Its raw values are the texts a setting stores.
#pragma once

#include <optional>
#include <string_view>

namespace cadenzio {

enum class ZeloTransportClockMode { countUp, countDown };

constexpr std::string_view rawValue(ZeloTransportClockMode mode) {
    return mode == ZeloTransportClockMode::countUp ? "countUp" : "countDown";
}

/// The mode of a raw value; none for any other text.
constexpr std::optional<ZeloTransportClockMode> zeloTransportClockMode(std::string_view raw) {
    if (raw == "countUp") return ZeloTransportClockMode::countUp;
    if (raw == "countDown") return ZeloTransportClockMode::countDown;
    return std::nullopt;
}

} // namespace cadenzio
