// What the compact computer-load indicator shows: three 12-segment bars (the
// audio load's peak of the last 10 s, the processor load, the memory share)
// with their value texts and colour thresholds, the dropout badge, and the
// details text that lists every figure of the statistics in sentences.
#pragma once

#include "core/transport/PerformanceLimits.hpp"
#include "core/transport/PerformanceStats.hpp"
#include "ui/geometry/ViewGeometry.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace cadenzio {

struct PerformanceRow {
    std::string label;
    /// No value: the bar is dark and the text is a dash.
    std::optional<double> value;
    std::string text;
    double yellow = 0;
    double red = 0;

    friend bool operator==(const PerformanceRow&, const PerformanceRow&) = default;
};

struct PerformanceSegment {
    ViewRect rect;
    PerformanceLimits::Level level = PerformanceLimits::Level::ok;
    bool isLit = false;

    friend bool operator==(const PerformanceSegment&, const PerformanceSegment&) = default;
};

class PerformanceIndicatorContent {
public:
    static constexpr int segmentCount = 12;
    static constexpr double unlitOpacity = 0.16;

    /// Audio, CPU and RAM, top to bottom.
    static std::array<PerformanceRow, 3> rows(const std::optional<PerformanceStats>& stats);
    /// The segments of a bar `size` large showing `value`.
    static std::array<PerformanceSegment, segmentCount> segments(ViewSize size, std::optional<double> value,
                                                                 double yellow, double red);

    /// A fraction as whole percent: "42 %".
    static std::string percent(double fraction);
    /// Bytes as gigabytes (2^30 bytes): "16 GB" from 10 GB up, else "1.5 GB".
    static std::string gigabytes(std::int64_t bytes);

    /// The dropout badge's symbol and number.
    static bool badgeWarns(std::int64_t dropouts) { return dropouts > 0; }
    static std::string badgeNumber(std::int64_t dropouts) { return std::to_string(dropouts); }

    /// Formats the time of the last dropout.
    using TimeOfDay = std::function<std::string(Date)>;
    /// The details text, one sentence per line; `timeOfDay` defaults to the user's zone in the interface language.
    static std::string details(const std::optional<PerformanceStats>& stats, double sessionPeak, std::int64_t dropouts,
                               bool isRemote, const TimeOfDay& timeOfDay = {});
};

} // namespace cadenzio
