// One timed MIDI message of a MIDI track: its time in song seconds and the bytes
// of one complete message. The same value as a control event's wire message.
#pragma once

#include "core/model/TimedMIDIMessage.hpp"

namespace cadenzio {

using ScheduledMIDIEvent = TimedMIDIMessage;

} // namespace cadenzio
