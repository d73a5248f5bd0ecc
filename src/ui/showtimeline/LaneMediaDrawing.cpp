#include "ui/showtimeline/LaneMediaDrawing.hpp"

#include <algorithm>
#include <cmath>

namespace cadenzio::LaneMediaDrawing {

double peakOpacity(bool dimmed, bool underRMS) {
    if (underRMS) return dimmed ? 0.16 : 0.40;
    return dimmed ? 0.35 : 0.95;
}

double rmsOpacity(bool dimmed) { return dimmed ? 0.38 : 0.95; }

double midiOpacity(bool dimmed) { return dimmed ? 0.38 : 0.92; }

double filmstripBorderOpacity(bool dimmed) { return dimmed ? 0.15 : 0.35; }

std::optional<IndexRange> envelopeRange(std::size_t count, double width, double fromX, double toX) {
    if (count < 2 || !(width > 0) || !(toX >= fromX)) return std::nullopt;
    const double step = width / static_cast<double>(count - 1);
    const double last = static_cast<double>(count - 1);
    const double first = std::floor(fromX / step) - 1;
    const double end = std::ceil(toX / step) + 1;
    if (end < 0 || first > last) return std::nullopt;
    return IndexRange{static_cast<std::size_t>(std::max(first, 0.0)), static_cast<std::size_t>(std::min(end, last))};
}

std::vector<ViewPoint> envelope(const std::vector<float>& values, ViewSize size, std::optional<IndexRange> range) {
    std::vector<ViewPoint> outline;
    const std::size_t count = values.size();
    if (count < 2) return outline;
    const IndexRange drawn = range.value_or(IndexRange{0, count - 1});
    if (drawn.first > drawn.last || drawn.last >= count) return outline;
    const double amplitude = size.height * envelopeAmplitude;
    const double middle = size.height * 0.5;
    const double step = size.width / static_cast<double>(count - 1);
    outline.reserve(2 * (drawn.last - drawn.first + 1));
    for (std::size_t i = drawn.first; i <= drawn.last; ++i)
        outline.push_back({step * static_cast<double>(i), middle - amplitude * values[i]});
    for (std::size_t i = drawn.last + 1; i-- > drawn.first;)
        outline.push_back({step * static_cast<double>(i), middle + amplitude * values[i]});
    return outline;
}

std::vector<ViewRect> midiBars(const std::vector<float>& values, ViewSize size, double fromX, double toX) {
    std::vector<ViewRect> bars;
    const std::size_t count = values.size();
    if (count == 0) return bars;
    const double slot = size.width / static_cast<double>(count);
    const double width = std::max(slot * midiBarWidthShare, midiMinimumBarWidth);
    for (std::size_t i = 0; i < count; ++i) {
        if (!(values[i] > midiThreshold)) continue;
        const double x = slot * (static_cast<double>(i) + 0.5) - width / 2;
        if (x + width < fromX || x > toX) continue;
        const double height = std::max(size.height * midiBarHeightShare * values[i], midiMinimumBarHeight);
        bars.push_back({x, (size.height - height) / 2, width, height});
    }
    return bars;
}

std::string midiHelp(const std::optional<TrackImportedMediaCaption>& caption) {
    if (caption && caption->midiTypesLabel) return *caption->midiTypesLabel;
    return "MIDI";
}

} // namespace cadenzio::LaneMediaDrawing
