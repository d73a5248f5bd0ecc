// Operations on lists of MIDI control events: the timed messages a list sends,
// the events made from the messages of a MIDI file, and note names.
#pragma once

#include "core/model/MIDIControlEvent.hpp"
#include "core/model/TimedMIDIMessage.hpp"

#include <span>
#include <string>
#include <vector>

namespace cadenzio::MIDIControlEvents {

/// The messages of every event, sorted by time; messages at equal times keep the
/// order of their events and their order within an event.
std::vector<TimedMIDIMessage> wireMessages(std::span<const MIDIControlEvent> events);

/// Events from the messages of a MIDI file: note-on and note-off pair into notes
/// with a length, a bank select (controller 0) within 0.02 s before a program
/// change on its channel folds into that program change, key and channel pressure
/// become raw events, and system messages and stray data are dropped.
std::vector<MIDIControlEvent> fromFile(std::span<const TimedMIDIMessage> messages);

/// "C3" for note 60, "C-2" for 0, "G8" for 127; numbers outside 0 ... 127 are clamped.
std::string nameOfNote(int note);

} // namespace cadenzio::MIDIControlEvents
