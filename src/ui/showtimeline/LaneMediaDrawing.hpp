// How a lane of the show timeline draws its track's media from what the host
// prepared, without Qt: the closed envelope of a waveform (value i of n at
// x = w × i / (n − 1) on the upper edge, mirrored on the lower one, a value of 1
// reaching 0.375 of the height above and below the middle), the activity bars of a MIDI track (one slot per value,
// bars of 55 % of the slot centred in it), and the opacities of the track's
// colour in the dimmed and the undimmed rendering.
#pragma once

#include "ui/geometry/ViewGeometry.hpp"
#include "ui/tracks/TrackImportedMediaCaption.hpp"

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

/// The outline's filled extent in one column of whole points: from `top` to
/// `bottom`, symmetric about the middle (the winding fill covers the space between
/// the upper and the lower edge whichever lies above).
struct EnvelopeColumn {
    double top = 0;
    double bottom = 0;
    friend bool operator==(const EnvelopeColumn&, const EnvelopeColumn&) = default;
};
/// The extent of the outline in each column [x, x + 1) of the width, for x = 0 ...
/// ⌈width⌉ − 1: the largest magnitude the edges reach in the column (at its two
/// ends or at a value inside it). Empty for fewer than two values. The outline is
/// drawn column by column: the same region at whole points, at a cost that does not
/// grow with the number of values.
std::vector<EnvelopeColumn> envelopeColumns(const std::vector<float>& values, ViewSize size);

/// One bar per value above 0.02, centred in its slot and vertically; values that
/// are no number draw none.
std::vector<ViewRect> midiBars(const std::vector<float>& values, ViewSize size);

/// A MIDI lane's help: the caption's MIDI types text, else "MIDI".
std::string midiHelp(const std::optional<TrackImportedMediaCaption>& caption);

} // namespace cadenzio::LaneMediaDrawing
