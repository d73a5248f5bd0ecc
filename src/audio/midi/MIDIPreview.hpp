// The activity envelope of a MIDI track over time: what the timeline draws for a
// MIDI track where an audio track shows its waveform.
#pragma once

#include "audio/midi/ScheduledMIDIEvent.hpp"

#include <span>
#include <vector>

namespace cadenzio::MIDIPreview {

/// At least 32 bins over the longer of the duration and the last event's time,
/// each the weighted count of its events scaled so that the busiest bin is 1;
/// empty without events. The events are in time order.
std::vector<float> activityPeaks(std::span<const ScheduledMIDIEvent> events, double durationSeconds, int targetPoints);

} // namespace cadenzio::MIDIPreview
