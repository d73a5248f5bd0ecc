/*
 * Works out the lane's marks in one pass: the ruler step from the scale, then the band or line for
 * the track's kind, then the ticks. Each tick time gives an x, and a label where the measured text
 * fits.
 */
#include "ui/timeline/TimecodeTimelineLane.hpp"

#include "core/timecode/SMPTETimecode.hpp"
#include "core/timecode/TimecodeRulerTicks.hpp"

#include <limits>

namespace cadenzio {

TimecodeTimelineLane::Drawing TimecodeTimelineLane::drawing(TextMetrics& metrics) const {
    Drawing drawing;
    const double width = size.width;
    const double height = size.height;
    if (!(durationSeconds > 0) || !(width > 1) || !(height > 2)) return drawing;

    // The first argument is the scale in points per second: 1000 points over 200 s give 5.
    drawing.step = TimecodeRulerTicks::step(width / durationSeconds, minimumTickSpacing);
    if (kind == TrackKind::timecodeLTC) {
        drawing.band = ViewRect{0, bandTop * height, width, bandHeight * height};
        drawing.bodyColor = accent.fadedTo(bandOpacity);
    } else {
        drawing.lineY = 0.5 * height;
        drawing.bodyColor = accent.fadedTo(lineOpacity);
    }
    drawing.tickTopY = tickTop * height;
    drawing.tickBottomY = tickBottom * height;
    drawing.tickColor = accent.fadedTo(tickOpacity);
    drawing.labelColor = accent;

    const TextMetrics::Line line = metrics.line(labelFont);
    const double baseline = height - labelInset - line.descent;
    // Minus infinity lets the first label pass the gap test.
    double lastEnd = -std::numeric_limits<double>::infinity();
    for (const double time : TimecodeRulerTicks::tickTimes(durationSeconds, startOffsetSeconds, drawing.step)) {
        const double x = width * time / durationSeconds;
        drawing.tickXs.push_back(x);
        // Tick times are song times, so the start offset is added back to get the timecode shown.
        std::string text = SMPTETimecode::label(startOffsetSeconds + time, frameRate);
        const double left = x + labelInset;
        const double right = left + metrics.width(text, labelFont);
        // The tick itself is already stored and stays. lastEnd moves only for labels that are
        // placed, so a skipped one takes no room from the next.
        if (right > width - labelRightMargin || left < lastEnd + labelGap) continue;
        drawing.labels.push_back({std::move(text), {left, baseline}});
        lastEnd = right;
    }
    return drawing;
}

} // namespace cadenzio
