// Where the lyrics stand while a song plays: the fractional line position that is
// current at a playback time, from the lines' time anchors, or spread evenly over
// the song when no line has one.
#pragma once

#include "core/lyrics/LyricsLine.hpp"

#include <vector>

namespace cadenzio::LyricsScroll {

/// The line position (a line's `id`, with a fraction between lines) that is current
/// `elapsed` seconds into a song `duration` seconds long. Always a finite number: an
/// elapsed time that is not a number counts as the start of the song, and anchors
/// that are not finite are ignored.
double position(const std::vector<LyricsLine>& lines, double elapsed, double duration);

} // namespace cadenzio::LyricsScroll
