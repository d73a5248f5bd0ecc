// Draws what a lane of the show timeline shows of its track into a painter whose
// origin is the lane's top-left corner: the waveform (peaks, with the RMS
// envelope over them, each filled column by column), the MIDI activity bars, the
// click grid's lines, the hint of an empty lane, the film strip's loading
// placeholder, and the small labels and chips laid over the lane.
#pragma once

#include "ui/geometry/ViewGeometry.hpp"
#include "ui/showtimeline/ClickLaneGrid.hpp"
#include "ui/showtimeline/MarovendaTrackLane.hpp"
#include "ui/theme/RgbaColor.hpp"
#include "ui/timeline/LaneChip.hpp"

#include <string>
#include <vector>

class QPainter;

namespace cadenzio {

void paintLaneWaveform(QPainter& painter, const std::vector<float>& peaks, const std::vector<float>& rms, ViewSize size,
                       RgbaColor color, bool dimmed);
void paintLaneMIDIActivity(QPainter& painter, const std::vector<float>& values, ViewSize size, RgbaColor color,
                           bool dimmed);
/// The bar and beat lines of the grid in the teal colour.
void paintClickLaneLines(QPainter& painter, const ClickLaneGrid& grid, ViewSize size, RgbaColor teal);
/// The dashed frame 6 pt inside the lane and the text in its middle.
void paintEmptyLaneHint(QPainter& painter, ViewSize lane, const std::string& text, RgbaColor border,
                        RgbaColor textColor);
/// The pink box, a small spinning indicator (at `phase`, 0 ... 1) and "Loading frames…".
void paintFilmstripPlaceholder(QPainter& painter, ViewSize size, RgbaColor pink, RgbaColor textColor, double phase);
void paintLaneLabel(QPainter& painter, const MarovendaTrackLane::LaneLabel& label);
/// A lane chip with its top-left corner at `origin`.
void paintLaneChip(QPainter& painter, const LaneChip& chip, ViewPoint origin);

} // namespace cadenzio
