// How a lane of the show timeline draws its track's media from what the host
// prepared, without Qt: the closed envelope of a waveform (value i of n at
// x = w × i / (n − 1), a value of 1 reaching 0.375 of the height above and
// below the middle), the activity bars of a MIDI track (one slot per value,
// bars of 55 % of the slot centred in it), and the opacities of the track's
// colour in the dimmed and the undimmed rendering.
#pragma once

#include "ui/geometry/ViewGeometry.hpp"
#include "ui/tracks/TrackImportedMediaCaption.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace cadenzio::LaneMediaDrawing {

inline constexpr double envelopeAmplitude = 0.375;
inline constexpr double midiBarWidthShare = 0.55;
inline constexpr double midiBarHeightShare = 0.82;
inline constexpr double midiMinimumBarWidth = 1;
inline constexpr double midiMinimumBarHeight = 2;
inline constexpr double midiThreshold = 0.02;
inline constexpr double midiBarCornerRadius = 1;
inline constexpr double filmstripCornerRadius = 2;
inline constexpr double filmstripBorderWidth = 1;

/// The track colour's opacity for the peaks: fainter under an RMS envelope.
double peakOpacity(bool dimmed, bool underRMS);
double rmsOpacity(bool dimmed);
double midiOpacity(bool dimmed);
double filmstripBorderOpacity(bool dimmed);

/// The values whose envelope reaches into the columns `fromX` ... `toX` of a
/// lane `width` wide: the first and last index to draw (the neighbours just
/// outside included); none when nothing of the envelope lies there.
struct IndexRange {
    std::size_t first = 0;
    std::size_t last = 0;
    friend bool operator==(const IndexRange&, const IndexRange&) = default;
};
std::optional<IndexRange> envelopeRange(std::size_t count, double width, double fromX, double toX);

/// The closed outline of the values: the upper edge left to right, the lower
/// edge back; empty for fewer than two values. With a range, only that part of
/// the outline, which fills the same columns as the whole one.
std::vector<ViewPoint> envelope(const std::vector<float>& values, ViewSize size,
                                std::optional<IndexRange> range = std::nullopt);

/// One bar per value above 0.02, centred in its slot and vertically; values that
/// are no number draw none. Only the bars reaching into `fromX` ... `toX` when given.
std::vector<ViewRect> midiBars(const std::vector<float>& values, ViewSize size, double fromX = -1e300,
                               double toX = 1e300);

/// A MIDI lane's help: the caption's MIDI types text, else "MIDI".
std::string midiHelp(const std::optional<TrackImportedMediaCaption>& caption);

} // namespace cadenzio::LaneMediaDrawing
