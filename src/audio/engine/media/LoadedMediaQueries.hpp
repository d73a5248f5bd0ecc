// What the user interface asks about the media of the loaded song: whether the
// decoded media changed, where each track's media ends on the song's timeline and
// what MIDI each MIDI track carries. The engine answers these for its current
// song (and gives empty results, or 0, when it has none).
#pragma once

#include "audio/engine/song/LoadedSong.hpp"
#include "audio/midi/MIDIContentSummary.hpp"

#include <cstdint>
#include <map>

namespace cadenzio::LoadedMediaQueries {

/// A hash over the media entries in order (track id, audio sample count, MIDI
/// event count): changes when the decoded media change, not when only the song's
/// settings do. Valid within one run only.
std::int64_t loadedMediaSignature(const LoadedSong& song);

/// Track id → where its media ends, in song seconds: audio length at the playback
/// rate plus the track's offset, else the last MIDI event; a video track with a
/// known media duration ends at that duration plus its offset.
std::map<Uuid, double> trackMediaEndSeconds(const LoadedSong& song, double playbackRate);

/// Track id → the summary of its MIDI events, for the tracks that have events.
std::map<Uuid, MIDIContentSummary> trackMIDIContentSummaries(const LoadedSong& song);

} // namespace cadenzio::LoadedMediaQueries
