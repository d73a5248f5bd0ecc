/*
 * Turns prepared media values into plain rectangles, column extents and opacities that a lane can
 * paint. Waveform values are points joined by straight lines, the first at the left edge and the
 * last at the right, whereas each MIDI value owns a slot of its own. Nothing is kept between
 * calls, so the results depend on the arguments alone.
 */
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

std::vector<EnvelopeColumn> envelopeColumns(const std::vector<float>& values, ViewSize size) {
    std::vector<EnvelopeColumn> columns;
    const std::size_t count = values.size();
    if (count < 2 || !(size.width > 0)) return columns;
    const double amplitude = size.height * envelopeAmplitude;
    const double middle = size.height * 0.5;
    // There is one gap fewer than there are values, which is why fewer than two are turned away
    // above. Three values over 4 points give a step of 2, so x = 1 lies halfway between the first
    // two.
    const double step = size.width / static_cast<double>(count - 1);
    // The magnitude of the edges at an x, read between the two values around it.
    const auto magnitudeAt = [&](double x) {
        const double position = std::clamp(x / step, 0.0, static_cast<double>(count - 1));
        const auto below = static_cast<std::size_t>(std::floor(position));
        const std::size_t above = std::min(below + 1, count - 1);
        const double share = position - static_cast<double>(below);
        return std::abs(values[below] * (1 - share) + values[above] * share);
    };
    const auto columnCount = static_cast<std::size_t>(std::ceil(size.width));
    columns.reserve(columnCount);
    std::size_t next = 1; // the first value lying right of the current column's left edge
    for (std::size_t x = 0; x < columnCount; ++x) {
        const double left = static_cast<double>(x);
        // The last column may be narrower than a point: a width of 100.5 gives 101 columns, the
        // last ending at 100.5.
        const double right = std::min(left + 1, size.width);
        double magnitude = std::max(magnitudeAt(left), magnitudeAt(right));
        while (next < count && step * static_cast<double>(next) <= left) ++next;
        // Both ends are already measured, so only values strictly inside the column remain;
        // without them a short peak between two whole points would vanish. next never moves back,
        // which spares a search from the start for each column.
        for (std::size_t i = next; i < count && step * static_cast<double>(i) < right; ++i)
            magnitude = std::max(magnitude, static_cast<double>(std::abs(values[i])));
        // A value that is no number draws nothing in its column.
        if (std::isnan(magnitude)) magnitude = 0;
        columns.push_back({middle - amplitude * magnitude, middle + amplitude * magnitude});
    }
    return columns;
}

std::vector<ViewRect> midiBars(const std::vector<float>& values, ViewSize size) {
    std::vector<ViewRect> bars;
    const std::size_t count = values.size();
    if (count == 0) return bars;
    const double slot = size.width / static_cast<double>(count);
    // Ten values over 100 points give slots of 10 and bars 5.5 wide, the first at x = 2.25. The
    // minimum takes over once a slot is narrower than about 1.8 points.
    const double width = std::max(slot * midiBarWidthShare, midiMinimumBarWidth);
    for (std::size_t i = 0; i < count; ++i) {
        if (!(values[i] > midiThreshold)) continue;
        const double x = slot * (static_cast<double>(i) + 0.5) - width / 2;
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
