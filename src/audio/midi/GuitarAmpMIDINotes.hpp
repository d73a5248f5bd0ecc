// Advice for switching presets on guitar processors (Fractal, Kemper, Quad
// Cortex) from a MIDI track, chosen by what the track's summary found.
#pragma once

#include <string>

namespace cadenzio {

struct MIDIContentSummary;

namespace GuitarAmpMIDINotes {

/// A line on what the track holds (notes without program changes, or program
/// changes), when either applies, then five fixed lines; joined with line feeds.
std::string setupChecklist(const MIDIContentSummary& summary);

} // namespace GuitarAmpMIDINotes
} // namespace cadenzio
